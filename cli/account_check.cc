/*
 * Checks account numbers, given as arguments or found in one CSV column, by setting each as a
 * property of the library and reading back what the library made of it. AddCheckAccountCommand
 * binds the options and returns the action that calls RunCheckAccount. That sends the arguments
 * first and then the CSV's values through CheckOne, which prints the result and counts it in one
 * shared Tally. Each number overwrites the same library property, so setting it and reading it
 * back must stay together. A CSV that cannot be used ends the run with 1 and no closing count.
 */
#include "account_check.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <memory>
#include <utility>

#include "cli_text.h"
#include "command.h"
#include "csv_table.h"
#include "status_text.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

// The numbers checked so far, and the refused ones by reason in the order
// the reasons first came.
class Tally {
 public:
  void Valid() { ++valid_; }
  void Refused(const std::string& reason) {
    // The reason's first clause names it: "the account number is too short".
    const std::string name = reason.substr(0, reason.find(':'));
    // A linear search keeps the reasons in the order they first came, which a sorted map would
    // lose.
    for (auto& counted : refused_) {
      if (counted.first == name) {
        ++counted.second;
        return;
      }
    }
    refused_.emplace_back(name, 1);
  }
  bool all_valid() const { return refused_.empty(); }
  // With one number accepted and two too short, the line reads "3 checked: 1 valid, 2 refused (2
  // the account number is too short)". The first reason opens the bracket, so it is closed only
  // when there is a reason.
  void Print(std::ostream& out) const {
    int refused = 0;
    for (const auto& counted : refused_) refused += counted.second;
    out << valid_ + refused << " checked: " << valid_ << " valid, " << refused << " refused";
    for (size_t i = 0; i < refused_.size(); ++i)
      out << (i == 0 ? " (" : "; ") << refused_[i].second << ' ' << refused_[i].first;
    out << (refused_.empty() ? "\n" : ")\n");
  }

 private:
  int valid_ = 0;
  std::vector<std::pair<std::string, int>> refused_;
};

// Checks through property 20, the other party's account, which validates
// exactly as the originating account does but touches no file naming.
// `shown` is how the line names the number.
void CheckOne(const std::string& shown, const std::string& number, bool refused_only, Tally* tally,
              std::ostream& out) {
  const std::string text = AccountText(number);
  const int16_t status = VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, text.c_str());
  // VEK_OK with nothing read back still counts as refused below: acceptance alone does not show
  // that there was a number.
  const std::string normalised = VekGetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT);
  std::string reason;
  if (status != VEK_OK)
    reason = AccountStatusText(status, text,
                               {StatusSource::kSetProperty, VEK_PROP_OTHER_PARTY_ACCOUNT, false});
  else if (normalised.empty())
    reason = "no account number";
  if (reason.empty()) {
    tally->Valid();
    if (!refused_only) out << shown << ": " << normalised << '\n';
    return;
  }
  tally->Refused(reason);
  out << shown << ": refused: " << reason << '\n';
}

// Checks the named column of every row of the CSV; false when the file
// cannot be used at all (printed on err).
bool CheckCsv(const CheckAccountOptions& options, Tally* tally, std::ostream& out,
              std::ostream& err) {
  CsvReader reader;
  CsvError error;
  CsvRecord header;
  if (!reader.Open(options.csv_path, &error) || !reader.Next(&header, &error)) {
    // Both calls also return false without an error message when the input simply ends, so an
    // empty message here means that there was no first record.
    if (error.message.empty())
      err << options.csv_path << ": holds no header row\n";
    else
      PrintCsvError(err, options.csv_path, error);
    return false;
  }
  // The column's position in the header, found without regard to case, serves for every later row.
  // When two columns have the same name, the first is used.
  size_t index = 0;
  while (index < header.fields.size() && Lower(header.fields[index]) != Lower(options.column))
    ++index;
  if (index == header.fields.size()) {
    err << options.csv_path << ':' << header.line << ": the header row names no column "
        << Quoted(options.column) << '\n';
    return false;
  }
  CsvRecord record;
  // The loop ends at the end of the input or at an error; the message tested after it tells them
  // apart. Rows before an error have been printed by then.
  while (reader.Next(&record, &error)) {
    bool blank = true;
    for (const std::string& field : record.fields)
      if (!IsBlank(field)) blank = false;
    // A row whose fields are all blank is skipped and not counted, while a blank account in a row
    // with other data is still checked.
    if (blank) continue;
    const std::string prefix = options.csv_path + ":" + std::to_string(record.line) + ": ";
    // A row too short to reach the column counts as a refusal, so it makes the exit code 1, and
    // reading goes on with the next row.
    if (index >= record.fields.size()) {
      const std::string reason = "the row has no field for column " + Quoted(options.column);
      tally->Refused(reason);
      out << prefix << "refused: " << reason << '\n';
      continue;
    }
    CheckOne(prefix + Quoted(record.fields[index]), record.fields[index], options.refused_only,
             tally, out);
  }
  if (!error.message.empty()) {
    PrintCsvError(err, options.csv_path, error);
    return false;
  }
  return true;
}

}  // namespace

// With neither numbers nor a CSV path this prints zero counts and returns 0; the command's action
// turns that case away before calling.
int RunCheckAccount(const CheckAccountOptions& options, std::ostream& out, std::ostream& err) {
  // Clears what earlier use of the library may have left set, once before the first check.
  VekResetAllProperties();
  Tally tally;
  for (const std::string& number : options.numbers)
    CheckOne(number, number, options.refused_only, &tally, out);
  if (!options.csv_path.empty() && !CheckCsv(options, &tally, out, err)) return 1;
  tally.Print(out);
  return tally.all_valid() ? 0 : 1;
}

Command AddCheckAccountCommand(CLI::App& app) {
  // The parser writes into these options after this function has returned, so they live on the
  // heap and the returned action shares ownership of them.
  auto options = std::make_shared<CheckAccountOptions>();
  CLI::App* command = app.add_subcommand(
      "check-account", "Check account numbers: print each one's 16 digits or why it is refused.");
  command->footer(
      "Example:\n"
      "  vekbatch check-account 12-3140-0123452-00 12-3140-0123456-00\n"
      "  vekbatch check-account --csv payments.csv --column account\n"
      "A closing line counts the numbers checked, valid and refused (by reason).\n"
      "Exits 1 when any number is refused.");
  command->add_option("NUMBER", options->numbers, "Account numbers to check");
  CLI::Option* csv =
      command->add_option("--csv", options->csv_path,
                          "Also check a column of this CSV file (\"-\": the standard input)");
  command->add_option("--column", options->column, "The CSV's column to check (default: account)")
      ->needs(csv);
  command->add_flag("--refused-only", options->refused_only, "Print only the refused numbers");
  return {command, [options] {
            if (options->numbers.empty() && options->csv_path.empty()) {
              std::cerr << "check-account: give account numbers or --csv FILE\n"
                        << "Run with --help for more information.\n";
              return kUsageError;
            }
            return RunCheckAccount(*options, std::cout, std::cerr);
          }};
}

}  // namespace vekbatch
