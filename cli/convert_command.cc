/*
 * Turns a batch file into the input that write takes. ConvertBatchFile has the library read the
 * file, copies the batch values into WriteOptions and streams the payments as CSV rows; RunConvert
 * puts those rows in a temporary file, adds the caller's account, file name and flags, and hands
 * everything to RunWrite. The property calls answer for the file read last, so VekReadFile must
 * come before them, with no other read in between.
 */
#include "convert_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "cli_text.h"
#include "command.h"
#include "payment_setting.h"
#include "target_file_system.h"
#include "temporary_file.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

// Quotes the field whatever it holds, because CsvParser drops blanks around an unquoted field and
// would split it at a comma. A quote inside is written twice: Smith "J" becomes "Smith ""J""".
std::string CsvText(const std::string& text) {
  std::string field = "\"";
  for (char c : text) {
    field += c;
    if (c == '"') field += '"';
  }
  return field + "\"";
}

// The batch value of property `property` the file read last holds: in its
// header, or (bank 38) the first payment's own copy.
std::optional<std::string> Held(int16_t property, int32_t count) {
  std::string held = VekGetReadProperty(0, property);
  const int16_t copy = PaymentCopyOf(property);
  // The header's value wins. A copy number of 0 means that the property has no counterpart in a
  // payment, and the count keeps an empty batch from being asked for its first payment.
  if (held.empty() && copy != 0 && count > 0) held = VekGetReadProperty(1, copy);
  // An empty value leaves the option unset instead of setting it to an empty text.
  if (held.empty()) return std::nullopt;
  return held;
}

// Writes the whole conversion into an unnamed temporary file, which goes
// when it is closed; null after printing why it cannot be made.
std::FILE* PaymentsFile(const std::string& text, const std::string& path, std::ostream& err) {
  std::FILE* file = TemporaryFile();
  // The flush pushes buffered bytes out now, so that a full disk is reported here and not met
  // later as missing payments.
  if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
      std::fflush(file) != 0) {
    err << path << ": its payments cannot be copied to a temporary file\n";
    if (file != nullptr) std::fclose(file);
    return nullptr;
  }
  // CsvReader::Adopt expects a file at its start, and C requires a repositioning or a flush
  // between writing a stream and reading it.
  std::rewind(file);
  return file;
}

}  // namespace

BatchConversion ConvertBatchFile(const std::string& path, std::ostream& payments) {
  BatchConversion conversion;
  const int16_t status = VekReadFile(path.c_str());
  // Returns before the heading row is written, so a refused file leaves the stream untouched.
  if (status != VEK_OK) {
    conversion.problem = VekGetReadProperty(0, VEK_PROP_PROBLEM);
    return conversion;
  }
  const int32_t count = VekGetReadCount();
  conversion.payments = count;
  WriteOptions& options = conversion.options;
  options.process_date = Held(VEK_PROP_PROCESS_DATE, count);
  options.due_date = Held(VEK_PROP_DUE_DATE, count);
  options.name = Held(VEK_PROP_ORIGINATOR_NAME, count);
  options.particulars = Held(VEK_PROP_ORIGINATOR_PARTICULARS, count);
  options.code = Held(VEK_PROP_ORIGINATOR_CODE, count);
  options.reference = Held(VEK_PROP_ORIGINATOR_REFERENCE, count);
  options.description = Held(VEK_PROP_BATCH_DESCRIPTION, count);
  options.customer_number = Held(VEK_PROP_CUSTOMER_NUMBER, count);
  options.transaction_code = Held(VEK_PROP_TRANSACTION_CODE, count);
  // The names must stay in the order of the values written in the loop below, and "line" must
  // match the line_column that RunConvert sets.
  payments << "line,account,amount,name,particulars,code,reference\n";
  // Payments count from 1; number 0 asks for the batch's own properties.
  for (int32_t n = 1; n <= count; ++n) {
    // Bank 38 holds the payee's name as the payment's own text (property 25).
    std::string name = VekGetReadProperty(n, VEK_PROP_OTHER_PARTY_NAME);
    if (name.empty()) name = VekGetReadProperty(n, VEK_PROP_DETAIL_OTHER_PARTY_NAME);
    payments << VekGetReadProperty(n, VEK_PROP_LINE) << ','
             << VekGetReadProperty(n, VEK_PROP_OTHER_PARTY_ACCOUNT) << ','
             << VekGetReadProperty(n, VEK_PROP_AMOUNT) << ',' << CsvText(name) << ','
             << CsvText(VekGetReadProperty(n, VEK_PROP_OTHER_PARTY_PARTICULARS)) << ','
             << CsvText(VekGetReadProperty(n, VEK_PROP_OTHER_PARTY_CODE)) << ','
             << CsvText(VekGetReadProperty(n, VEK_PROP_OTHER_PARTY_REFERENCE)) << '\n';
  }
  // Rows are already on the stream at this point, so a caller has to look at the problem before
  // using them, as RunConvert does.
  if (std::string(VekGetReadProperty(0, VEK_PROP_PROBLEM)) != "")
    conversion.problem = VekGetReadProperty(0, VEK_PROP_PROBLEM);  // changed while read
  return conversion;
}

int RunConvert(const ConvertOptions& given, std::ostream& out, std::ostream& err) {
  std::ostringstream payments;
  BatchConversion conversion = ConvertBatchFile(given.path, payments);
  if (!conversion.problem.empty()) {
    err << given.path << ": " << conversion.problem
        << ": only a complete, consistent batch is converted\n";
    return 1;
  }
  WriteOptions& options = conversion.options;
  options.payments_path = given.path;
  // These two let write name a refused payment by its line in the batch file, not by its row in
  // the temporary CSV, which the user never sees.
  options.line_column = "line";
  options.values_of_file = given.path;
  // RunConvert does not close this file: it goes to RunWrite with the options.
  options.payments_file = PaymentsFile(payments.str(), given.path, err);
  if (options.payments_file == nullptr) return 1;
  options.from_account = given.from_account;
  options.alternative_layout = given.alternative_layout;
  // The stem drops the folder and the last extension only: in/june.v2.afi gives june.v2, and the
  // new layout's extension is set later.
  options.file = given.file.empty() ? TextOfPath(PathOfText(given.path).stem()) : given.file;
  options.folder = given.folder;
  options.json = given.json;
  options.quiet = given.quiet;
  return RunWrite(options, out, err);
}

Command AddConvertCommand(CLI::App& app) {
  // CLI11 keeps references to these fields and fills them when it parses, after this function has
  // returned. The copy of the pointer in the returned lambda is then the one that keeps them
  // alive, so the Command must outlast the parsing.
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* command = app.add_subcommand(
      "convert", "Write a batch file's batch and payments in another bank's layout.");
  command->footer(
      "The batch values (dates, transaction code, customer number, the originator's texts)\n"
      "and every payment of FILE, which must be a complete, consistent batch, are written\n"
      "in the layout of the account's bank, checked and read back as write does; write's\n"
      "warnings name what the new layout cuts or cannot hold. Refusals name each payment\n"
      "by its line in FILE.\n"
      "Example:\n"
      "  vekbatch convert suppliers.afi --from-account 12-3140-0123452-00 --folder out\n"
      "writes out/suppliers.csv in the layout of bank 12.");
  command->add_option("FILE", options->path, "The batch file to convert")->required();
  command
      ->add_option("--from-account", options->from_account,
                   "The account the payments come from; its bank decides the new layout")
      ->required();
  command->add_flag("--alternative-layout", options->alternative_layout,
                    "Use the bank's alternative layout");
  command->add_option("--file", options->file,
                      "File name (default: FILE's name); its extension is set to the layout's");
  command->add_option("--folder", options->folder,
                      "Folder of the file (made when missing; default: the current folder)");
  command->add_flag("--json", options->json,
                    "Print one JSON document instead of the summary, as write --json does");
  command->add_flag("--quiet", options->quiet, "Print nothing on success");
  return {command, [options] { return RunConvert(*options, std::cout, std::cerr); }};
}

}  // namespace vekbatch
