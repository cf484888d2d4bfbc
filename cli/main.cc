// vekbatch: New Zealand direct-credit batch files from a payments CSV, on the
// library's public interface alone.
#include <CLI/CLI.hpp>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli_text.h"
#include "command.h"
#include "program_arguments.h"
#include "vekturo.h"

namespace {

constexpr const char* kExample =
    "Example:\n"
    "  vekbatch write --from-account 12-3140-0123452-00 --name \"Acme Ltd\" \\\n"
    "      --due-date 2049-03-15 --file pay --folder out payments.csv\n"
    "writes out/pay.csv in the layout of bank 12.";

constexpr const char* kExitStatus =
    "Exit status: 0 done; 1 refused or failed (each reason is listed); 2 the\n"
    "command line is wrong.";

// The commands' names, as "a, b and c".
std::string CommandList(const std::vector<vekbatch::Command>& commands) {
  std::string list;
  // The first name is tested before the last, so a list of one gets no " and " in front.
  for (size_t i = 0; i < commands.size(); ++i)
    list += (i == 0 ? "" : i + 1 == commands.size() ? " and " : ", ") + commands[i].app->get_name();
  return list;
}

// A first word that is no command and no option is most likely a misspelt
// command: the nearest one is suggested.
bool IsUnknownCommand(const std::string& word, const std::vector<vekbatch::Command>& commands) {
  // An empty word or an option is left to the parser, which reports its own errors.
  if (word.empty() || word[0] == '-') return false;
  for (const vekbatch::Command& command : commands)
    if (command.app->get_name() == word) return false;
  return true;
}

std::string NearestCommand(const std::string& word,
                           const std::vector<vekbatch::Command>& commands) {
  std::string nearest;
  // npos is larger than a real distance, so the first command is taken at once; the strict
  // comparison below then keeps the earlier command on a tie.
  size_t best = std::string::npos;
  for (const vekbatch::Command& command : commands) {
    const size_t distance = vekbatch::EditDistance(word, command.app->get_name());
    if (distance < best) {
      best = distance;
      nearest = command.app->get_name();
    }
  }
  return nearest;
}

// Builds the parser, refuses a misspelt command, parses, then runs the command chosen. The app
// owns the subcommands that the list points to, so the list is of use only while the app lives.
int RunCommandLine(int argc, char** argv) {
  CLI::App app{
      "vekbatch writes New Zealand bank direct-credit batch files "
      "(wages, supplier payments) from a CSV of payments.",
      "vekbatch"};
  app.set_version_flag("--version", std::string("vekbatch ") + VekGetVersion());
  app.require_subcommand(1);
  app.footer(std::string(kExample) + "\n\n" + kExitStatus);

  std::vector<vekbatch::Command> commands;
  commands.push_back(vekbatch::AddWriteCommand(app));
  commands.push_back(vekbatch::AddCheckAccountCommand(app));
  commands.push_back(vekbatch::AddBanksCommand(app));
  commands.push_back(vekbatch::AddInspectCommand(app));
  commands.push_back(vekbatch::AddConvertCommand(app));

  std::string help_topic;
  CLI::App* help_command = app.add_subcommand("help", "Show the help of vekbatch or of a command.");
  // The list is made before help itself is added, so this text names the other commands only,
  // while the error messages further down name help too.
  help_command->add_option("COMMAND", help_topic, "The command: " + CommandList(commands));
  // With no function to run, help is passed over by the dispatch loop and handled after it.
  commands.push_back({help_command, nullptr});

  // Comes before the parse, so that a misspelt command gets a suggestion instead of the parser's
  // general error.
  if (argc > 1 && IsUnknownCommand(argv[1], commands)) {
    std::cerr << "vekbatch: no command " << vekbatch::Quoted(argv[1]) << ": did you mean "
              << NearestCommand(argv[1], commands) << "? The commands are " << CommandList(commands)
              << ".\nRun with --help for more information.\n";
    return vekbatch::kUsageError;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 throws for --help and --version as well; exit prints the text and returns 0 for these,
    // and its various error codes all become kUsageError.
    const int code = app.exit(error);
    return code == 0 ? 0 : vekbatch::kUsageError;
  }

  // An App converts to true once it was given on the command line.
  for (const vekbatch::Command& command : commands)
    if (*command.app && command.run) return command.run();
  // help
  if (help_topic.empty()) {
    std::cout << app.help();
    return 0;
  }
  for (const vekbatch::Command& command : commands) {
    if (command.app->get_name() == help_topic) {
      // The program's name is passed in so that the usage line shows it before the command's.
      std::cout << command.app->help(app.get_name());
      return 0;
    }
  }
  std::cerr << "help: no command " << help_topic << "; the commands are " << CommandList(commands)
            << '\n';
  return vekbatch::kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Owns the text that the pointers below refer to, so it must stay unchanged until
    // RunCommandLine returns.
    std::vector<std::string> arguments;
    std::string refusal;
    if (!vekbatch::ProgramArguments(argc, argv, &arguments, &refusal)) {
      std::cerr << refusal;
      return vekbatch::kUsageError;
    }
    std::vector<char*> pointers;
    // Taken by reference, since pointers into a copy would dangle after each turn; for an empty
    // argument, &argument[0] is its terminator.
    for (std::string& argument : arguments) pointers.push_back(&argument[0]);
    // Keeps the form of main's own argv, which ends in a null that the count leaves out.
    pointers.push_back(nullptr);
    return RunCommandLine(static_cast<int>(arguments.size()), pointers.data());
  } catch (const std::bad_alloc&) {
    // A batch being written was in its staging folder, which went as the
    // stack unwound: nothing was changed.
    VekResetAllProperties();
    std::cerr << "vekbatch: out of memory: nothing was written\n";
    return 1;
  }
}
