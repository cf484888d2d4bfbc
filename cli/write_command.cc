#include "write_command.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "batch_summary.h"
#include "batch_target.h"
#include "batch_warnings.h"
#include "cli_text.h"
#include "csv_table.h"
#include "layout_facts.h"
#include "payment_rows.h"
#include "read_back_check.h"
#include "status_text.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

namespace fs = std::filesystem;

StatusOrigin PropertySet(int16_t property) { return {StatusSource::kSetProperty, property, false}; }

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

// Sets the batch's header properties; every refusal goes to the report. The
// order matters: the layout switches and the originating account before the
// file name, whose extension they decide, and the customer number after it,
// since for one layout it renames the file.
void SetHeader(const WriteOptions& options, Report* report) {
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
}

// The transaction code as the layouts write it: two digits, whatever leading
// zeros it was given with ("" counts as "00").
std::string TwoDigitCode(const std::string& accepted) {
  std::string code = accepted.substr(std::min(accepted.find_first_not_of('0'), accepted.size()));
  if (code.size() < 2) code.insert(0, 2 - code.size(), '0');
  return code;
}

// Some layouts write a payment's own copies of the batch's name, code,
// reference and transaction code and of the payee's name (properties 21-23,
// 29 and 25) instead of the batch's: every payment gets them, so that each
// layout writes what the options and the payments file give.
void SetPaymentCopies(const Payment& payment) {
  struct Copy {
    int16_t property;
    int16_t from;
  };
  constexpr Copy kCopies[] = {
      {VEK_PROP_DETAIL_ORIGINATOR_NAME, VEK_PROP_ORIGINATOR_NAME},
      {VEK_PROP_DETAIL_ORIGINATOR_CODE, VEK_PROP_ORIGINATOR_CODE},
      {VEK_PROP_DETAIL_ORIGINATOR_REFERENCE, VEK_PROP_ORIGINATOR_REFERENCE},
  };
  for (const Copy& copy : kCopies) {
    const std::string value = VekGetProperty(copy.from);
    VekSetProperty(copy.property, value.c_str());
  }
  const std::string code = TwoDigitCode(VekGetProperty(VEK_PROP_TRANSACTION_CODE));
  VekSetProperty(VEK_PROP_DETAIL_TRANSACTION_CODE, code.c_str());
  VekSetProperty(VEK_PROP_DETAIL_OTHER_PARTY_NAME, payment.values[kName].c_str());
}

// What a payment sets: in the check pass only the columns the library checks
// (account and amount; the texts are never refused); in the write pass every
// column, and the payment's own copies where the layout writes them.
struct PaymentSetting {
  bool writing = false;
  bool copies = false;
};

// True when the layout (or, unknown, any layout) writes a payment's own copy
// of the batch's or payee's texts (properties 21-29).
bool WritesPaymentCopies(const LayoutFacts* layout) {
  if (layout == nullptr) return true;
  return std::any_of(layout->texts.begin(), layout->texts.end(), [](int property) {
    return property >= VEK_PROP_DETAIL_ORIGINATOR_NAME &&
           property <= VEK_PROP_DETAIL_TRANSACTION_CODE;
  });
}

// Sets one payment's detail properties; returns false after reporting every
// refusal. The checks VekAddDetail makes before writing (an amount, a valid
// account) are made here too, so that the check pass finds them.
bool SetPayment(const Payment& payment, const PaymentSetting& setting, Report* report) {
  VekResetDetailProperties();
  if (setting.copies) SetPaymentCopies(payment);
  bool ok = true;
  const size_t columns = setting.writing ? kColumns.size() : kAmount + 1;
  for (size_t column = 0; column < columns; ++column) {
    const std::string& value = payment.values[column];
    const int16_t property = kColumns[column].property;
    if (column == kAmount && IsBlank(value)) {
      report->Row(payment.line, kColumns[column].name, value,
                  StatusText(VEK_NO_AMOUNT, {StatusSource::kAddDetail, 0, false}));
      ok = false;
      continue;
    }
    std::string joined;  // an account with blanks between its parts, else unused
    if (column == kAccount && value.find_first_of(" \t") != std::string::npos)
      joined = AccountText(value);
    const std::string& given = joined.empty() ? value : joined;
    const int16_t status = VekSetProperty(property, given.c_str());
    if (status != VEK_OK) {
      report->Row(payment.line, kColumns[column].name, value,
                  AccountStatusText(status, given, PropertySet(property)));
      ok = false;
    } else if (column == kAccount && *VekGetProperty(property) == '\0') {
      report->Row(payment.line, kColumns[column].name, value,
                  StatusText(VEK_NO_OTHER_PARTY_ACCOUNT, {StatusSource::kAddDetail, 0, false}));
      ok = false;
    }
  }
  if (!ok) report->RowRefused();
  return ok;
}

// A payment larger than the layout writes is refused in the check pass
// already; returns whether it fits.
bool CheckAmountLimit(const Payment& payment, const LayoutFacts* layout, Report* report) {
  if (layout == nullptr || layout->max_amount.empty() ||
      CompareAmounts(payment.values[kAmount], layout->max_amount) <= 0)
    return true;
  report->Row(payment.line, kColumns[kAmount].name, payment.values[kAmount],
              "too large for layout " + layout->name + ", whose largest payment is " +
                  WithThousands(layout->max_amount));
  report->RowRefused();
  return false;
}

// The number of payments and their total against the most the layout writes
// in one file.
void CheckBatchLimits(int row_count, const BatchTally& tally, const LayoutFacts* layout,
                      Report* report) {
  if (layout == nullptr) return;
  if (!layout->max_payments.empty() && row_count > std::stoll(layout->max_payments))
    report->Batch("the batch holds " + WithThousands(std::to_string(row_count)) +
                  " payments, but layout " + layout->name + " holds at most " +
                  WithThousands(layout->max_payments) +
                  " payments in a file: write it as several files (--split)");
  if (!layout->max_total.empty() && CompareAmounts(tally.AmountTotal(), layout->max_total) > 0)
    report->Batch("the batch's total, " + WithThousands(tally.AmountTotal()) +
                  ", is more than layout " + layout->name + " writes in a file, " +
                  WithThousands(layout->max_total) + ": write it as several files (--split)");
}

// Where a batch past its layout's limits is cut into files: a payment starts
// the next file when the current one holds the layout's most payments, or
// when it would take the file's total past the layout's largest. The check
// pass and the write pass cut at the same payments.
class SplitPlan {
 public:
  explicit SplitPlan(const LayoutFacts* layout) : layout_(layout) {
    if (layout == nullptr) return;
    if (!layout->max_payments.empty()) max_payments_ = std::stoll(layout->max_payments);
    small_total_ = !layout->max_total.empty() && AmountCents(layout->max_total, &max_total_cents_);
  }

  bool StartsNewFile(const BatchTally& file, const std::string& amount) const {
    if (layout_ == nullptr || file.count() == 0) return false;
    if (max_payments_ > 0 && file.count() >= max_payments_) return true;
    if (layout_->max_total.empty()) return false;
    uint64_t total = 0;
    uint64_t cents = 0;
    if (small_total_ && file.SmallCents(&total) && AmountCents(amount, &cents))
      return total + cents > max_total_cents_;  // both below 10^18: no overflow
    return CompareAmounts(AddAmounts(file.AmountTotal(), amount), layout_->max_total) > 0;
  }

 private:
  const LayoutFacts* layout_;
  long long max_payments_ = 0;  // 0: no limit
  bool small_total_ = false;    // the largest total fits max_total_cents_
  uint64_t max_total_cents_ = 0;
};

// The name of the index'th file (from 1) of a batch written as several:
// "pay.txt" gives "pay-1.txt".
std::string PartName(const std::string& file_name, size_t index) {
  const size_t dot = std::min(file_name.rfind('.'), file_name.size());
  return file_name.substr(0, dot) + "-" + std::to_string(index) + file_name.substr(dot);
}

// What the trailer holds (properties 31-33) once every payment is written;
// "" for what the layout does not write.
struct TrailerFigures {
  std::string count;
  std::string total;
  std::string hash;
};

TrailerFigures ReadTrailerFigures() {
  return {VekGetProperty(VEK_PROP_TRAILER_COUNT), VekGetProperty(VEK_PROP_TRAILER_TOTAL),
          VekGetProperty(VEK_PROP_TRAILER_HASH)};
}

// One line on what was written, from the file read back (a complete batch
// whose trailer agrees with its payments): its layout, the payments of this
// run and, for a new file, its count, total and the hash total as written. A
// continued file's trailer, which follows, holds the figures of the whole
// file.
std::string Summary(const std::string& shown, const FileRead& read, const BatchTally& added,
                    bool continuing) {
  if (!continuing) {
    std::string summary = "Wrote " + shown + " (layout " + read.layout +
                          "): " + std::to_string(read.count) +
                          (read.count == 1 ? " payment" : " payments") + ", total " + read.total;
    if (!read.written_hash.empty()) summary += ", hash total " + read.written_hash;
    return summary;
  }
  std::string summary = "Added " + std::to_string(added.count()) +
                        (added.count() == 1 ? " payment" : " payments") + ", total " +
                        added.AmountTotal() + ", to " + shown + " (layout " + read.layout + ")";
  std::vector<std::string> whole;
  if (!read.written_count.empty()) whole.push_back("count " + read.written_count);
  if (!read.written_total.empty()) whole.push_back("total " + read.written_total);
  if (!read.written_hash.empty()) whole.push_back("hash total " + read.written_hash);
  for (size_t i = 0; i < whole.size(); ++i)
    summary += (i == 0 ? "; its trailer: " : ", ") + whole[i];
  return summary;
}

// Whether an account as the library reads it back (16 digits) has a suffix
// of 100 or more, which a layout whose field holds two suffix digits refuses
// with 22.
bool SuffixOver99(const std::string& account) { return account.size() == 16 && account[13] != '0'; }

// Why a layout refuses an account with 22 when its suffix is to blame.
const char* const kSuffixDoesNotFit =
    "its suffix, 100 or more, does not fit this layout, which holds only the last two suffix "
    "digits: the file would name another account";

// The option to blame for a header the library refused, and its value.
void ReportHeaderRefusal(int16_t status, const WriteOptions& options, bool continuing,
                         std::ostream& err) {
  const char* option = "--from-account";
  std::string value = options.from_account.value_or("");
  // Of the layouts that refuse a header with 22, these two write the
  // originating account with two suffix digits.
  const std::string layout = VekGetProperty(VEK_PROP_LAYOUT);
  if (status == VEK_VALUE_DOES_NOT_FIT && (layout == "02csv" || layout == "mt9") &&
      SuffixOver99(VekGetProperty(VEK_PROP_ORIGINATOR_ACCOUNT))) {
    err << "option " << option << ": " << Quoted(value) << ": " << kSuffixDoesNotFit << '\n';
    return;
  }
  if (status == VEK_BAD_TRANSACTION_CODE) {
    option = "--transaction-code";
    value = VekGetProperty(VEK_PROP_TRANSACTION_CODE);
  } else if (status == VEK_VALUE_DOES_NOT_FIT) {
    option = "--customer-number";
    value = options.customer_number.value_or("");
  } else if (status == VEK_CANNOT_CREATE_FILE || status == VEK_WRITE_FAILED) {
    option = "--file";
    value = options.file;
  }
  err << "option " << option << ": " << Quoted(value) << ": "
      << StatusText(status, {StatusSource::kAddHeader, 0, continuing}) << '\n';
}

// Why the library refused a payment with 22 (too large for the layout): the
// layout's limit it would pass, from the library's table and the file's
// figures so far, or, in a layout that writes the customer number in every
// payment, a continued file begun for another customer number.
void ReportTooLarge(const Payment& payment, const LayoutFacts* layout, const WriteOptions& options,
                    Report* report) {
  const TrailerFigures so_far = ReadTrailerFigures();
  const std::string& amount = payment.values[kAmount];
  if (layout != nullptr && !layout->max_payments.empty() && !so_far.count.empty() &&
      std::stoll(so_far.count) >= std::stoll(layout->max_payments)) {
    report->Line(payment.line, "the file holds " +
                                   WithThousands(std::to_string(std::stoll(so_far.count))) +
                                   " payments already, the most layout " + layout->name +
                                   " holds in a file: write the rest into a new file");
  } else if (layout != nullptr && !layout->max_amount.empty() &&
             CompareAmounts(amount, layout->max_amount) > 0) {
    report->Row(payment.line, kColumns[kAmount].name, amount,
                "too large for layout " + layout->name + ", whose largest payment is " +
                    WithThousands(layout->max_amount));
  } else if (layout != nullptr && !layout->max_total.empty() && !so_far.total.empty() &&
             CompareAmounts(AddAmounts(so_far.total, amount), layout->max_total) > 0) {
    report->Row(payment.line, kColumns[kAmount].name, amount,
                "would take the file's total past " + WithThousands(layout->max_total) +
                    ", the largest layout " + layout->name +
                    " writes: write the rest into a new file");
  } else if (layout != nullptr && options.append &&
             std::count(layout->texts.begin(), layout->texts.end(), VEK_PROP_CUSTOMER_NUMBER)) {
    report->Option("--customer-number", options.customer_number.value_or(""),
                   "the file was begun for another customer number: continue it with that "
                   "number, or write a new file");
  } else if (SuffixOver99(VekGetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT))) {
    report->Row(payment.line, kColumns[kAccount].name, payment.values[kAccount], kSuffixDoesNotFit);
  } else {
    report->Row(payment.line, kColumns[kAmount].name, amount,
                StatusText(VEK_VALUE_DOES_NOT_FIT, {StatusSource::kAddDetail, 0, false}));
  }
}

// Seam for tests: with VEKBATCH_TEST_SKIP_PAYMENT=N the file's Nth payment is
// not handed to the library, as a writer that lost it would, so that the
// check of the staged file can be seen to refuse the file.
bool SkipPaymentForTesting(std::size_t number) {
  const char* skip = std::getenv("VEKBATCH_TEST_SKIP_PAYMENT");
  return skip != nullptr && std::to_string(number) == skip;
}

// Writes one payment into the open file; false after reporting why the
// library refused it.
bool WritePayment(const Payment& payment, const PaymentSetting& setting, const LayoutFacts* layout,
                  const WriteOptions& options, BatchTally* meant, Report* report) {
  if (!SetPayment(payment, setting, report)) return false;  // the check pass passed it
  meant->Add(VekGetProperty(VEK_PROP_AMOUNT));  // what the file must hold once read back
  if (SkipPaymentForTesting(static_cast<std::size_t>(meant->count()))) return true;
  const int16_t status = VekAddDetail();
  const StatusOrigin origin{StatusSource::kAddDetail, 0, false};
  if (status == VEK_OK) return true;
  if (status == VEK_WRITE_FAILED) {
    report->Line(payment.line, StatusText(status, origin));
  } else if (status == VEK_BAD_TRANSACTION_CODE) {  // the code option against the file's header
    report->Option("--transaction-code", VekGetProperty(VEK_PROP_TRANSACTION_CODE),
                   StatusText(status, origin));
  } else if (status == VEK_VALUE_DOES_NOT_FIT) {
    ReportTooLarge(payment, layout, options, report);
  } else if (status == VEK_BAD_CHECK_DIGIT || status == VEK_NO_OTHER_PARTY_ACCOUNT) {
    report->Row(payment.line, kColumns[kAccount].name, payment.values[kAccount],
                StatusText(status, origin));
  } else {
    report->Row(payment.line, kColumns[kAmount].name, payment.values[kAmount],
                StatusText(status, origin));
  }
  return false;
}

// What the file must hold for a payment the check pass passed: its account
// and amount as the library takes them, its name as given.
IntendedPayment Meant(const Payment& payment) {
  VekResetDetailProperties();
  const std::string& account = payment.values[kAccount];
  VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, account.find_first_of(" \t") == std::string::npos
                                                   ? account.c_str()
                                                   : AccountText(account).c_str());
  VekSetProperty(VEK_PROP_AMOUNT, payment.values[kAmount].c_str());
  return {VekGetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT), Dollars(VekGetProperty(VEK_PROP_AMOUNT)),
          payment.values[kName], ""};
}

// The request for the batch file of that name.
TargetRequest RequestFor(const WriteOptions& options, const std::string& file_name) {
  TargetRequest request;
  request.folder = options.folder;
  request.file_option = options.file;
  request.file_name = file_name;
  request.payments_path = options.payments_path;
  request.append = options.append;
  request.replace = options.replace;
  return request;
}

// The payment's own copy of a batch property that some layouts write in
// each payment instead (properties 21-23 and 29), or 0.
int16_t PaymentCopyOf(int16_t property) {
  switch (property) {
    case VEK_PROP_ORIGINATOR_NAME:
      return VEK_PROP_DETAIL_ORIGINATOR_NAME;
    case VEK_PROP_ORIGINATOR_CODE:
      return VEK_PROP_DETAIL_ORIGINATOR_CODE;
    case VEK_PROP_ORIGINATOR_REFERENCE:
      return VEK_PROP_DETAIL_ORIGINATOR_REFERENCE;
    case VEK_PROP_TRANSACTION_CODE:
      return VEK_PROP_DETAIL_TRANSACTION_CODE;
    default:
      return 0;
  }
}

// True when a batch text of the file read last (properties 7-12) holds
// `given` within it, in any case: a layout that joins two texts in one field
// gives them back as one.
bool HeldInAnotherText(const std::string& given) {
  const auto capitals = [](std::string text) {
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
  };
  const std::string wanted = capitals(given);
  for (int16_t property = VEK_PROP_ORIGINATOR_NAME; property <= VEK_PROP_CUSTOMER_NUMBER;
       ++property)
    if (capitals(VekGetReadProperty(0, property)).find(wanted) != std::string::npos) return true;
  return false;
}

// Warns of each option given that the file read last holds nowhere (not in
// its batch values, nor in its first payment's own copy), and of each text
// option it holds cut or with a character written as a space.
void WarnOfHeldOptions(const WriteOptions& options, const FileRead& read, BatchWarnings* warnings) {
  struct Given {
    const char* option;
    const std::optional<std::string>& value;
    int16_t property;
    bool text;
  };
  const Given given[] = {
      {"--process-date", options.process_date, VEK_PROP_PROCESS_DATE, false},
      {"--due-date", options.due_date, VEK_PROP_DUE_DATE, false},
      {"--name", options.name, VEK_PROP_ORIGINATOR_NAME, true},
      {"--particulars", options.particulars, VEK_PROP_ORIGINATOR_PARTICULARS, true},
      {"--code", options.code, VEK_PROP_ORIGINATOR_CODE, true},
      {"--reference", options.reference, VEK_PROP_ORIGINATOR_REFERENCE, true},
      {"--description", options.description, VEK_PROP_BATCH_DESCRIPTION, true},
      {"--customer-number", options.customer_number, VEK_PROP_CUSTOMER_NUMBER, true},
      {"--transaction-code", options.transaction_code, VEK_PROP_TRANSACTION_CODE, false},
  };
  for (const Given& option : given) {
    if (!option.value || IsBlank(*option.value)) continue;
    std::string held = VekGetReadProperty(0, option.property);
    const int16_t copy = PaymentCopyOf(option.property);
    if (held.empty() && copy != 0 && read.count > 0) held = VekGetReadProperty(1, copy);
    const std::string what = std::string("option ") + option.option;
    if (held.empty() && option.text && HeldInAnotherText(*option.value))
      continue;  // a layout that writes it joined to another text
    if (held.empty())
      warnings->Unwritten(what, read.layout);
    else if (option.text)
      warnings->Held(what, *option.value, CompareText(held, *option.value));
  }
}

// Warns of each text of a payment that its payment `number` read back holds
// cut or with a character written as a space; notes which columns are given
// and which the file holds.
void WarnOfHeldTexts(const PaymentRows& rows, const Payment& payment, int32_t number,
                     const IntendedPayment& held, BatchWarnings* warnings,
                     std::array<bool, kColumns.size()>* given,
                     std::array<bool, kColumns.size()>* held_somewhere) {
  for (size_t column = kName; column < kColumns.size(); ++column) {
    const std::string& value = payment.values[column];
    if (!rows.HasColumn(column) || IsBlank(value)) continue;
    (*given)[column] = true;
    const std::string text =
        column == kName ? held.name : VekGetReadProperty(number, kColumns[column].property);
    if (text.empty()) continue;
    (*held_somewhere)[column] = true;
    warnings->Held(warnings->payments_path() + ":" + std::to_string(payment.line) + ": column " +
                       kColumns[column].name,
                   value, CompareText(text, value));
  }
}

// One file of the batch: where it goes, and what went into it.
struct BatchFile {
  BatchTarget target;
  BatchTally tally;
  BatchTally meant;  // the payments of this run the file must hold when read back
  std::string file_name;
  std::string staged_path;
  std::string transaction_code;  // two digits, as the payments must hold it
  // What a continued file held before, read whole: its payments come first.
  int32_t existing_count = 0;
  uint64_t existing_digest = 0;
  std::string existing_total = "0.00";
  FileRead read;  // the staged file read back, once checked
};

// The files of one batch, written each into its staging folder and moved
// into place together once every one is complete, so that a batch written
// as several files is written whole or not at all.
class BatchFiles {
 public:
  BatchFiles(const WriteOptions& options, std::ostream& err) : options_(options), err_(err) {}
  ~BatchFiles() { VekResetAllProperties(); }  // closes a file a refusal left open

  // Starts the next file, named `file_name`; false after reporting why not.
  bool Open(const std::string& file_name) {
    if (file_name != VekGetProperty(VEK_PROP_FILE_NAME))
      VekSetProperty(VEK_PROP_FILE_NAME, file_name.c_str());
    files_.push_back(std::make_unique<BatchFile>());
    BatchTarget& target = files_.back()->target;
    if (!target.Prepare(RequestFor(options_, file_name), err_)) return false;
    files_.back()->file_name = file_name;
    BatchFile& file = *files_.back();
    file.transaction_code = TwoDigitCode(VekGetProperty(VEK_PROP_TRANSACTION_CODE));
    file.staged_path = StagedPath();
    // The library's own continuation reads only the file's tail: the whole
    // file is read first, and continued only when it is a complete,
    // consistent batch of the layout these settings choose.
    if (target.continuing()) {
      const FileRead existing = ReadBack(StagedPath());
      if (!existing.problem.empty() || existing.layout != VekGetProperty(VEK_PROP_LAYOUT)) {
        err_ << "option --file: " << Quoted(options_.file) << ": "
             << StatusText(VEK_WRITE_FAILED, {StatusSource::kAddHeader, 0, true}) << '\n';
        return Refuse();
      }
      file.existing_count = existing.count;
      file.existing_digest = HeldDigest(1, existing.count);
      file.existing_total = existing.total;
    }
    VekSetProperty(VEK_PROP_OUTPUT_FOLDER, target.staging_folder().c_str());
    const int16_t status = VekAddHeader();
    if (status == VEK_OK) return true;
    ReportHeaderRefusal(status, options_, target.continuing(), err_);
    return Refuse();
  }
  BatchFile& current() { return *files_.back(); }

  // Ends the current file with its trailer.
  bool Close() {
    const int16_t status = VekAddTrailer();
    if (status == VEK_OK) return true;
    err_ << current().target.shown() << ": "
         << StatusText(status, {StatusSource::kAddTrailer, 0, false}) << '\n';
    return Refuse();
  }

  // Reads back every staged file and compares it with the payments file read
  // a third time, payment by payment, so that no file takes its target's
  // place unless it holds the batch meant. `checked_digest` is the payments
  // file's digest in the passes before.
  bool CheckStaged(PaymentRows* rows, uint64_t checked_digest, BatchWarnings* warnings) {
    if (!rows->Rewind(err_)) return Refuse();
    Report report(options_.payments_path);
    Payment payment;
    bool refused = false;
    bool failed = false;
    // The texts of the payments file's columns that the file holds somewhere.
    std::array<bool, kColumns.size()> column_given{};
    std::array<bool, kColumns.size()> column_held{};
    for (const auto& file : files_) {
      file->read = ReadBack(file->staged_path);
      if (file == files_.front()) WarnOfHeldOptions(options_, file->read, warnings);
      const IntendedTotals totals{file->existing_count + file->meant.count(),
                                  AddAmounts(file->existing_total, file->meant.AmountTotal()),
                                  file->transaction_code};
      std::string difference = BatchDifference(file->read, totals);
      if (difference.empty() && file->existing_count > 0 &&
          HeldDigest(1, file->existing_count) != file->existing_digest)
        difference = "the payments it held before are not as they were";
      for (int32_t n = file->existing_count + 1; difference.empty() && n <= file->read.count; ++n) {
        if (!rows->Next(&payment, &refused, &report, &failed, err_) || refused) break;
        const IntendedPayment held = HeldPayment(n);
        difference = PaymentDifference(n, held, Meant(payment), file->transaction_code);
        file->tally.Add(held.amount);
        WarnOfHeldTexts(*rows, payment, n, held, warnings, &column_given, &column_held);
      }
      if (failed) return Refuse();
      if (difference.empty() && file->tally.count() != file->meant.count()) {
        err_ << options_.payments_path
             << ": changed while the batch was written: run again on a file that stays as it is\n";
        return Refuse();
      }
      if (difference.empty()) continue;
      err_ << file->target.shown()
           << ": internal error: the file written is not the batch meant: " << difference << '\n';
      return Refuse();
    }
    for (size_t column = kName; column < kColumns.size(); ++column)
      if (column_given[column] && !column_held[column])
        warnings->Unwritten(std::string("column ") + kColumns[column].name,
                            files_.front()->read.layout);
    if (rows->digest() == checked_digest) return true;
    err_ << options_.payments_path
         << ": changed while the batch was written: run again on a file that stays as it is\n";
    return Refuse();
  }

  // Where the current file is staged.
  std::string StagedPath() {
    return (std::filesystem::path(current().target.staging_folder()) / current().file_name)
        .string();
  }

  // Ends the run without a file: what each target held, it still holds.
  bool Refuse() {
    VekResetAllProperties();
    for (const auto& file : files_) err_ << file->target.shown() << file->target.nothing_changed();
    return false;
  }

  // What a dry run says of each file, staged and read back but never moved
  // into place: the staging folders go when the run ends.
  bool DryRunSummary(std::ostream& out) {
    if (options_.quiet) return true;
    for (const auto& file : files_) {
      const int count = file->tally.count();
      out << "Dry run, nothing written: " << file->target.shown() << " (layout "
          << file->read.layout << ") would " << (options_.append ? "take " : "hold ") << count
          << (count == 1 ? " payment" : " payments") << ", total " << file->tally.AmountTotal()
          << '\n';
    }
    return true;
  }

  // Moves every file into place and prints the summary of each.
  bool Commit(std::ostream& out) {
    if (options_.dry_run) return DryRunSummary(out);
    for (const auto& file : files_)
      if (!file->target.Commit(err_)) return false;
    if (options_.quiet) return true;
    for (const auto& file : files_)
      out << Summary(file->target.shown(), file->read, file->tally, file->target.continuing())
          << '\n';
    return true;
  }

 private:
  const WriteOptions& options_;
  std::ostream& err_;
  std::vector<std::unique_ptr<BatchFile>> files_;
};

// The write pass, run only when the check pass found nothing to refuse: the
// library's state holds the header properties already. `file_count` is the
// number of files the check pass cut the batch into.
int WriteBatch(const WriteOptions& options, PaymentRows* rows, int row_count, size_t file_count,
               BatchWarnings* warnings, std::ostream& out, std::ostream& err) {
  const uint64_t checked_digest = rows->digest();
  if (!rows->Rewind(err)) return 1;
  const std::string file_name = VekGetProperty(VEK_PROP_FILE_NAME);
  const std::string layout_name = VekGetProperty(VEK_PROP_LAYOUT);
  const LayoutFacts* layout = FindLayout(layout_name);
  const SplitPlan plan(layout);
  const PaymentSetting setting{true, WritesPaymentCopies(layout)};
  const auto name_of = [&](size_t index) {
    return file_count > 1 ? PartName(file_name, index) : file_name;
  };

  BatchFiles files(options, err);
  if (!files.Open(name_of(1))) return 1;
  Report report(options.payments_path);
  Payment payment;
  bool refused = false;
  bool failed = false;
  int written = 0;
  size_t index = 1;
  while (rows->Next(&payment, &refused, &report, &failed, err)) {
    ++written;
    if (refused) break;  // the check pass passed every row
    if (plan.StartsNewFile(files.current().meant, payment.values[kAmount])) {
      if (!files.Close() || !files.Open(name_of(++index))) return 1;
    }
    if (!WritePayment(payment, setting, layout, options, &files.current().meant, &report)) {
      break;
    }
  }
  if (!report.empty() || failed) {
    report.Print(err);
    files.Refuse();
    return 1;
  }
  if (written != row_count || index != file_count || rows->digest() != checked_digest) {
    err << options.payments_path
        << ": changed while the batch was written: run again on a file that stays as it is\n";
    files.Refuse();
    return 1;
  }
  if (!files.Close() || !files.CheckStaged(rows, checked_digest, warnings) || !files.Commit(out))
    return 1;
  return 0;
}

// Today as YYYYMMDD, on the local clock as the library reads it.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  char text[16] = {};
  if (local != nullptr) std::strftime(text, sizeof text, "%Y%m%d", local);
  return text;
}

// Warns of a due date that is today.
void WarnOfBatch(BatchWarnings* warnings) {
  const std::string due = VekGetProperty(VEK_PROP_DUE_DATE);
  if (due == Today()) warnings->DueToday(due);
}

// Warns of what a payment the check pass accepted most likely does not mean.
void WarnOfPayment(const Payment& payment, BatchWarnings* warnings) {
  for (size_t column = kAmount + 1; column < kColumns.size(); ++column)
    warnings->Text(payment.line, kColumns[column].name, payment.values[column]);
  warnings->Amount(payment.line, VekGetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT),
                   payment.values[kAmount]);
}

}  // namespace

int RunWrite(const WriteOptions& options, std::ostream& out, std::ostream& err) {
  Report report(options.payments_path);
  PaymentRows rows(options);
  if (!rows.Open(err)) return 1;

  // The check pass: every option and every payment through the library,
  // and the batch against the limits of the layout the library chose.
  SetHeader(options, &report);
  const LayoutFacts* layout = FindLayout(VekGetProperty(VEK_PROP_LAYOUT));
  const SplitPlan plan(layout);
  BatchWarnings warnings(options.payments_path, options.dry_run ? 1000 : 10);
  WarnOfBatch(&warnings);
  int row_count = 0;
  BatchTally tally;
  std::vector<BatchTally> files(1);  // where the layout's limits cut the batch
  Payment payment;
  bool refused = false;
  bool failed = false;
  while (rows.Next(&payment, &refused, &report, &failed, err)) {
    ++row_count;
    if (refused || !SetPayment(payment, PaymentSetting{}, &report)) continue;
    if (!CheckAmountLimit(payment, layout, &report)) continue;
    WarnOfPayment(payment, &warnings);
    tally.Add(payment.values[kAmount]);
    if (plan.StartsNewFile(files.back(), payment.values[kAmount])) files.emplace_back();
    files.back().Add(payment.values[kAmount]);
  }
  if (failed) return 1;
  if (row_count == 0) {
    err << options.payments_path << ": holds no payments\n";
    return 1;
  }
  if (files.size() > 1 && !options.split) CheckBatchLimits(row_count, tally, layout, &report);
  if (!report.empty()) {
    report.Print(err);
    err << "No file written";
    std::string sep = ": ";
    if (report.rows_refused() > 0) {
      err << sep << report.rows_refused() << " of " << row_count
          << (row_count == 1 ? " payment" : " payments") << " refused";
      sep = ", ";
    }
    if (report.options_refused() > 0) {
      err << sep << report.options_refused()
          << (report.options_refused() == 1 ? " option" : " options") << " refused";
      sep = ", ";
    }
    if (report.batch_refused()) err << sep << "the batch too large for one file";
    err << ".\n";
    return 1;
  }
  // Some warnings need the file read back: they follow the write pass.
  const int status = WriteBatch(options, &rows, row_count, files.size(), &warnings, out, err);
  if (!options.quiet) warnings.Print(err);
  return status;
}

}  // namespace vekbatch
