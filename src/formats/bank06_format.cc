// Bank 06: comma-separated text, extension "blk"; one line per payment, each
// ending CR LF, and no header or trailer line.
//   payment  <amount>,<account 16>,<name 20>,<originator reference 12>,
//            <originator code 12>,<originator particulars 12>,<reference 12>,
//            <code 12>,<particulars 12>
// The amount is the caller's text with its two decimals; the account's suffix
// is always written with a 0 as its first digit. Texts are trimmed, then cut;
// commas and line breaks inside them are written as spaces. The totals are
// kept but never written. The amount field, and the split of a line read
// back into its fields, are bank 12's too: comma_amount_fields.cc holds both.
#include "formats/bank06_format.h"

#include <vector>

#include "formats/comma_amount_fields.h"
#include "interface/batch_context.h"
#include "output/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr int kFieldCount = 9;

// Left(Trim(text), n), made safe for a comma-separated line first.
std::string Field(const std::string& text, int n) { return Left(Trim(ScrubField(text, ',')), n); }

// The 16-digit account with the suffix's first digit written as 0.
std::string AccountField(const std::string& account_text) {
  return account_text.substr(0, 13) + "0" + account_text.substr(14, 2);
}

std::string DetailRecord(const BatchHeader& header, const TransactionDetail& detail) {
  std::string r = AmountField(detail.Amount());                 // not cut
  r += ',' + AccountField(detail.OtherPartyAccount()->Text());  // 16 digits
  r += ',' + Field(detail.OtherPartyName(), 20);
  r += ',' + Field(header.OriginatorReference(), 12);
  r += ',' + Field(header.OriginatorCode(), 12);
  r += ',' + Field(header.OriginatorParticulars(), 12);
  r += ',' + Field(detail.OtherPartyReference(), 12);
  r += ',' + Field(detail.OtherPartyCode(), 12);
  r += ',' + Field(detail.OtherPartyParticulars(), 12);
  return r + "\r\n";
}

// Whether a line (without its CR LF) is a payment line of this layout.
bool IsDetailLine(const std::string& line) {
  if (line.find('\r') != std::string::npos) return false;
  const std::vector<std::string> fields = SplitAtCommas(line);
  return fields.size() == kFieldCount && IsAmountField(fields[0]) && fields[1].size() == 16 &&
         AllDigits(fields[1]) && fields[1][13] == '0';
}

}  // namespace

int16_t Bank06Format::WriteHeader() {
  if (Header().BatchDescription().empty()) Header().SetBatchDescription("Direct Credits");
  Header().RollDatesForward();
  return DoNothing();
}

int16_t Bank06Format::WriteDetail() {
  const int16_t status = WriteRecord(DetailRecord(Header(), Detail()));
  if (status != VEK_OK) return status;
  // The count is never written; past 32767 it stays there.
  CountPayment(Detail().AmountValue(), BranchAndBaseHash(Detail().OtherPartyAccount()->Text()));
  return VEK_OK;
}

int16_t Bank06Format::WriteTrailer() { return DoNothing(); }

// New lines go after the existing ones, once the last line shows the file is
// one of this layout's that ends with a whole line.
int16_t Bank06Format::ResumeFile() { return ResumeAfterLastLine(IsDetailLine); }

}  // namespace vekturo
