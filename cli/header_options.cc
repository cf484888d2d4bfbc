#include "header_options.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "batch_summary.h"
#include "cli_text.h"
#include "layout_facts.h"
#include "payment_setting.h"
#include "read_back_check.h"
#include "status_text.h"
#include "target_file_system.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

namespace fs = std::filesystem;

// "YYYY-MM-DD" from "YYYYMMDD".
std::string ShownDate(const std::string& yyyymmdd) {
  if (yyyymmdd.size() != 8) return yyyymmdd;
  return yyyymmdd.substr(0, 4) + "-" + yyyymmdd.substr(4, 2) + "-" + yyyymmdd.substr(6, 2);
}

// Why the library refused a date (status 14): no calendar day, or a day
// before the one it must not precede.
std::string DateRefusal(int16_t property, const std::string& yyyymmdd) {
  if (!IsCalendarDate(yyyymmdd)) return "not a day of the calendar";
  if (property == VEK_PROP_DUE_DATE)
    return "before the process date, " + ShownDate(VekGetProperty(VEK_PROP_PROCESS_DATE)) +
           ": the payments cannot be due before the bank processes them";
  return "before today: the bank cannot process a batch in the past";
}

// --alternative-layout where it changes nothing is refused: the library's
// table says the bank (for this branch, or file name) writes one layout.
void CheckAlternativeLayout(Report* report) {
  const LayoutFacts* layout = FindLayout(VekGetProperty(VEK_PROP_LAYOUT));
  const std::string bank = std::string(VekGetProperty(VEK_PROP_ORIGINATOR_ACCOUNT)).substr(0, 2);
  if (layout == nullptr || !SwitchChangesNothing(*layout, bank)) return;
  std::string banks;
  const std::vector<std::string> with_alternative = BanksWithAlternative();
  for (size_t i = 0; i < with_alternative.size(); ++i)
    banks += (i == 0                             ? ""
              : i + 1 == with_alternative.size() ? " and "
                                                 : ", ") +
             with_alternative[i];
  report->Flag("--alternative-layout",
               "bank " + bank + " has no alternative layout" +
                   (layout->condition.empty() ? "" : " for " + layout->condition) +
                   ": it writes layout " + layout->name + " either way (banks " + banks +
                   " have one)");
}

// --append continues only a file that is there at the name the layout
// gives: a mistyped name, or an extension of another layout, would
// otherwise begin a new file beside the one meant.
std::string CheckAppendTarget(const WriteOptions& options, Report* report) {
  const std::string file_name = VekGetProperty(VEK_PROP_FILE_NAME);
  if (file_name.empty() || file_name.find_first_of("/\\") != std::string::npos) return "";
  const std::string layout = VekGetProperty(VEK_PROP_LAYOUT);
  if (options.file.find('.') != std::string::npos && Lower(options.file) != Lower(file_name)) {
    report->Option("--file", options.file,
                   "layout " + layout + " writes the file as " + Quoted(file_name) +
                       ", so --append would not continue " + Quoted(options.file) +
                       ": give the name of the file this layout writes, or leave out --append "
                       "to begin a new one");
    return "";
  }
  std::string folder = options.folder;
#ifndef _WIN32
  std::replace(folder.begin(), folder.end(), '\\', '/');
#endif
  const fs::path path =
      folder.empty() ? PathOfText(file_name) : PathOfText(folder) / PathOfText(file_name);
  std::error_code error;
  if (fs::exists(fs::symlink_status(path, error))) return TextOfPath(path);
  const std::string shown = TextOfPath(path);
  report->Option("--file", options.file,
                 "with --append, " + shown +
                     " must be a batch file to continue, and there is none: check the name, or "
                     "leave out --append to begin a new one");
  return "";
}

// The header option of a batch value, and whether it is a text the layout
// may hold cut, filled or in capitals.
struct HeaderOption {
  int16_t property;
  const char* option;
  std::optional<std::string> WriteOptions::*value;
  bool text;
};
constexpr HeaderOption kHeaderOptions[] = {
    {VEK_PROP_PROCESS_DATE, "--process-date", &WriteOptions::process_date, false},
    {VEK_PROP_DUE_DATE, "--due-date", &WriteOptions::due_date, false},
    {VEK_PROP_ORIGINATOR_NAME, "--name", &WriteOptions::name, true},
    {VEK_PROP_ORIGINATOR_PARTICULARS, "--particulars", &WriteOptions::particulars, true},
    {VEK_PROP_ORIGINATOR_CODE, "--code", &WriteOptions::code, true},
    {VEK_PROP_ORIGINATOR_REFERENCE, "--reference", &WriteOptions::reference, true},
    {VEK_PROP_BATCH_DESCRIPTION, "--description", &WriteOptions::description, true},
    {VEK_PROP_CUSTOMER_NUMBER, "--customer-number", &WriteOptions::customer_number, true},
    {VEK_PROP_TRANSACTION_CODE, "--transaction-code", &WriteOptions::transaction_code, false},
};

// True when an option's value agrees with what the file holds for it: the
// same day, the same two-digit code, or a text the file holds (cut to the
// layout's width, in its case, a space for a character it cannot hold).
bool AgreesWithFile(const HeaderOption& header, const std::string& given, const std::string& held) {
  if (header.property == VEK_PROP_PROCESS_DATE || header.property == VEK_PROP_DUE_DATE)
    return NormaliseDate(given) == held;
  if (header.property == VEK_PROP_TRANSACTION_CODE)
    return TwoDigitCode(given) == TwoDigitCode(held);
  const HeldText compared = CompareText(held, given);
  return !compared.differs && !compared.absent;
}

// The batch values the file being continued (the one at `path`) holds in
// its header: an option that contradicts one is refused before anything is
// written; one left out takes it.
// Returns the file's due date, "" when it holds none, or "-" when it
// cannot be read (the writing refuses it, saying why).
std::string TakeValuesOfFile(const WriteOptions& options, const std::string& path, Report* report) {
  const FileRead file = ReadBack(path);
  if (!file.problem.empty()) return "-";
  std::string due_date;
  for (const HeaderOption& header : kHeaderOptions) {
    // Bank 38 holds the batch's texts and code in each payment: the first
    // payment's are the file's.
    std::string held = VekGetReadProperty(0, header.property);
    const int16_t copy = PaymentCopyOf(header.property);
    if (held.empty() && copy != 0 && file.count > 0) held = VekGetReadProperty(1, copy);
    if (held.empty()) continue;
    if (header.property == VEK_PROP_DUE_DATE) due_date = held;
    const std::optional<std::string>& given = options.*header.value;
    if (given && !AgreesWithFile(header, *given, held)) {
      report->Option(header.option, *given,
                     "the file continued, " + path + ", holds " +
                         Quoted(header.text ? held : ShownDate(held)) + ": leave " + header.option +
                         " out to continue with the file's, or write a new file");
    } else if (!given) {
      // A layout that writes the dates in each payment needs the file's; a
      // date the library refuses (one in the past) leaves its default, and
      // the header the file has keeps its own.
      const std::string value =
          header.property == VEK_PROP_TRANSACTION_CODE ? TwoDigitCode(held) : held;
      VekSetProperty(header.property, value.c_str());
    }
  }
  return due_date;
}

}  // namespace

// Sets the batch's header properties; every refusal goes to the report. The
// order matters: the layout switches and the originating account before the
// file name, whose extension they decide, and the customer number after it,
// since for one layout it renames the file.
void SetHeader(const WriteOptions& options, Report* report, std::string* due_date) {
  VekResetAllProperties();
  if (options.alternative_layout) VekSetProperty(VEK_PROP_BANK_OWN_LAYOUT, "F");
  if (options.append) VekSetProperty(VEK_PROP_CREATE_NEW_FILE, "F");

  const std::string& account = options.from_account.value_or("");
  const std::string account_text = AccountText(account);
  bool account_ok = false;
  int16_t status = VekSetProperty(VEK_PROP_ORIGINATOR_ACCOUNT, account_text.c_str());
  if (status != VEK_OK) {
    report->Option(
        "--from-account", account,
        AccountStatusText(status, account_text, PropertySet(VEK_PROP_ORIGINATOR_ACCOUNT)));
  } else if (*VekGetProperty(VEK_PROP_ORIGINATOR_ACCOUNT) == '\0') {
    report->Option("--from-account", account,
                   StatusText(VEK_NO_ORIGINATOR_ACCOUNT, {StatusSource::kAddHeader, 0, false}));
  } else {
    account_ok = true;
  }

  if (options.file.find_first_of("/\\") != std::string::npos) {
    report->Option("--file", options.file, "a file name only: give its folder with --folder");
  } else {
    status = VekSetProperty(VEK_PROP_FILE_NAME, options.file.c_str());
    // Without a valid account no extension can be chosen; the account's own
    // refusal says why.
    if (status != VEK_OK && (account_ok || status != VEK_NO_EXTENSION))
      report->Option("--file", options.file, StatusText(status, PropertySet(VEK_PROP_FILE_NAME)));
  }

  struct Setting {
    int16_t property;
    const char* option;
    const std::optional<std::string>& value;
  };
  const Setting settings[] = {
      {VEK_PROP_PROCESS_DATE, "--process-date", options.process_date},
      {VEK_PROP_DUE_DATE, "--due-date", options.due_date},
      {VEK_PROP_ORIGINATOR_NAME, "--name", options.name},
      {VEK_PROP_ORIGINATOR_PARTICULARS, "--particulars", options.particulars},
      {VEK_PROP_ORIGINATOR_CODE, "--code", options.code},
      {VEK_PROP_ORIGINATOR_REFERENCE, "--reference", options.reference},
      {VEK_PROP_BATCH_DESCRIPTION, "--description", options.description},
      {VEK_PROP_CUSTOMER_NUMBER, "--customer-number", options.customer_number},
      {VEK_PROP_TRANSACTION_CODE, "--transaction-code", options.transaction_code},
  };
  for (const Setting& setting : settings) {
    if (!setting.value) continue;
    std::string value = *setting.value;
    if (setting.property == VEK_PROP_PROCESS_DATE || setting.property == VEK_PROP_DUE_DATE) {
      value = NormaliseDate(value);
      if (value.empty()) {
        report->Option(setting.option, *setting.value, "write the date as YYYYMMDD or YYYY-MM-DD");
        continue;
      }
    }
    status = VekSetProperty(setting.property, value.c_str());
    if (status == VEK_BAD_DATE)
      report->Option(setting.option, *setting.value, DateRefusal(setting.property, value));
    else if (status != VEK_OK)
      report->Option(setting.option, *setting.value,
                     StatusText(status, PropertySet(setting.property)));
  }
  if (options.alternative_layout && account_ok) CheckAlternativeLayout(report);
  // Bank 02's fixed-width layout names the file from the customer number.
  const std::string file_name = VekGetProperty(VEK_PROP_FILE_NAME);
  if (options.customer_number && file_name.find_first_of("/\\") != std::string::npos)
    report->Option("--customer-number", *options.customer_number,
                   "this layout names the file " + Quoted(file_name) +
                       " from the customer number, and a file name cannot hold / or \\");
  if (due_date != nullptr) *due_date = VekGetProperty(VEK_PROP_DUE_DATE);
  if (!options.append || !account_ok) return;
  const std::string continued = CheckAppendTarget(options, report);
  if (continued.empty()) return;
  const std::string file_due_date = TakeValuesOfFile(options, continued, report);
  // A file that holds no due date was given none: no warning looks at one.
  if (due_date != nullptr && !file_due_date.empty() && file_due_date != "-")
    *due_date = file_due_date;
  else if (due_date != nullptr && file_due_date.empty() && !options.due_date)
    *due_date = "";
}

}  // namespace vekbatch
