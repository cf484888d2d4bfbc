// vekbatch write --json: one JSON document on standard output for scripts
// and the web page, with the summary of every file, every refusal, the
// warnings and the exit status; the text messages stay on standard error.
#ifndef VEKBATCH_WRITE_JSON_H
#define VEKBATCH_WRITE_JSON_H

#include <ostream>
#include <string>
#include <vector>

#include "batch_warnings.h"
#include "payment_rows.h"
#include "read_back_check.h"

namespace vekbatch {

// One file of the batch, as read back once written (or, a dry run, staged).
struct WrittenFile {
  std::string file;  // as the reports name it, --folder and the file's name
  bool continued = false;
  int added_count = 0;      // the payments of this run
  std::string added_total;  // their total
  FileRead read;            // the whole file read back
};

class WriteResult {
 public:
  void AddRefusals(const Report& report);
  void AddFile(WrittenFile file) { files_.push_back(std::move(file)); }
  void SetWarnings(const BatchWarnings& warnings);
  void SetDryRun(bool dry_run) { dry_run_ = dry_run; }
  void SetEmptyRows(int empty_rows) { empty_rows_ = empty_rows; }

  // The document: {"status", "dry_run", "files", "empty_rows", "refused",
  // "warnings", "warnings_count", "messages"}; `messages` is what went to
  // standard error.
  std::string Json(int status, const std::string& messages) const;

 private:
  struct Item {
    int line;             // 0: none
    std::string subject;  // "column amount", "option --due-date" or ""
    bool has_value;
    std::string value;
    std::string text;
  };
  bool dry_run_ = false;
  int empty_rows_ = 0;
  std::vector<WrittenFile> files_;
  std::vector<Item> refused_;
  std::vector<Item> warnings_;
  size_t warnings_count_ = 0;
};

// A stream that writes to two streams at once, as `tee` does.
class TeeStream : public std::ostream {
 public:
  TeeStream(std::ostream& first, std::ostream& second);

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer(std::streambuf* first, std::streambuf* second) : first_(first), second_(second) {}

   protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    std::streambuf* first_;
    std::streambuf* second_;
  };
  Buffer buffer_;
};

}  // namespace vekbatch

#endif  // VEKBATCH_WRITE_JSON_H
