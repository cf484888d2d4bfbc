// vekbatch inspect: what batch files hold, read back through the library.
// command.h adds it to the command line.
#ifndef VEKBATCH_INSPECT_COMMAND_H
#define VEKBATCH_INSPECT_COMMAND_H

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vekbatch {

struct InspectOptions {
  std::vector<std::string> files;
  bool json = false;           // one JSON object per file, each on a line of its own
  bool csv = false;            // the payments as a CSV that `vekbatch write` reads
  bool keep_formulas = false;  // csv cells as read, without the spreadsheet guard
  bool strict = false;         // warnings make the exit status 1 too
};

// Reads each file and prints its layout, batch values, payments, totals as
// written and as computed, its problem and its warnings (or, with json or csv,
// the same in that form). Returns 0 when every file is a complete, consistent
// batch (and, with strict, gives no warning), 1 otherwise. A file that
// changes while its payments are read is reported as such on `err` (exit 1),
// its payments not shown.
int RunInspect(const InspectOptions& options, std::ostream& out, std::ostream& err);

// Called with the path after the library has read a file and before its
// payments are asked for, so that a test can change the file there; null for
// none.
void SetAfterReadForTesting(std::function<void(const std::string&)> hook);

}  // namespace vekbatch

#endif  // VEKBATCH_INSPECT_COMMAND_H
