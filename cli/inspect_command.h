// vekbatch inspect: what batch files hold, read back through the library.
#ifndef VEKBATCH_INSPECT_COMMAND_H
#define VEKBATCH_INSPECT_COMMAND_H

#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vekbatch {

struct InspectOptions {
  std::vector<std::string> files;
  bool json = false;    // one JSON object per file, each on a line of its own
  bool csv = false;     // the payments as a CSV that `vekbatch write` reads
  bool strict = false;  // warnings make the exit status 1 too
};

// Adds the command "inspect" to the tool's command line, its options filling
// `options`; returns it, so that the caller can see whether it was given.
CLI::App* AddInspectCommand(CLI::App& app, InspectOptions& options);

// Reads each file and prints its layout, batch values, payments, totals as
// written and as computed, its problem and its warnings (or, with json or csv,
// the same in that form). Returns 0 when every file is a complete, consistent
// batch (and, with strict, gives no warning), 1 otherwise.
int RunInspect(const InspectOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vekbatch

#endif  // VEKBATCH_INSPECT_COMMAND_H
