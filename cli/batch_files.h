// The files vekbatch write writes for one batch: each staged beside its
// target, read back and compared with the payments written, and moved into
// place together.
#ifndef VEKBATCH_BATCH_FILES_H
#define VEKBATCH_BATCH_FILES_H

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "batch_summary.h"
#include "batch_target.h"
#include "batch_warnings.h"
#include "meant_payments.h"
#include "payment_rows.h"
#include "read_back_check.h"
#include "vekturo.h"
#include "write_command.h"
#include "write_json.h"

namespace vekbatch {

// What a staged file must hold: the payments of this run, after those of
// the file it continues.
struct StagedFile {
  std::string path;
  BatchTally meant;              // the payments of this run
  std::string transaction_code;  // two digits, as the payments must hold it
  // What a continued file held before, read whole: its payments come first.
  int32_t existing_count = 0;
  uint64_t existing_digest = 0;  // HeldDigest of them
  std::string existing_total = "0.00";
};

// Which columns of the payments file some row gives, and which of those the
// files read back hold somewhere.
struct ColumnsHeld {
  std::array<bool, kColumns.size()> given{};
  std::array<bool, kColumns.size()> held{};
};

// A staged file compared with the payments meant.
struct StagedCheck {
  BatchTally tally;        // the payments of this run, as read back
  std::string difference;  // "" when the file holds the batch meant, else the first difference
  bool changed = false;    // fewer payments were meant than the file holds
  bool failed = false;     // the payments meant cannot be read on (printed on err)
};

// The payments meant, in the order written: each call gives the next, or
// false after the last (with `failed` set when they cannot be read on).
using NextMeant = std::function<bool(MeantPayment* meant, bool* failed)>;

// Compares `read`, the staged file just read back with ReadBack (the file
// the library read last), with what it must hold: the batch as a whole,
// the payments it held before by their digest, then each payment of this run
// against the next payment `next` gives. Warns of the texts it holds cut or
// replaced (of the columns in `has_column`), and notes in `columns` the
// columns given and held.
StagedCheck CompareStaged(const StagedFile& file, const FileRead& read, const NextMeant& next,
                          const std::array<bool, kColumns.size()>& has_column, ColumnsHeld* columns,
                          BatchWarnings* warnings);

// One file of the batch: where it goes, and what went into it.
struct BatchFile {
  BatchTarget target;
  StagedFile staged;
  std::string file_name;
  BatchTally tally;  // the payments of this run read back, once checked
  FileRead read;     // the staged file read back, once checked
};

// The files of one batch, written each into its staging folder and moved
// into place together once every one is complete, so that a batch written
// as several files is written whole or not at all.
class BatchFiles {
 public:
  // `result`, when not null, is given each file's summary.
  BatchFiles(const WriteOptions& options, std::ostream& err, WriteResult* result = nullptr)
      : options_(options), err_(&err), result_(result) {}
  ~BatchFiles() { VekResetAllProperties(); }  // closes a file a refusal left open

  // Starts the next file, named `file_name`; false after reporting why not.
  bool Open(const std::string& file_name);
  BatchFile& current() { return *files_.back(); }
  // Where what goes wrong is told from now on.
  void ReportTo(std::ostream& err) { err_ = &err; }

  // Ends the current file with its trailer.
  bool Close();

  // Reads back every staged file and compares it, payment by payment, with
  // the payments written (`meant`, given in the payments file's columns
  // `has_column`), so that no file takes its target's place unless it holds
  // the batch meant.
  bool CheckStaged(MeantPayments* meant, const std::array<bool, kColumns.size()>& has_column,
                   BatchWarnings* warnings);

  // Ends the run without a file: what each target held, it still holds.
  bool Refuse();

  // Moves every file into place and prints the summary of each.
  bool Commit(std::ostream& out);

 private:
  // Where the current file is staged.
  std::string StagedPath();

  // What a dry run says of each file, staged and read back but never moved
  // into place: the staging folders go when the run ends.
  bool DryRunSummary(std::ostream& out);
  // Gives the result each file's summary.
  void ReportFiles();

  const WriteOptions& options_;
  std::ostream* err_;
  std::vector<std::unique_ptr<BatchFile>> files_;
  WriteResult* result_;
};

}  // namespace vekbatch

#endif  // VEKBATCH_BATCH_FILES_H
