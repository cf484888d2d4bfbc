// The command line of vekbatch write.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "cli_text.h"
#include "command.h"
#include "csv_table.h"
#include "write_command.h"

namespace vekbatch {
namespace {

// The footer of the command's help. It only describes the rules: the limits and the amount formats
// named here are not enforced in this text, so a change to either must be made in both places.
constexpr const char* kColumnsHelp =
    "The CSV's first row names its columns, in any order: account and amount\n"
    "are needed; name, particulars, code and reference are optional. An\n"
    "amount is dollars with one or two decimals (1845.20, 1845.2), with a\n"
    "leading $ and commas between groups of three digits if you like\n"
    "($1,845.20), or with --amounts-in-cents whole cents (184520). Quoted fields may hold\n"
    "commas, doubled quotes and line breaks. A line may hold at most 65,536\n"
    "bytes, a row (with its quoted line breaks) 65,536 and a field 4,096; a\n"
    "NUL byte ends the file with an error. PAYMENTS.csv \"-\" reads the\n"
    "standard input.\n"
    "Every payment is checked before anything is written: when any is\n"
    "refused, each refusal is listed with its line and no file is written.\n"
    "The batch is written beside its target and moved into place only when\n"
    "complete, so a batch that fails leaves no half file and an existing file\n"
    "(continued with --append or replaced with --replace) keeps its bytes,\n"
    "its permissions, its owner and its group.";

// Help for --transaction-code alone. The option has no check attached, so the codes listed here do
// not limit what the parser accepts.
constexpr const char* kTransactionCodeHelp =
    "What the bank books the batch as: 50 (default) direct credits, such as\n"
    "supplier payments; 52 direct credits of wages and salaries; 00 makes the\n"
    "batch a direct debit in the layouts that write a batch's kind (the\n"
    "manual's layout tables say which; the others write the code alone)";

// Follows kColumnsHelp in the footer, after a blank line. The backslash pairs print as single
// ones, so the command can be pasted into a shell as it stands.
constexpr const char* kExample =
    "Example:\n"
    "  vekbatch write --from-account 12-3140-0123452-00 --name \"Acme Ltd\" \\\n"
    "      --due-date 2049-03-15 --file pay --folder out payments.csv\n"
    "writes out/pay.csv in the layout of bank 12.";

// A control character in a file or folder name (a line break, a tab, an
// escape) would make every report and listing show another name than the one
// on the disk: such a name is a wrong command line.
CLI::Validator NoControlCharacters() {
  // CLI11 takes an empty string from a validator as acceptance and any other text as the error to
  // show, so the name passes only through the empty return below.
  return CLI::Validator(
      [](std::string& name) {
        // The cast matters where char is signed: the byte 0xC4, the start of some UTF-8 letters,
        // would be -60 there, below 0x20, and the name would be refused. As unsigned it is 196 and
        // passes. 0x7F, the delete character, lies outside the low range and is tested by itself.
        const bool control = std::any_of(name.begin(), name.end(), [](char c) {
          const unsigned char byte = static_cast<unsigned char>(c);
          return byte < 0x20 || byte == 0x7F;
        });
        if (!control) return std::string();
        return Quoted(name) + " holds a control character (a line break, a tab or the like), " +
               "which a name here may not hold";
      },
      "");
}

}  // namespace

// Binds each option to a field of one WriteOptions, which the parser fills before the returned
// function runs. Nothing is read or written here but the declarations; the work starts when the
// caller invokes that function.
Command AddWriteCommand(CLI::App& app) {
  // Shared because the parser keeps references to its fields after this function returns. The copy
  // of the pointer in the returned lambda keeps the object alive until the run.
  auto write = std::make_shared<WriteOptions>();
  CLI::App* command = app.add_subcommand("write", "Write one batch file from a payments CSV.");
  command->footer(std::string(kColumnsHelp) + "\n\n" + kExample);
  command->add_option("PAYMENTS.csv", write->payments_path, "The payments, one row each")
      ->required();
  // The field is a std::optional like those of the other header options, but required() makes the
  // parser refuse a command line without it, so a run started from here has a value.
  command
      ->add_option("--from-account", write->from_account,
                   "The account the payments come from; its bank decides the layout")
      ->required();
  command
      ->add_option("--file", write->file,
                   "File name; its extension is set to the layout's (no control characters)")
      ->required()
      ->check(NoControlCharacters());
  // The check runs only on a name that was given; left out, the field stays empty, which stands
  // for the current folder.
  command
      ->add_option("--folder", write->folder,
                   "Folder of the file (made when missing; default: the current folder)")
      ->check(NoControlCharacters());
  // From here to --due-date the fields are std::optional: an option left out stays without a
  // value, which is different from one given as an empty text, and leaves the library's default in
  // place.
  command->add_option("--name", write->name, "Originator's name");
  command->add_option("--particulars", write->particulars, "Originator's particulars");
  command->add_option("--code", write->code, "Originator's code");
  command->add_option("--reference", write->reference, "Originator's reference");
  command->add_option("--description", write->description,
                      "Batch description (default: Direct Credits)");
  command->add_option("--customer-number", write->customer_number, "Customer number at the bank");
  command->add_option("--transaction-code", write->transaction_code, kTransactionCodeHelp);
  // Both dates are kept as text here; their form is not checked while the command line is parsed.
  command->add_option("--process-date", write->process_date,
                      "YYYYMMDD or YYYY-MM-DD (default: today)");
  command->add_option("--due-date", write->due_date,
                      "YYYYMMDD or YYYY-MM-DD (default: the process date)");
  command->add_flag("--alternative-layout", write->alternative_layout,
                    "Use the bank's alternative layout (vekbatch banks lists them); refused for "
                    "a bank without one");
  // The pointer is kept so that --replace and --split below can name this option as one they
  // exclude.
  CLI::Option* append = command->add_flag(
      "--append", write->append,
      "Continue an existing batch file of this layout, which must be there at the "
      "name the layout gives --file");
  command
      ->add_flag("--replace", write->replace,
                 "Replace an existing file of the same name (without it, an existing file is "
                 "refused)")
      ->excludes(append);
  // Excludes --append but not --replace, so a split batch may replace files that exist already.
  command
      ->add_flag("--split", write->split,
                 "Write a batch past its layout's count or total limit as several files "
                 "(pay-1.txt, pay-2.txt, ...), each within the limits: all of them or none")
      ->excludes(append);
  // Besides leaving the targets alone, this raises the limit passed to BatchWarnings from 10 to
  // 1000.
  command->add_flag("--dry-run", write->dry_run,
                    "Check everything, print the summary and the warnings (up to 1,000), but "
                    "write nothing: the batch is staged and read back, then removed");
  // Drops the line on skipped empty rows and the warnings, but refusals are still printed.
  command->add_flag("--quiet", write->quiet, "Print nothing on success");
  command->add_option("--delimiter", write->delimiter,
                      "What separates the CSV's fields: \",\" (default), \";\" or tab");
  // expected(1) makes each --column take a single value; a vector option would otherwise go on to
  // take the arguments after it, the payments file among them. TakeAll keeps the values of every
  // repeat, so "--column account=A --column amount=B payments.csv" gives two entries and leaves
  // payments.csv as the positional argument.
  command
      ->add_option("--column", write->column_names,
                   "COLUMN=HEADER: the CSV's column HEADER is our COLUMN, e.g. "
                   "account=\"Bank Account\" (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // Takes one value per use for the same reason as --column.
  command
      ->add_option("--ignore-column", write->ignored_columns,
                   "A column of the CSV to leave out, which is refused otherwise (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command->add_flag("--ignore-other-columns", write->ignore_other_columns,
                    "Leave out every column of the CSV that is not one of ours nor named by "
                    "--column");
  command->add_flag("--amounts-in-cents", write->amounts_in_cents,
                    "Read an amount written as a whole number (184520) as cents; without it a "
                    "whole number is refused, as it could be dollars");
  // Applies to the text options as well as to the payments: AsWritten converts the name,
  // particulars, code, reference, description and customer number before the header is set.
  command->add_flag("--plain-letters", write->plain_letters,
                    "Write letters with marks as their plain letters (a vowel with a macron as "
                    "its plain vowel) in every text, for a bank that reads ASCII only");
  command->add_flag("--json", write->json,
                    "Print one JSON document instead of the summary: every file written, every "
                    "refusal, the warnings and the exit status (the messages stay on the "
                    "standard error)");
  // The lambda holds the shared options by value, and its result, 0 or 1 from RunWrite, is the
  // command's status.
  return {command, [write] { return RunWrite(*write, std::cout, std::cerr); }};
}

}  // namespace vekbatch
