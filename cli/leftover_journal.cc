#include "leftover_journal.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include "cli_text.h"
#include "header_options.h"
#include "payment_rows.h"
#include "target_file_system.h"
#include "vekturo.h"

namespace vekbatch {

namespace fs = std::filesystem;

const char* const kJournalAdvice =
    "look at the journal's owner and the file (vekbatch inspect), move the journal into a "
    "folder of your own (the manual's section 10 says what to do), then run again";

fs::path JournalBeside(const fs::path& path) {
  fs::path journal = path;
  journal += ".vekjournal";
  return journal;
}

bool HasJournalBeside(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(JournalBeside(path), error));
}

namespace {

std::function<void()>& AfterPutBack() {
  static std::function<void()> hook;
  return hook;
}

// The folder as the library names it from property 2: "\\" as "/" where that
// is the separator, "" the current folder.
fs::path LibraryFolder(std::string folder) {
  if (fs::path::preferred_separator == '/') std::replace(folder.begin(), folder.end(), '\\', '/');
  return folder.empty() ? fs::path(".") : PathOfText(folder);
}

// The file as reports name it: --folder and the file's name.
std::string Shown(const WriteOptions& options, const std::string& file_name) {
  std::string folder = options.folder;
  if (fs::path::preferred_separator == '/') std::replace(folder.begin(), folder.end(), '\\', '/');
  return folder.empty() ? file_name : TextOfPath(PathOfText(folder) / PathOfText(file_name));
}

// A journal of a run that is writing the file now.
std::string InUse(const std::string& journal) {
  return "a continuation's journal, " + journal +
         ", is beside it, and the file is being written by another run: try again once it has "
         "finished";
}

// Lets the library begin and abandon a continuation of the file: it puts the
// file back from the journal before anything else, and the abandoned
// continuation, which changed nothing, ends with the journal removed. The
// library's status and its reason.
int16_t LetTheLibraryPutBack(const WriteOptions& options, const std::string& file_name,
                             std::string* problem) {
  Report ignored(options.payments_path);
  SetHeader(options, &ignored);
  // The library reads an empty folder as "\\", the root: the current one is ".".
  VekSetProperty(VEK_PROP_OUTPUT_FOLDER, options.folder.empty() ? "." : options.folder.c_str());
  VekSetProperty(VEK_PROP_FILE_NAME, file_name.c_str());
  VekSetProperty(VEK_PROP_CREATE_NEW_FILE, "F");
  const int16_t status = VekAddHeader();
  *problem = VekGetProperty(VEK_PROP_PROBLEM);
  VekResetAllProperties();
  return status;
}

}  // namespace

JournalWriter WriterOfJournal(const fs::path& path) {
  std::string reason;
  const std::unique_ptr<HeldBatchFile> held = MakePlatformTargetFileSystem()->Hold(path, &reason);
  if (held == nullptr) {
    return reason == kHeldElsewhere ? JournalWriter::kRunning : JournalWriter::kEnded;
  }
  return HasJournalBeside(path) ? JournalWriter::kEnded : JournalWriter::kFinished;
}

void SetAfterPutBackForTesting(std::function<void()> hook) { AfterPutBack() = std::move(hook); }

bool PutBackFromLeftoverJournals(const WriteOptions& options,
                                 const std::vector<std::string>& file_names, std::ostream& err) {
  bool met = false;
  for (const std::string& file_name : file_names) {
    const fs::path path = LibraryFolder(options.folder) / PathOfText(file_name);
    if (!HasJournalBeside(path)) continue;
    const std::string shown = Shown(options, file_name);
    const std::string journal = Quoted(TextOfPath(JournalBeside(PathOfText(shown))));
    std::error_code error;
    const bool file_there = fs::exists(fs::symlink_status(path, error));
    if (options.dry_run || !file_there) {
      err << shown << ": a continuation's journal, " << journal << ", is beside "
          << (file_there ? "it: a run without --dry-run lets the library put the file back first"
                         : "no file: it puts back nothing; move it into a folder of your own, then "
                           "run again")
          << '\n'
          << shown << (file_there ? " was left as it was.\n" : ": no file written.\n");
      return false;
    }
    switch (WriterOfJournal(path)) {
      case JournalWriter::kRunning:
        err << shown << ": " << InUse(journal) << '\n' << shown << " was left as it was.\n";
        return false;
      case JournalWriter::kFinished:
        continue;
      case JournalWriter::kEnded:
        break;
    }
    met = true;
    std::string problem;
    const int16_t status = LetTheLibraryPutBack(options, file_name, &problem);
    if (AfterPutBack()) AfterPutBack()();
    // Refused, the library met another writer holding the file; having
    // held it, it left no journal of its own. Either way a journal beside
    // the file now is of a writer that took the file after this run looked.
    const bool taken_since = status == VEK_OK || status == VEK_CANNOT_CREATE_FILE;
    if (HasJournalBeside(path)) {
      err << shown << ": ";
      if (taken_since)
        err << InUse(journal);
      else if (problem.empty())
        err << "a continuation's journal, " << journal
            << ", is beside it, and the library does not apply it: " << kJournalAdvice;
      else
        err << problem << ": " << kJournalAdvice;
      err << '\n' << shown << " was left as it was.\n";
      return false;
    }
    err << shown << ": a continuation of it had not finished: the library put back the batch "
        << "it continued from its journal " << journal << " before this run\n";
  }
  if (met) {
    Report ignored(options.payments_path);
    SetHeader(options, &ignored);
  }
  return true;
}

}  // namespace vekbatch
