/*
 * Writes the comma-separated payment and trailer lines and splits them back into values. The
 * writers take their digit limits from the layout's row and rely on the caller having checked that
 * the amounts fit. Commas inside texts become spaces, so a payment line has exactly 12 separators,
 * and the reader depends on that when it insists on 13 fields. Both readers tell the kind of line
 * by its first field, then check the field count before using the rest.
 */
#include "formats/comma_payment_lines.h"

#include <vector>

#include "formats/layout_row.h"
#include "helpers/formatting.h"
#include "helpers/record_writer.h"
#include "records/batch_header.h"
#include "records/batch_totals.h"
#include "records/transaction_detail.h"

namespace vekturo {

namespace {

// Longest detail line: 154 characters and CR LF.
constexpr std::size_t kDetailReserve = 156;

// Whole cents without leading zeros; the caller has checked that they fit.
std::string CentsText(int64_t cents, int digits) { return CentsDigits(cents, digits); }

}  // namespace

std::string_view CommaDetailLine(const LayoutRow& layout, const BatchHeader& header,
                                 const TransactionDetail& detail, std::string& line) {
  RecordWriter r(line, kDetailReserve);
  r.Put("2,");                                //  1
  // Dereferenced without a test, so the payment must have its account by now.
  r.Put(detail.OtherPartyAccount()->Text());  //  2: 16 digits
  r.Put(',');
  r.Put(header.TransactionCode2());  //  3: "00", "50", "52"
  r.Put(',');
  r.CentsDigits(detail.AmountCents(), layout.detail_cents_digits);  //  4
  r.Put(',');
  r.Trimmed(detail.OtherPartyName(), 20, ',');  //  5
  r.Put(',');
  r.Trimmed(detail.OtherPartyReference(), 12, ',');  //  6
  r.Put(',');
  r.Trimmed(detail.OtherPartyCode(), 12, ',');         //  7
  // The first comma ends field 7 and the second ends the empty field 8; with only one, the reader
  // would count 12 fields and refuse the line.
  r.Put(",,");                                         //  8: empty
  r.Trimmed(detail.OtherPartyParticulars(), 12, ',');  //  9
  r.Put(',');
  r.Trimmed(header.OriginatorName(), 20, ',');  // 10
  r.Put(',');
  // Leading spaces therefore stay and count towards the 12 characters.
  r.Cut(header.OriginatorCode(), 12, ',');  // 11: cut, not trimmed
  r.Put(',');
  r.Trimmed(header.OriginatorReference(), 12, ',');  // 12
  r.Put(',');
  r.Trimmed(header.OriginatorParticulars(), 12, ',');  // 13
  r.Put("\r\n");
  return r.Record();
}

std::string CommaTrailerLine(const LayoutRow& layout, const BatchTotals& totals) {
  // A total of 4550 cents over 2 payments with a hash of 123 gives "3,4550,2,00000000123".
  std::string r = "3";                                                   // 1
  r += ',' + CentsText(totals.TotalCents(), layout.total_cents_digits);  // 2: no leading zeros
  r += ',' + FormatInteger(totals.Count(), 0);                           // 3
  r += ',' + ZeroFilledDigits(totals.HashTotal(), 11, 11);               // 4: exactly 11 digits
  return r + "\r\n";
}

RecordRead ReadCommaDetailLine(std::string_view line, ReadPayment& payment, ReadBatch& batch) {
  const FieldList f(line, ',');
  if (f[0] != "2") return RecordRead::Other("not a payment line (\"2\")");
  if (f.size() != 13) return RecordRead::Damaged("a payment line has 13 fields");
  if (!Account16(f[1], payment.account)) return RecordRead::Damaged("the account is not 16 digits");
  if (f[2].size() != 2 || !IsDigitField(f[2])) {
    return RecordRead::Damaged("the transaction code is not 2 digits");
  }
  if (!DigitsValue(f[3], payment.cents)) {
    return RecordRead::Damaged("the amount is not cents in digits");
  }
  // Fields carry no fill, so texts are taken as they stand. Reference (19) comes before code (17)
  // here, and f[7], the empty field, is passed over unchecked.
  payment.Text(15) = f[4];
  payment.Text(19) = f[5];
  payment.Text(17) = f[6];
  payment.Text(18) = f[8];
  batch.Set(13, f[2]);
  batch.Set(7, f[9]);
  batch.Set(9, f[10]);
  batch.Set(10, f[11]);
  batch.Set(8, f[12]);
  return RecordRead::Read();
}

RecordRead ReadCommaTrailerLine(std::string_view line, ReadTotals& totals) {
  const FieldList f(line, ',');
  if (f[0] != "3") return RecordRead::Other("not a trailer line (\"3\")");
  if (f.size() != 4) return RecordRead::Damaged("a trailer line has 4 fields");
  if (!DigitsValue(f[1], totals.cents)) {
    return RecordRead::Damaged("the trailer's total is not cents in digits");
  }
  // The count is written unpadded, so its length is a ceiling: "2" and "00002" both read as 2. A
  // longer field is refused before it is converted.
  if (f[2].size() > 5 || !DigitsValue(f[2], totals.count)) {
    return RecordRead::Damaged("the trailer's count is not up to 5 digits");
  }
  if (f[3].size() > 11 || !DigitsValue(f[3], totals.hash)) {
    return RecordRead::Damaged("the trailer's hash total is not up to 11 digits");
  }
  // Reached only when all three numbers have been read; the texts keep any leading zeros.
  totals.has_count = totals.has_hash = true;
  totals.count_text = f[2];
  totals.hash_text = f[3];
  return RecordRead::Read();
}

}  // namespace vekturo
