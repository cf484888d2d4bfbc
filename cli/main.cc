// vekbatch: New Zealand direct-credit batch files from a payments CSV, on the
// library's public interface alone.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "account_check.h"
#include "vekturo.h"
#include "write_command.h"

namespace {

// Exit statuses: 0 done, 1 refused or failed (the report says why), 2 the
// command line itself is wrong.
constexpr int kUsageError = 2;

constexpr const char* kExample =
    "Example:\n"
    "  vekbatch write --from-account 12-3140-0123452-00 --name \"Acme Ltd\" "
    "\\\n"
    "      --due-date 2049-03-15 --file pay --folder out payments.csv\n"
    "writes out/pay.csv in the layout of bank 12.";

constexpr const char* kExitStatus =
    "Exit status: 0 done; 1 refused or failed (each reason is listed); 2 the\n"
    "command line is wrong.";

constexpr const char* kColumnsHelp =
    "The CSV's first row names its columns, in any order: account and amount\n"
    "(dollars with two decimals, e.g. 1234.50) are needed; name,\n"
    "particulars, code and reference are optional. Quoted fields may hold\n"
    "commas, doubled quotes and line breaks.\n"
    "Every payment is checked before anything is written: when any is\n"
    "refused, each refusal is listed with its line and no file is written.\n"
    "The batch is written beside its target and moved into place only when\n"
    "complete, so a batch that fails leaves no half file and an existing file\n"
    "(continued with --append or replaced) keeps its bytes.";

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "vekbatch writes New Zealand bank direct-credit batch files "
      "(wages, supplier payments) from a CSV of payments.",
      "vekbatch"};
  app.set_version_flag("--version", std::string("vekbatch ") + VekGetVersion());
  app.require_subcommand(1);
  app.footer(std::string(kExample) + "\n\n" + kExitStatus);

  // write
  vekbatch::WriteOptions write;
  CLI::App* write_command =
      app.add_subcommand("write", "Write one batch file from a payments CSV.");
  write_command->footer(std::string(kColumnsHelp) + "\n\n" + kExample);
  write_command->add_option("PAYMENTS.csv", write.payments_path, "The payments, one row each")
      ->required();
  write_command
      ->add_option("--from-account", write.from_account,
                   "The account the payments come from; its bank decides "
                   "the layout")
      ->required();
  write_command->add_option("--file", write.file, "File name; its extension is set to the layout's")
      ->required();
  write_command->add_option("--folder", write.folder,
                            "Folder of the file (made when missing; default: "
                            "the current folder)");
  write_command->add_option("--name", write.name, "Originator's name");
  write_command->add_option("--particulars", write.particulars, "Originator's particulars");
  write_command->add_option("--code", write.code, "Originator's code");
  write_command->add_option("--reference", write.reference, "Originator's reference");
  write_command->add_option("--description", write.description,
                            "Batch description (default: Direct Credits)");
  write_command->add_option("--customer-number", write.customer_number,
                            "Customer number at the bank");
  write_command->add_option("--transaction-code", write.transaction_code, "00, 50 (default) or 52");
  write_command->add_option("--process-date", write.process_date,
                            "YYYYMMDD or YYYY-MM-DD (default: today)");
  write_command->add_option("--due-date", write.due_date,
                            "YYYYMMDD or YYYY-MM-DD (default: the process "
                            "date)");
  write_command->add_flag("--alternative-layout", write.alternative_layout,
                          "Use the bank's alternative layout (pc1 for banks "
                          "01, 03 and 06, fixed-width for bank 02)");
  write_command->add_flag("--append", write.append,
                          "Continue an existing batch file of this layout");
  write_command->add_flag("--quiet", write.quiet, "Print nothing on success");

  // check-account
  std::vector<std::string> numbers;
  std::string csv_path;
  std::string column = "account";
  CLI::App* check_command =
      app.add_subcommand("check-account",
                         "Check account numbers: print each one's 16 digits or why it is "
                         "refused.");
  check_command->footer(
      "Example:\n"
      "  vekbatch check-account 12-3140-0123452-00 12-3140-0123456-00\n"
      "  vekbatch check-account --csv payments.csv --column account\n"
      "Exits 1 when any number is refused.");
  check_command->add_option("NUMBER", numbers, "Account numbers to check");
  CLI::Option* csv_option =
      check_command->add_option("--csv", csv_path, "Also check a column of this CSV file");
  check_command->add_option("--column", column, "The CSV's column to check (default: account)")
      ->needs(csv_option);

  // help
  std::string help_topic;
  CLI::App* help_command = app.add_subcommand("help", "Show the help of vekbatch or of a command.");
  help_command->add_option("COMMAND", help_topic, "write or check-account");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? 0 : kUsageError;
  }

  if (*write_command) return vekbatch::RunWrite(write, std::cout, std::cerr);
  if (*check_command) {
    if (numbers.empty() && csv_path.empty()) {
      std::cerr << "check-account: give account numbers or --csv FILE\n"
                << "Run with --help for more information.\n";
      return kUsageError;
    }
    return vekbatch::RunCheckAccount(numbers, csv_path, column, std::cout, std::cerr);
  }
  // help
  if (help_topic.empty()) {
    std::cout << app.help();
    return 0;
  }
  for (CLI::App* command : {write_command, check_command}) {
    if (command->get_name() == help_topic) {
      std::cout << command->help(app.get_name());
      return 0;
    }
  }
  std::cerr << "help: no command " << help_topic << "; the commands are write and check-account\n";
  return kUsageError;
}
