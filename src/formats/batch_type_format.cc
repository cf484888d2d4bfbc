/*
 * Builds and parses the 160-character payment and trailer records of layouts whose header starts
 * with a batch type, and reopens such a file for more payments. ResumeFile takes the type from the
 * file into credit_batch_, and CheckBatchType later holds the header's transaction code against
 * it. The record functions keep no state of their own. Builder margins count columns from 1 and
 * the readers' offsets from 0, so a changed width has to be carried into both.
 */
#include "formats/batch_type_format.h"

#include "formats/file_account.h"
#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr const char* kTrailerType = "1399";
constexpr int kHashDigits = 11;
constexpr int kCentsDigits = BatchTypeFormat::kCentsDigits;
constexpr uint32_t kRecordBytes = BatchTypeFormat::kRecordBytes;

// The trailer's hash total as it writes it: 11 digits.
std::string HashField(const BatchTotals& totals) {
  return ZeroFilledDigits(totals.HashTotal(), kHashDigits, kHashDigits);
}

std::string TrailerRecord(const BatchTotals& totals) {
  // The widths add up to 160 before the CR LF: a hash of 123 and a total of 4550 cents give
  // "1399", "00000000123", 6 spaces, "0000004550" and 129 spaces.
  std::string r = kTrailerType;                             //  1, 4
  r += HashField(totals);                                   //  5, 11
  r += Spaces(6);                                           // 16, 6
  r += ZeroFilledCents(totals.TotalCents(), kCentsDigits);  // 22, 10
  r += Spaces(129);                                         // 32, 129
  return r + "\r\n";
}

}  // namespace

int16_t BatchTypeFormat::WriteTrailer() { return WriteRecord(TrailerRecord(Totals())); }

std::string BatchTypeFormat::HashAsWritten() const { return HashField(Totals()); }

std::string BatchTypeFormat::TrailerRecordFor(const BatchTotals& totals) const {
  return TrailerRecord(totals);
}

int16_t BatchTypeFormat::ResumeFile() {
  std::string type;
  if (ReadAt(0, 2, type) != VEK_OK || (type != "12" && type != "20")) return VEK_WRITE_FAILED;
  // Set before the trailer and account are checked, so it keeps the file's type even when one of
  // those checks fails.
  credit_batch_ = type == "12";
  const int16_t status = ResumeAtTrailer(kRecordBytes, kRecordBytes, kRecordBytes);
  if (status != VEK_OK) return status;
  // Offset 2 steps over the batch type. The comparison keeps the stream's position, so the next
  // record still lands on the old trailer.
  return CompareFileAccount(Stream(), 2, HeaderAccount());
}

int16_t BatchTypeFormat::CheckBatchType() const {
  // Only credit or not is compared, so a change between two codes of the same kind passes.
  if (Header().IsCreditBatch() == credit_batch_) return VEK_OK;
  return TransactionCodeChanged(credit_batch_);
}

const std::string& BatchTypeDetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                                         const std::string& account, TextFit fit, std::string& r) {
  // The order matters for leading spaces: "  ABCDEF" in a field of 4 becomes "ABCD" when trimmed
  // first, but "AB  " when cut first.
  const auto append = [fit, &r](const FieldText& text, int n) {
    if (fit == TextFit::kCutThenTrim) {
      AppendCutThenTrimmed(r, text, n);
    } else {
      AppendPadded(r, text, n);
    }
  };
  r.clear();
  r.reserve(kRecordBytes);
  r += "13";                                                 //   1, 2
  // Appended uncounted: anything but 16 characters would shift every later column.
  r += account;                                              //   3, 16
  r += '0';                                                  //  19, 1
  r += header.TransactionCode2();                            //  20, 2: "00", "50", "52"
  r += ZeroFilledCents(detail.AmountCents(), kCentsDigits);  //  22, 10
  append(detail.OtherPartyName(), 20);                       //  32, 20
  r.append(12, ' ');                                         //  52, 12
  append(detail.OtherPartyCode(), 12);                       //  64, 12
  append(detail.OtherPartyReference(), 12);                  //  76, 12
  append(detail.OtherPartyParticulars(), 12);                //  88, 12
  r += ' ';                                                  // 100, 1
  append(header.OriginatorName(), 20);                       // 101, 20
  append(header.OriginatorCode(), 12);                       // 121, 12
  append(header.OriginatorReference(), 12);                  // 133, 12
  append(header.OriginatorParticulars(), 12);                // 145, 12
  r.append(4, ' ');                                          // 157, 4
  return r += "\r\n";
}

RecordRead ReadBatchTypeDetail(std::string_view r, const char* account_problem,
                               ReadPayment& payment, ReadBatch& batch) {
  // A trailer also starts with "13" and passes this test; a full-length one is then Damaged, not
  // Other, because r[18] falls in its 6 spaces.
  if (r.compare(0, 2, "13") != 0) return RecordRead::Other("not a payment line (\"13\")");
  // Must precede the indexing below, since r[18] and r[99] are read without a bounds check.
  if (r.size() != kRecordBytes - 2) return RecordRead::Damaged("a payment line has 160 characters");
  if (r[18] != '0' || !IsDigitField(Slice(r, 19, 2)) || !IsBlankField(Slice(r, 51, 12)) ||
      r[99] != ' ' || !IsBlankField(Slice(r, 156, 4))) {
    return RecordRead::Damaged("a fixed part of the payment line is not as the layout has it");
  }
  if (!Account16(Slice(r, 2, 16), payment.account)) return RecordRead::Damaged(account_problem);
  if (!DigitsValue(Slice(r, 21, kCentsDigits), payment.cents)) {
    return RecordRead::Damaged("the amount is not 10 digits of cents");
  }
  // Property numbers do not follow the field order: code is 17, reference 19, particulars 18.
  payment.Text(15) = WithoutFillRight(Slice(r, 31, 20));
  payment.Text(17) = WithoutFillRight(Slice(r, 63, 12));
  payment.Text(19) = WithoutFillRight(Slice(r, 75, 12));
  payment.Text(18) = WithoutFillRight(Slice(r, 87, 12));
  batch.Set(7, WithoutFillRight(Slice(r, 100, 20)));
  batch.Set(9, WithoutFillRight(Slice(r, 120, 12)));
  batch.Set(10, WithoutFillRight(Slice(r, 132, 12)));
  batch.Set(8, WithoutFillRight(Slice(r, 144, 12)));
  batch.Set(13, Slice(r, 19, 2));
  return RecordRead::Read();
}

RecordRead ReadBatchTypeTrailer(std::string_view r, ReadTotals& totals) {
  if (r.compare(0, 4, "1399") != 0) return RecordRead::Other("not a trailer line (\"1399\")");
  if (r.size() != kRecordBytes - 2 || !DigitsValue(Slice(r, 4, 11), totals.hash) ||
      !IsBlankField(Slice(r, 15, 6)) || !DigitsValue(Slice(r, 21, 10), totals.cents) ||
      !IsBlankField(Slice(r, 31, 129))) {
    return RecordRead::Damaged(
        "the trailer is not 1399, 11 digits, 6 spaces, 10 digits, 129 spaces");
  }
  // Set only once the whole line has passed. The text keeps the leading zeros the number loses:
  // "00000000123" beside 123.
  totals.has_hash = true;
  totals.hash_text = Slice(r, 4, 11);
  return RecordRead::Read();
}

}  // namespace vekturo
