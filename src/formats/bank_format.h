// The layout writer interface: one class per layout, beside this file.
// What a file needs from call to call lives in the batch context (header,
// detail, totals, switches), which hands a writer references to them; a
// writer keeps only storage to build records in (and what its file's header
// said, which the payments must keep to).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/record_reading.h"
#include "records/batch_header.h"
#include "records/batch_totals.h"
#include "records/problem_record.h"
#include "records/transaction_detail.h"

namespace vekturo {

class FileStream;
struct LayoutRow;

// What a writer works from: the batch's records and property 3, all kept by
// the batch context, which outlives its writer, and where it tells why it
// refuses a header or a payment.
struct BatchRecords {
  BatchHeader& header;
  TransactionDetail& detail;
  BatchTotals& totals;
  const std::string& own_layout_switch;  // property 3, "T" or "F"
  ProblemRecord& problem;
};

class BankFormat {
 public:
  // `layout` is the writer's row of the layout table; `stream` is null for a
  // writer that only checks a header or tells its trailer's figures.
  BankFormat(const LayoutRow& layout, const BatchRecords& records, FileStream* stream);
  virtual ~BankFormat() = default;

  // Refusals decided before the file is created, truncated or opened, so that
  // a refused batch touches no file: VEK_NO_ORIGINATOR_ACCOUNT when the layout
  // writes the originating account and there is none, and any layout's own
  // header check (VEK_BAD_TRANSACTION_CODE, VEK_VALUE_DOES_NOT_FIT).
  virtual int16_t CheckHeader();
  // Writes the header record(s) of a new file.
  virtual int16_t WriteHeader() = 0;
  // Writes the current payment and adds it to the totals once it is on disk.
  virtual int16_t WriteDetail() = 0;
  // Writes the trailer record(s).
  virtual int16_t WriteTrailer() = 0;
  // The count and the hash total of the batch so far exactly as the trailer
  // (or summary) writes them now; "" where the layout writes none.
  virtual std::string CountAsWritten() const { return std::string(); }
  virtual std::string HashAsWritten() const { return std::string(); }
  // Continues an existing file: checks the record it reads back, restores the
  // totals from it and positions the stream where the next record goes. VEK_WRITE_FAILED,
  // with the file untouched, when the file is not one this layout can continue.
  virtual int16_t ResumeFile() = 0;

 protected:
  // Positions the stream at the end of the file.
  int16_t SeekToEnd();
  int16_t DoNothing() { return 0; }
  // Writes the whole record with one write. When that fails, puts the file
  // back as it was before the record (bytes, length and position) and
  // returns VEK_WRITE_FAILED; a layout then leaves its totals alone.
  int16_t WriteRecord(std::string_view record);
  // A string to build a payment's record in and hand to WriteRecord; its
  // storage is kept from one payment to the next.
  std::string& RecordBuffer() { return record_buffer_; }
  // Reads exactly `count` bytes at `offset`; 13 when they are not all there.
  int16_t ReadAt(uint32_t offset, uint32_t count, std::string& bytes);
  // Reads the file's last `most` bytes (all of a smaller file) into `tail`;
  // `offset` gets where they start, 0 when `tail` is the whole file.
  // VEK_WRITE_FAILED when
  // the size or the bytes cannot be read.
  int16_t ReadTail(uint32_t most, std::string& tail, uint32_t& offset);
  // The line that ends just before byte `end`: from the byte after the last
  // line feed before `end` (or from the start of the file) up to `end`, and
  // where it starts. Searches backwards in small pieces, so that only that
  // line is read, however long the file. VEK_WRITE_FAILED when a read fails.
  int16_t ReadLineEndingAt(uint32_t end, std::string& line, uint32_t& start);
  // VEK_NO_ORIGINATOR_ACCOUNT, told, when the header holds no valid
  // originating account, else VEK_OK.
  int16_t RequireOriginatorAccount() const;
  // VEK_NO_OTHER_PARTY_ACCOUNT, told, when the payment holds no valid
  // account to pay, else VEK_OK.
  int16_t RequireOtherPartyAccount() const;
  // Whether one more payment of `cents` keeps to the limits of the writer's
  // row of the layout table: its whole cents, the file total's with it and
  // the count with it (each only where the row sets a limit). When it does
  // not, the limit it passes is told.
  bool WithinLimits(int64_t cents) const;
  // Whether the layout's field of two suffix digits holds the account of
  // property `property` (14 or 20) whole (BankAccount::SuffixFitsTwoDigits);
  // when it does not, that is told.
  bool TwoSuffixDigitsHold(int16_t property) const;
  // VEK_BAD_TRANSACTION_CODE, told, for a payment whose batch's transaction
  // code is no longer of the kind the file's header states: of credits
  // (`credit_batch`, 50 or 52) or not (00).
  int16_t TransactionCodeChanged(bool credit_batch) const;
  // Adds a payment that is on disk to the totals: one to the count, which
  // stays at 32767 once there, `cents` to the amount total and `hash_part`
  // to the hash total.
  void CountPayment(int64_t cents, double hash_part);
  // The hash part most layouts add for a payment: branch and base number,
  // characters 3 to 13 of the 16-digit account text, as one number.
  static double BranchAndBaseHash(const BankAccount& account);

  // Field `index` (from 0) of a record of fields separated by `separator`,
  // without the record's CR LF; "" past the last.
  static std::string FieldOf(const std::string& record, char separator, int index);

  // A continued file's last records are read by the layout's own readers
  // (its row's reading), the ones VekReadFile reads the whole file with.
  // Whether the line (without its CR LF) reads as a payment of the layout;
  // `batch` gets the batch values it holds.
  bool ReadsAsPayment(const std::string& line, ReadBatch& batch) const;
  bool ReadsAsPayment(const std::string& line) const {
    ReadBatch batch;
    return ReadsAsPayment(line, batch);
  }
  // The totals a trailer record read back (with its CR LF) restores: false
  // unless the layout's trailer reader reads it, its figures keep to the
  // row's limits, and it is exactly the record TrailerRecordFor builds for
  // them (a trailer with other fill or padded numbers would leave bytes
  // behind when the next trailer replaces it).
  bool RestoreFromTrailer(const std::string& record, BatchTotals& totals) const;
  // The trailer record (with its CR LF) the layout writes for `totals`; ""
  // for a layout without a trailer or one it keeps (bank 38).
  virtual std::string TrailerRecordFor(const BatchTotals& totals) const {
    (void)totals;
    return std::string();
  }
  // What a continued file must end with.
  enum class LastRecord { kPayment, kTrailer };
  // ResumeFile for a file of lines that each end CR LF and are never
  // rewritten: once the file ends with CR LF and its last line, however long,
  // reads as `last` with the layout's reader, positions the stream at the
  // end, where the next line goes. 13 otherwise.
  int16_t ResumeAfterLastLine(LastRecord last);
  // ResumeFile for a file of fixed-length records: a header of
  // `header_length` bytes, any number of `detail_length`, and a trailer of
  // `trailer_length` last. Only the trailer is read; once RestoreFromTrailer
  // accepts it, its totals become the batch's and the stream is positioned at
  // its first byte, so that the next record overwrites it. 13 when the size
  // fits no such file or the trailer is refused.
  int16_t ResumeAtTrailer(uint32_t header_length, uint32_t detail_length, uint32_t trailer_length);
  // Where in `tail` (the file's last bytes, ending CR LF) its last line starts,
  // once RestoreFromTrailer accepts that line into `totals`; npos otherwise. A
  // line that starts before the tail is no trailer, unless `tail_is_whole_file`
  // and `trailer_may_stand_alone`.
  std::string::size_type FindLastLineTrailer(const std::string& tail, bool tail_is_whole_file,
                                             bool trailer_may_stand_alone,
                                             BatchTotals& totals) const;

  const LayoutRow& Layout() const { return layout_; }
  FileStream& Stream() const { return *stream_; }
  BatchHeader& Header() const { return records_.header; }
  TransactionDetail& Detail() const { return records_.detail; }
  BatchTotals& Totals() const { return records_.totals; }
  // Whether property 3 asks for the bank's own layout ("T").
  bool OwnLayout() const { return records_.own_layout_switch == "T"; }
  // Where a refusal is told: `return Problem().Blame(status, property, value, rule)`.
  ProblemRecord& Problem() const { return records_.problem; }

 private:
  const LayoutRow& layout_;
  BatchRecords records_;
  FileStream* stream_;
  std::string record_buffer_;
};

}  // namespace vekturo
