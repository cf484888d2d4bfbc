/*
 * Writes a batch's records to a stream, keeps its running totals and picks up existing files
 * again, as shared steps for the layout classes. A payment passes WithinLimits, then WriteRecord,
 * then CountPayment, so a refused or unwritten payment never reaches the totals. WriteRecord
 * writes at the stream's current position, which is why the resume methods finish by seeking to
 * where the next record belongs. Those methods trust a file's last record only after the layout's
 * own reader has accepted it. Refusals over accounts, codes and limits are told through Problem(),
 * while stream failures return just VEK_WRITE_FAILED.
 */
#include "formats/bank_format.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "formats/layout_readers.h"
#include "formats/layout_row.h"
#include "helpers/formatting.h"
#include "output/file_system.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr int16_t kMostCount = 32767;  // the most the 16-bit count holds

}  // namespace

// The copied BatchRecords still holds references, so totals changed here change the batch
// context's own. With a null stream, no method that uses Stream() may be called.
BankFormat::BankFormat(const LayoutRow& layout, const BatchRecords& records, FileStream* stream)
    : layout_(layout), records_(records), stream_(stream) {}

// Accepts every header; a layout that needs the originating account overrides this, as bank 38
// does with RequireOriginatorAccount.
int16_t BankFormat::CheckHeader() { return VEK_OK; }

// A first argument of 1 seeks from the end of the file, where the 0 used elsewhere counts from its
// start.
int16_t BankFormat::SeekToEnd() { return Stream().Seek(1, 0); }

int16_t BankFormat::WriteRecord(std::string_view record) {
  uint32_t start = 0;
  // Taken before anything else, because ReadAt below moves the position and the rollback has to
  // return to it.
  if (Stream().Tell(start) != VEK_OK) return VEK_WRITE_FAILED;
  // Without the file's length a failed write could not be taken back.
  const uint32_t size = Stream().Size();
  if (size == kUnknownSize) return VEK_WRITE_FAILED;
  // A record written over old bytes (a trailer being replaced) must be able
  // to give them back.
  std::string overwritten;
  if (start < size) {
    // Only bytes that already exist need saving: with 1000 bytes in the file, a 30-byte record at
    // 980 overwrites 20, and the other 10 go when the file is cut back to 1000.
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(record.size()), size - start);
    if (ReadAt(start, count, overwritten) != VEK_OK ||
        Stream().Seek(0, static_cast<int32_t>(start)) != VEK_OK) {
      // Reading moved the position: the record, tried again, must still start
      // where this one was to go.
      Stream().Seek(0, static_cast<int32_t>(start));
      return VEK_WRITE_FAILED;
    }
  }
  if (Stream().Write(static_cast<uint32_t>(record.size()), record.data()) == VEK_OK) return VEK_OK;

  // A failed write may have replaced some bytes and moved the position, so the old bytes go back
  // at the start first, and only then is the length restored.
  Stream().Seek(0, static_cast<int32_t>(start));
  if (!overwritten.empty()) Stream().Write(overwritten);
  Stream().Truncate(std::max(size, start));
  Stream().Seek(0, static_cast<int32_t>(start));
  return VEK_WRITE_FAILED;
}

int16_t BankFormat::ReadAt(uint32_t offset, uint32_t count, std::string& bytes) {
  // Sized in advance because Read fills the string's storage directly; after a failure the content
  // is incomplete and must not be used.
  bytes.assign(count, '\0');
  if (Stream().Seek(0, static_cast<int32_t>(offset)) != VEK_OK) return VEK_WRITE_FAILED;
  uint32_t done = 0;
  // One Read may deliver fewer bytes than asked for, so the rest is requested until `count` is
  // reached. A count of 0 reads nothing and succeeds.
  while (done < count) {
    uint32_t got = 0;
    if (Stream().Read(count - done, &bytes[done], got) != VEK_OK) return VEK_WRITE_FAILED;
    done += got;
  }
  return VEK_OK;
}

int16_t BankFormat::ReadTail(uint32_t most, std::string& tail, uint32_t& offset) {
  const uint32_t size = Stream().Size();
  if (size == kUnknownSize) return VEK_WRITE_FAILED;
  // With `most` 300, a file of 1000 bytes is read from 700 and one of 200 bytes from 0.
  offset = size > most ? size - most : 0;
  return ReadAt(offset, size - offset, tail);
}

int16_t BankFormat::ReadLineEndingAt(uint32_t end, std::string& line, uint32_t& start) {
  constexpr uint32_t kPiece = 256;
  start = end;
  // From `end` 600 the pieces start at 344, 88 and 0. A line feed at index 10 of the second gives
  // 344 - 256 + 10 + 1 = 99; with none found, `start` reaches 0, the file's first line.
  while (start > 0) {
    const uint32_t count = std::min(kPiece, start);
    std::string piece;
    if (ReadAt(start - count, count, piece) != VEK_OK) return VEK_WRITE_FAILED;
    const std::string::size_type lf = piece.rfind('\n');
    if (lf != std::string::npos) {
      start = start - count + static_cast<uint32_t>(lf) + 1;
      break;
    }
    start -= count;
  }
  return ReadAt(start, end - start, line);
}

int16_t BankFormat::RequireOriginatorAccount() const {
  const BankAccount& account = *Header().OriginatorAccount();
  if (!account.Text().empty()) return VEK_OK;
  return Problem().Blame(
      VEK_NO_ORIGINATOR_ACCOUNT, VEK_PROP_ORIGINATOR_ACCOUNT, account.Dashed(),
      "layout " + std::string(Layout().name) + " writes the originating account, and none is set");
}

// Compares nothing itself: the caller has already found the mismatch, and this words the refusal
// and returns its status.
int16_t BankFormat::TransactionCodeChanged(bool credit_batch) const {
  return Problem().Blame(
      VEK_BAD_TRANSACTION_CODE, VEK_PROP_TRANSACTION_CODE, Header().TransactionCode(),
      "the file's header, layout " + std::string(Layout().name) + ", states " +
          (credit_batch ? "a batch of credits (50 or 52)" : "a batch of code 00") +
          ", and every payment keeps to it");
}

int16_t BankFormat::RequireOtherPartyAccount() const {
  const BankAccount& account = *Detail().OtherPartyAccount();
  if (!account.Text().empty()) return VEK_OK;
  return Problem().Blame(VEK_NO_OTHER_PARTY_ACCOUNT, VEK_PROP_OTHER_PARTY_ACCOUNT, account.Dashed(),
                         "a payment needs a valid account to pay");
}

bool BankFormat::TwoSuffixDigitsHold(int16_t property) const {
  // Any property other than the originating account selects the payee's account.
  const BankAccount& account = property == VEK_PROP_ORIGINATOR_ACCOUNT
                                   ? *Header().OriginatorAccount()
                                   : *Detail().OtherPartyAccount();
  if (account.SuffixFitsTwoDigits()) return true;
  Problem().Blame(VEK_VALUE_DOES_NOT_FIT, property, account.Dashed(),
                  "the suffix, 100 or more, does not fit layout " + std::string(Layout().name) +
                      ", which holds two suffix digits");
  return false;
}

bool BankFormat::ReadsAsPayment(const std::string& line, ReadBatch& batch) const {
  // A reader that takes texts as they come could accept a stray CR as part of a field, so it is
  // refused before the reader sees the line.
  if (line.find('\r') != std::string::npos) return false;
  ReadPayment payment;
  return Layout().reading->detail(line, payment, batch).ok();
}

bool BankFormat::RestoreFromTrailer(const std::string& record, BatchTotals& totals) const {
  const LayoutRow& row = Layout();
  if (row.reading->trailer == nullptr || record.size() < 2 ||
      record.compare(record.size() - 2, 2, "\r\n") != 0) {
    return false;
  }
  const std::string line = record.substr(0, record.size() - 2);
  if (line.find('\r') != std::string::npos) return false;
  ReadTotals read;
  if (!row.reading->trailer(line, read).ok()) return false;
  // Checked before the count is narrowed to 16 bits below, where 40000 would not survive. A row
  // limit of 0 means no limit.
  if (read.count > kMostCount || (row.most_payments != 0 && read.count > row.most_payments)) {
    return false;
  }
  if (row.total_cents_digits != 0 && !CentsFit(read.cents, row.total_cents_digits)) {
    return false;
  }
  BatchTotals restored;
  restored.SetCount(static_cast<int16_t>(read.count));
  restored.SetTotalCents(read.cents);
  restored.SetHashTotal(static_cast<double>(read.hash));
  // A layout that leaves TrailerRecordFor at its default gets "" here, which matches no record, so
  // its trailers are never restored. `totals` is assigned only after this test.
  if (TrailerRecordFor(restored) != record) return false;
  totals = restored;
  return true;
}

// Leaves the batch's totals as they are, since the figures read only prove the line is a trailer.
// kTrailer requires a row with a trailer reader, which is called without a null check.
int16_t BankFormat::ResumeAfterLastLine(LastRecord last) {
  const uint32_t size = Stream().Size();
  if (size == kUnknownSize || size < 2) return VEK_WRITE_FAILED;
  std::string line_end;
  if (ReadAt(size - 2, 2, line_end) != VEK_OK || line_end != "\r\n") return VEK_WRITE_FAILED;
  std::string line;
  uint32_t start = 0;
  // Ending the search before the final CR LF keeps it from stopping at that line feed and
  // returning an empty line.
  if (ReadLineEndingAt(size - 2, line, start) != VEK_OK) return VEK_WRITE_FAILED;
  ReadTotals totals;
  const bool reads =
      last == LastRecord::kPayment
          ? ReadsAsPayment(line)
          : line.find('\r') == std::string::npos && Layout().reading->trailer(line, totals).ok();
  if (!reads) return VEK_WRITE_FAILED;
  return SeekToEnd();
}

int16_t BankFormat::ResumeAtTrailer(uint32_t header_length, uint32_t detail_length,
                                    uint32_t trailer_length) {
  const uint32_t size = Stream().Size();
  const uint32_t frame = header_length + trailer_length;
  // The size is compared with the frame first because the unsigned subtraction would wrap. With
  // header 10, trailer 20 and payments of 50, a size of 130 holds two payments and 131 is refused.
  if (size == kUnknownSize || size < frame || (size - frame) % detail_length != 0) {
    return VEK_WRITE_FAILED;
  }
  const uint32_t trailer_start = size - trailer_length;
  std::string trailer;
  if (ReadAt(trailer_start, trailer_length, trailer) != VEK_OK) return VEK_WRITE_FAILED;
  BatchTotals restored;
  if (!RestoreFromTrailer(trailer, restored)) return VEK_WRITE_FAILED;
  Totals() = restored;
  return Stream().Seek(0, static_cast<int32_t>(trailer_start));
}

std::string::size_type BankFormat::FindLastLineTrailer(const std::string& tail,
                                                       bool tail_is_whole_file,
                                                       bool trailer_may_stand_alone,
                                                       BatchTotals& totals) const {
  if (tail.size() < 4 || tail.compare(tail.size() - 2, 2, "\r\n") != 0) return std::string::npos;
  const std::string::size_type line_end = tail.size() - 2;
  // Starts before the closing CR LF: in "2,x\r\n3,y\r\n" it finds the line feed at 4, so the last
  // line starts at 5.
  const std::string::size_type previous_lf = tail.rfind('\n', line_end - 1);
  std::string::size_type line_start = previous_lf + 1;
  if (previous_lf == std::string::npos) {
    // A line longer than the tail is no trailer; one alone in its file may be.
    if (!tail_is_whole_file || !trailer_may_stand_alone) return std::string::npos;
    line_start = 0;
  }
  if (!RestoreFromTrailer(tail.substr(line_start), totals)) return std::string::npos;
  return line_start;
}

bool BankFormat::WithinLimits(int64_t cents) const {
  const LayoutRow& row = Layout();
  // Named only in a refusal: the check runs for every payment.
  const auto layout = [&row] { return "layout " + std::string(row.name); };
  if (row.detail_cents_digits != 0 && !CentsFit(cents, row.detail_cents_digits)) {
    Problem().Blame(VEK_VALUE_DOES_NOT_FIT, VEK_PROP_AMOUNT, Detail().Amount(),
                    "the amount does not fit " + layout() + ", which holds " +
                        LargestDollars(row.detail_cents_digits) + " at the most");
    return false;
  }
  const int64_t total = AddCents(Totals().TotalCents(), cents);
  if (row.total_cents_digits != 0 && !CentsFit(total, row.total_cents_digits)) {
    Problem().Blame(VEK_VALUE_DOES_NOT_FIT, VEK_PROP_AMOUNT, Detail().Amount(),
                    "with this payment the file total, " + CentsAsDollars(total) +
                        ", does not fit " + layout() + ", which holds " +
                        LargestDollars(row.total_cents_digits) +
                        " at the most: write the rest into another file");
    return false;
  }
  // The count does not yet include the payment in hand, hence >=: with a limit of 100, a count of
  // 99 passes and 100 is refused.
  if (row.most_payments != 0 && Totals().Count() >= row.most_payments) {
    Problem().Fail(VEK_VALUE_DOES_NOT_FIT,
                   layout() + " holds " + std::to_string(row.most_payments) +
                       " payments in one file at the most, and the file has them: write the rest "
                       "into another file");
    return false;
  }
  return true;
}

// Call only after WriteRecord succeeds. At the count's ceiling, cents and hash still grow; the
// hash is not shortened here, and bank 38 brings it to 11 digits when writing its trailer.
void BankFormat::CountPayment(int64_t cents, double hash_part) {
  if (Totals().Count() < kMostCount) Totals().SetCount(static_cast<int16_t>(Totals().Count() + 1));
  Totals().SetTotalCents(AddCents(Totals().TotalCents(), cents));
  Totals().SetHashTotal(Totals().HashTotal() + hash_part);
}

double BankFormat::BranchAndBaseHash(const BankAccount& account) {
  // At most 11 digits: exact as a double.
  return static_cast<double>(account.BranchAndBase());
}

// Without removing the CR LF, the last field would carry it: field 2 of "3,1500,2,00000012345\r\n"
// is "2", field 3 "00000012345". The views point into `line`, so the result is copied out.
std::string BankFormat::FieldOf(const std::string& record, char separator, int index) {
  const bool line_end = record.size() >= 2 && record.compare(record.size() - 2, 2, "\r\n") == 0;
  const std::string line = line_end ? record.substr(0, record.size() - 2) : record;
  std::vector<std::string_view> fields;
  SplitFields(line, separator, fields);
  return index < static_cast<int>(fields.size()) ? std::string(fields[index]) : std::string();
}

}  // namespace vekturo
