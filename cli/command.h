// The subcommands of vekbatch. Each one adds itself to the command line with
// its options and gives back what runs it; main.cc lists them one per line.
#ifndef VEKBATCH_COMMAND_H
#define VEKBATCH_COMMAND_H

#include <functional>

namespace CLI {
class App;
}

namespace vekbatch {

// Exit statuses: 0 done, 1 refused or failed (the report says why), 2 the
// command line itself is wrong.
constexpr int kUsageError = 2;

struct Command {
  CLI::App* app = nullptr;
  std::function<int()> run;  // once the command line has been parsed
};

Command AddWriteCommand(CLI::App& app);
Command AddCheckAccountCommand(CLI::App& app);
Command AddBanksCommand(CLI::App& app);
Command AddInspectCommand(CLI::App& app);
Command AddConvertCommand(CLI::App& app);

}  // namespace vekbatch

#endif  // VEKBATCH_COMMAND_H
