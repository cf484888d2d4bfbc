// The layout writer interface: one class per bank layout, in src/formats/.
// A writer keeps nothing between calls; what a file needs from call to call
// lives in the batch context (header, detail, totals, switches).
#pragma once

#include <cstdint>
#include <string>

namespace vekturo {

class BatchContext;
class BatchHeader;
class BatchTotals;
class FileStream;
class TransactionDetail;

class BankFormat {
 public:
  BankFormat(BatchContext& context, FileStream* stream);
  virtual ~BankFormat() = default;

  // Refusals decided before the file is created, truncated or opened, so that
  // a refused batch touches no file: 15 when the layout writes the originating
  // account and there is none, and any layout's own header check (21, 22).
  virtual int16_t CheckHeader();
  // Writes the header record(s) of a new file.
  virtual int16_t WriteHeader() = 0;
  // Writes the current payment and adds it to the totals once it is on disk.
  virtual int16_t WriteDetail() = 0;
  // Writes the trailer record(s).
  virtual int16_t WriteTrailer() = 0;
  // Continues an existing file: checks the record it reads back, restores the
  // totals from it and positions the stream where the next record goes. 13,
  // with the file untouched, when the file is not one this layout can continue.
  virtual int16_t ResumeFile() = 0;

 protected:
  // Positions the stream at the end of the file.
  int16_t SeekToEnd();
  int16_t DoNothing() { return 0; }
  // Writes the whole record with one write. When that fails, puts the file
  // back as it was before the record (bytes, length and position) and
  // returns 13; a layout then leaves its totals alone.
  int16_t WriteRecord(const std::string& record);
  // Reads exactly `count` bytes at `offset`; 13 when they are not all there.
  int16_t ReadAt(uint32_t offset, uint32_t count, std::string& bytes);
  // The line that ends just before byte `end`: from the byte after the last
  // line feed before `end` (or from the start of the file) up to `end`, and
  // where it starts. Searches backwards in small pieces, so that only that
  // line is read, however long the file. 13 when a read fails.
  int16_t ReadLineEndingAt(uint32_t end, std::string& line, uint32_t& start);
  // 15 when the header holds no valid originating account, else 0.
  int16_t RequireOriginatorAccount() const;

  BatchContext& Context() const { return context_; }
  FileStream& Stream() const { return *stream_; }
  BatchHeader& Header() const;
  TransactionDetail& Detail() const;
  BatchTotals& Totals() const;
  // Whether property 3 asks for the bank's own layout ("T").
  bool OwnLayout() const;

 private:
  BatchContext& context_;
  FileStream* stream_;
};

}  // namespace vekturo
