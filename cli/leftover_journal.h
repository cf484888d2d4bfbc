// A continuation's journal left beside a batch file by a run that did not
// finish (killed, or its machine lost power): the file then holds part of
// that run, and the library's next continuation of it puts back the batch
// the run continued. vekbatch write deals with it before it uses the file,
// so that it never continues, replaces or leaves beside its new file what a
// journal will later undo.
#ifndef VEKBATCH_LEFTOVER_JOURNAL_H
#define VEKBATCH_LEFTOVER_JOURNAL_H

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "write_command.h"

namespace vekbatch {

// The journal the library keeps beside the batch file at `path`.
std::filesystem::path JournalBeside(const std::filesystem::path& path);

// Whether anything is at the journal's name beside `path` (a link too).
bool HasJournalBeside(const std::filesystem::path& path);

// What the user is to do with a journal the library will not apply.
extern const char* const kJournalAdvice;

// Whose the journal beside the batch file at `path` is. A writer keeps its
// journal only while it holds the file with the library's lock: a file another
// run holds has a journal in use, and a journal still there once this run
// holds the file is one no running writer keeps. The hold is let go before
// this returns, so that the library can take the file to put it back.
enum class JournalWriter {
  kRunning,   // another run holds the file: the journal is its own, in use
  kFinished,  // the journal is gone: its run finished since it was seen
  kEnded,     // no run keeps it (a leftover), or no hold on the file tells
};
JournalWriter WriterOfJournal(const std::filesystem::path& path);

// For each batch file of `file_names` in the folder of `options` that has a
// journal beside it: lets the library put the file back from it (a
// continuation of the file, begun and abandoned at once, which applies the
// journal and removes it) and says so on `err`. Then sets the header
// properties again from the options. A journal of a run still writing the
// file, seen before or after the put-back, is named as another run's. False, after naming the
// journal, why it stays and what to do, when a journal is still there afterwards, beside no file,
// or met by a dry run (which changes no file); nothing was changed then but what the library put
// back.
bool PutBackFromLeftoverJournals(const WriteOptions& options,
                                 const std::vector<std::string>& file_names, std::ostream& err);

// Runs `hook` right after each put-back by the library, before the run looks
// beside the file again: a test's other writer begins its continuation there.
void SetAfterPutBackForTesting(std::function<void()> hook);

}  // namespace vekbatch

#endif  // VEKBATCH_LEFTOVER_JOURNAL_H
