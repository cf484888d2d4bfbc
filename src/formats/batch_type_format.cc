/*
 * Writes the fixed-width 1399 trailer from the running totals and reads it back. TrailerRecord
 * alone lays the record out: WriteTrailer sends its result to the file, HashAsWritten cuts the
 * hash from it, and ParseTrailer compares a line with it. ResumeFile takes the batch type from the
 * file, and CheckBatchType then holds the current header to that type. ReadBatchTypeTrailer checks
 * each field by itself instead, so it can tell a foreign line from a damaged trailer.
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

std::string TrailerRecord(const BatchTotals& totals) {
  std::string r = kTrailerType;                                         //  1, 4
  r += ZeroFilledDigits(totals.HashTotal(), kHashDigits, kHashDigits);  //  5, 11
  r += Spaces(6);                                                       // 16, 6
  r += ZeroFilledCents(totals.AmountTotal(), kCentsDigits);             // 22, 10
  r += Spaces(129);                                                     // 32, 129
  return r + "\r\n";
}

// The totals a trailer record holds; false unless the record is exactly the
// trailer those totals give, so that a damaged or foreign line is never taken
// for one.
bool ParseTrailer(const std::string& record, BatchTotals& totals) {
  // The exact length is checked first, so the substr calls below stay inside the record.
  if (record.size() != kRecordBytes || record.compare(0, 4, kTrailerType) != 0) return false;
  const std::string cents = record.substr(21, kCentsDigits);
  BatchTotals restored;
  restored.SetHashTotal(TextToDouble(record.substr(4, kHashDigits)));
  // The field holds whole cents, so a point goes before its last two digits: "0000012345" becomes
  // "00000123.45", that is 123.45.
  restored.SetAmountTotal(TextToDouble(cents.substr(0, 8) + "." + cents.substr(8)));
  if (TrailerRecord(restored) != record) return false;
  totals = restored;
  return true;
}

}  // namespace

int16_t BatchTypeFormat::WriteTrailer() { return WriteRecord(TrailerRecord(Totals())); }

std::string BatchTypeFormat::HashAsWritten() const {
  return TrailerRecord(Totals()).substr(4, kHashDigits);
}

int16_t BatchTypeFormat::ResumeFile() {
  std::string type;
  if (ReadAt(0, 2, type) != VEK_OK || (type != "12" && type != "20")) return VEK_WRITE_FAILED;
  credit_batch_ = type == "12";
  const int16_t status = ResumeAtTrailer(kRecordBytes, kRecordBytes, kRecordBytes, ParseTrailer);
  if (status != VEK_OK) return status;
  // The account is compared from offset 2, just after the two characters of the batch type.
  return CompareFileAccount(Stream(), 2, HeaderAccount());
}

int16_t BatchTypeFormat::CheckBatchType() const {
  return Header().IsCreditBatch() == credit_batch_ ? VEK_OK : VEK_BAD_TRANSACTION_CODE;
}

RecordRead ReadBatchTypeTrailer(const std::string& r, ReadTotals& totals) {
  if (r.compare(0, 4, "1399") != 0) return RecordRead::Other("not a trailer line (\"1399\")");
  if (r.size() != kRecordBytes - 2 || !DigitsValue(Slice(r, 4, 11), totals.hash) ||
      !IsBlankField(Slice(r, 15, 6)) || !DigitsValue(Slice(r, 21, 10), totals.cents) ||
      !IsBlankField(Slice(r, 31, 129))) {
    return RecordRead::Damaged(
        "the trailer is not 1399, 11 digits, 6 spaces, 10 digits, 129 spaces");
  }
  // Set only after every field has passed; on a damaged trailer the flag is left alone.
  totals.has_hash = true;
  totals.hash_text = std::string(Slice(r, 4, 11));
  return RecordRead::Read();
}

}  // namespace vekturo
