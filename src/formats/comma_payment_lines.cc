#include "formats/comma_payment_lines.h"

#include "interface/batch_context.h"
#include "output/formatting.h"

namespace vekturo {

namespace {

// The text made safe for a comma-separated line, trimmed, cut to n.
std::string Field(const std::string& text, int n) { return Left(Trim(ScrubField(text, ',')), n); }

// Whole cents without leading zeros; the caller has checked that they fit.
std::string CentsText(double dollars, int digits) {
  return Trim(FormatDigits(WholeCents(dollars), digits));
}

}  // namespace

std::string CommaDetailLine(const BatchHeader& header, const TransactionDetail& detail) {
  std::string r = "2";                                                  //  1
  r += ',' + detail.OtherPartyAccount()->Text();                        //  2: 16 digits
  r += ',' + header.TransactionCode2();                                 //  3: "00", "50", "52"
  r += ',' + CentsText(detail.AmountValue(), kCommaDetailCentsDigits);  //  4
  r += ',' + Field(detail.OtherPartyName(), 20);                        //  5
  r += ',' + Field(detail.OtherPartyReference(), 12);                   //  6
  r += ',' + Field(detail.OtherPartyCode(), 12);                        //  7
  r += ',';                                                             //  8: empty
  r += ',' + Field(detail.OtherPartyParticulars(), 12);                 //  9
  r += ',' + Field(header.OriginatorName(), 20);                        // 10
  r += ',' + Left(ScrubField(header.OriginatorCode(), ','), 12);        // 11: cut, not trimmed
  r += ',' + Field(header.OriginatorReference(), 12);                   // 12
  r += ',' + Field(header.OriginatorParticulars(), 12);                 // 13
  return r + "\r\n";
}

std::string CommaTrailerLine(const BatchTotals& totals) {
  std::string r = "3";                                                      // 1
  r += ',' + CentsText(totals.AmountTotal(), kCommaTotalCentsDigits);       // 2: no leading zeros
  r += ',' + FormatInteger(totals.Count(), 0);                              // 3
  r += ',' + PadLeft(Trim(FormatDigits(totals.HashTotal(), 11)), 11, '0');  // 4: exactly 11 digits
  return r + "\r\n";
}

}  // namespace vekturo
