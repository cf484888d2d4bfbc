#include "write_command.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include "batch_file_lock.h"
#include "batch_summary.h"
#include "cli_text.h"
#include "csv_table.h"
#include "status_text.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

namespace fs = std::filesystem;

// The payments file's columns and the detail property each one sets, in the
// order they are set.
struct Column {
  const char* name;
  int16_t property;
};
constexpr std::array<Column, 6> kColumns = {{
    {"account", VEK_PROP_OTHER_PARTY_ACCOUNT},
    {"amount", VEK_PROP_AMOUNT},
    {"name", VEK_PROP_OTHER_PARTY_NAME},
    {"particulars", VEK_PROP_OTHER_PARTY_PARTICULARS},
    {"code", VEK_PROP_OTHER_PARTY_CODE},
    {"reference", VEK_PROP_OTHER_PARTY_REFERENCE},
}};
constexpr size_t kAccount = 0;
constexpr size_t kAmount = 1;
constexpr const char* kColumnList = "account, amount, name, particulars, code and reference";

struct Payment {
  int line = 0;
  // One per column of kColumns; a column the file does not have is empty.
  std::array<std::string, kColumns.size()> values;
};

// Every refusal found, printed together so that one run shows them all: the
// options first, then the rows in the order of their lines.
class Report {
 public:
  explicit Report(std::string payments_path) : payments_path_(std::move(payments_path)) {}

  void Option(const char* option, const std::string& value, const std::string& reason) {
    entries_.push_back({0, std::string("option ") + option + ": " + Quoted(value) + ": " + reason});
    ++options_refused_;
  }
  void Row(int line, const char* column, const std::string& value, const std::string& reason) {
    entries_.push_back({line, payments_path_ + ":" + std::to_string(line) + ": column " + column +
                                  ": " + Quoted(value) + ": " + reason});
  }
  void Line(int line, const std::string& reason) {
    entries_.push_back({line, payments_path_ + ":" + std::to_string(line) + ": " + reason});
  }
  void RowRefused() { ++rows_refused_; }

  bool empty() const { return entries_.empty(); }
  int rows_refused() const { return rows_refused_; }
  int options_refused() const { return options_refused_; }
  void Print(std::ostream& err) const {
    std::vector<Entry> sorted = entries_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry& a, const Entry& b) { return a.line < b.line; });
    for (const Entry& entry : sorted) err << entry.text << '\n';
  }

 private:
  struct Entry {
    int line;  // 0 for an option
    std::string text;
  };
  std::string payments_path_;
  std::vector<Entry> entries_;
  int rows_refused_ = 0;
  int options_refused_ = 0;
};

// Reads the payments file and maps its header row onto kColumns. A file that
// cannot be read, or a header row that names an unknown, doubled or missing
// column, ends the run: it is printed at once and false returned. Rows with
// the wrong number of fields go to the report; blank rows are skipped.
bool ReadPayments(const std::string& path, std::vector<Payment>* payments, int* row_count,
                  Report* report, std::ostream& err) {
  CsvTable table;
  CsvError error;
  if (!ReadCsvFile(path, &table, &error)) {
    err << path;
    if (error.line > 0) err << ':' << error.line;
    err << ": " << error.message << '\n';
    return false;
  }
  if (table.records.empty()) {
    err << path << ": holds no header row naming the columns " << kColumnList << '\n';
    return false;
  }

  const CsvRecord& header = table.records.front();
  std::vector<size_t> column_of_field;  // index into kColumns per field
  std::array<bool, kColumns.size()> seen{};
  bool header_ok = true;
  for (const std::string& field : header.fields) {
    const std::string name = Lower(field);
    size_t column = 0;
    while (column < kColumns.size() && name != kColumns[column].name) ++column;
    if (column == kColumns.size()) {
      err << path << ':' << header.line << ": unknown column " << Quoted(field)
          << ": the columns are " << kColumnList << '\n';
      header_ok = false;
    } else if (seen[column]) {
      err << path << ':' << header.line << ": column " << Quoted(field) << " is named twice\n";
      header_ok = false;
    } else {
      seen[column] = true;
    }
    column_of_field.push_back(column);
  }
  for (size_t column : {kAccount, kAmount}) {
    if (!seen[column]) {
      err << path << ':' << header.line << ": the header row names no column "
          << Quoted(kColumns[column].name) << '\n';
      header_ok = false;
    }
  }
  if (!header_ok) return false;

  for (size_t i = 1; i < table.records.size(); ++i) {
    const CsvRecord& record = table.records[i];
    bool blank = true;
    for (const std::string& field : record.fields)
      if (!IsBlank(field)) blank = false;
    if (blank) continue;
    ++*row_count;
    if (record.fields.size() != header.fields.size()) {
      report->Line(record.line, "the row has " + std::to_string(record.fields.size()) +
                                    " fields, but the header row names " +
                                    std::to_string(header.fields.size()) + " columns");
      report->RowRefused();
      continue;
    }
    Payment payment;
    payment.line = record.line;
    for (size_t f = 0; f < record.fields.size(); ++f)
      payment.values[column_of_field[f]] = record.fields[f];
    payments->push_back(std::move(payment));
  }
  if (*row_count == 0) {
    err << path << ": holds no payments\n";
    return false;
  }
  return true;
}

StatusOrigin PropertySet(int16_t property) { return {StatusSource::kSetProperty, property, false}; }

// Sets the batch's header properties; every refusal goes to the report. The
// order matters: the layout switches and the originating account before the
// file name, whose extension they decide, and the customer number after it,
// since for one layout it renames the file.
void SetHeader(const WriteOptions& options, Report* report) {
  VekResetAllProperties();
  if (options.alternative_layout) VekSetProperty(VEK_PROP_BANK_OWN_LAYOUT, "F");
  if (options.append) VekSetProperty(VEK_PROP_CREATE_NEW_FILE, "F");

  const std::string& account = options.from_account.value_or("");
  bool account_ok = false;
  int16_t status = VekSetProperty(VEK_PROP_ORIGINATOR_ACCOUNT, account.c_str());
  if (status != VEK_OK) {
    report->Option("--from-account", account,
                   StatusText(status, PropertySet(VEK_PROP_ORIGINATOR_ACCOUNT)));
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
    if (status != VEK_OK)
      report->Option(setting.option, *setting.value,
                     StatusText(status, PropertySet(setting.property)));
  }
  // Bank 02's fixed-width layout names the file from the customer number.
  const std::string file_name = VekGetProperty(VEK_PROP_FILE_NAME);
  if (options.customer_number && file_name.find_first_of("/\\") != std::string::npos)
    report->Option("--customer-number", *options.customer_number,
                   "this layout names the file " + Quoted(file_name) +
                       " from the customer number, and a file name cannot hold / or \\");
}

// Sets one payment's detail properties; returns false after reporting every
// refusal. The checks VekAddDetail makes before writing (an amount, a valid
// account) are made here too, so that the check pass finds them.
bool SetPayment(const Payment& payment, Report* report) {
  VekResetDetailProperties();
  bool ok = true;
  for (size_t column = 0; column < kColumns.size(); ++column) {
    const std::string& value = payment.values[column];
    const int16_t property = kColumns[column].property;
    if (column == kAmount && IsBlank(value)) {
      report->Row(payment.line, kColumns[column].name, value,
                  StatusText(VEK_NO_AMOUNT, {StatusSource::kAddDetail, 0, false}));
      ok = false;
      continue;
    }
    const int16_t status = VekSetProperty(property, value.c_str());
    if (status != VEK_OK) {
      report->Row(payment.line, kColumns[column].name, value,
                  StatusText(status, PropertySet(property)));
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

// A new, empty folder beside the batch file, removed with all it holds when
// this goes out of scope. The batch is written in it and moved out whole.
class StagingFolder {
 public:
  StagingFolder() = default;
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  ~StagingFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }

  bool Create(const fs::path& parent, std::error_code* error) {
    std::mt19937_64 random(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
      fs::path candidate = parent / (".vekbatch-" + std::to_string(random() % 1000000000));
      if (fs::create_directory(candidate, *error)) {
        path_ = candidate;
        return true;
      }
      if (*error) return false;
    }
    *error = std::make_error_code(std::errc::file_exists);
    return false;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Makes the batch's folder and every missing folder above it; removes them
// all again, deepest first, unless the batch was written into the folder.
class CreatedFolder {
 public:
  CreatedFolder() = default;
  CreatedFolder(const CreatedFolder&) = delete;
  CreatedFolder& operator=(const CreatedFolder&) = delete;
  ~CreatedFolder() {
    if (keep_) return;
    std::error_code ignored;
    for (const fs::path& path : created_) fs::remove(path, ignored);  // only empty folders go
  }
  bool Create(const fs::path& folder, std::error_code* error) {
    std::vector<fs::path> missing;
    for (fs::path path = folder; !path.empty() && !fs::exists(path, *error);
         path = path.parent_path()) {
      missing.push_back(path);
      if (path == path.parent_path()) break;
    }
    for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
      if (fs::create_directory(*path, *error))
        created_.insert(created_.begin(), *path);
      else if (*error)
        return false;
    }
    return true;
  }
  void Keep() { keep_ = true; }

 private:
  std::vector<fs::path> created_;  // deepest first
  bool keep_ = false;
};

bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

// One line on what was written. An appended file's trailer holds the totals
// of the whole file, which the library does not give back: the line tells
// those of the payments added.
std::string Summary(const std::string& shown, const LayoutInfo& layout, const BatchTally& tally,
                    bool continuing) {
  const std::string payments =
      std::to_string(tally.count()) + (tally.count() == 1 ? " payment" : " payments");
  if (continuing)
    return "Added " + payments + ", total " + tally.AmountTotal() + ", to " + shown + " (layout " +
           layout.name + ")";
  std::string summary = "Wrote " + shown + " (layout " + layout.name + "): " + payments +
                        ", total " + tally.AmountTotal();
  if (layout.hash_part != HashPart::kNone)
    summary += ", hash total " + HashText(layout, tally.hash_total());
  return summary;
}

// The write pass, run only when the check pass found nothing to refuse: the
// library's state holds the header properties already.
int WriteBatch(const WriteOptions& options, const std::vector<Payment>& payments, std::ostream& out,
               std::ostream& err) {
  // The library writes a "\\" in the folder as "/" where that is the
  // separator; so does the staging folder made here.
  std::string folder_text = options.folder;
  if (fs::path::preferred_separator == '/')
    std::replace(folder_text.begin(), folder_text.end(), '\\', '/');
  fs::path folder = folder_text.empty() ? fs::path(".") : fs::path(folder_text);
  const std::string file_name = VekGetProperty(VEK_PROP_FILE_NAME);
  fs::path target = folder / file_name;
  const std::string shown =
      folder_text.empty() ? file_name : (fs::path(folder_text) / file_name).string();

  std::error_code error;
  // A batch file reached through a symbolic link is written where the link
  // leads, as the library would write it, and the link stays.
  // A link that leads to no file yet leads to where the library would
  // create it, in a folder that must exist.
  if (fs::is_symlink(target, error)) {
    // A missing file is no error here: symlink_status says so without one.
    const auto is_link = [](const fs::path& path) {
      std::error_code missing;
      return fs::is_symlink(fs::symlink_status(path, missing));
    };
    fs::path destination = target;
    for (int hop = 0; hop < 40 && !error && is_link(destination); ++hop) {
      const fs::path next = fs::read_symlink(destination, error);
      destination = next.is_absolute() ? next : destination.parent_path() / next;
    }
    if (!error) target = fs::weakly_canonical(destination, error);
    if (!error && is_link(target))
      error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    if (!error && !fs::is_directory(target.parent_path(), error))
      error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (error) {
      err << shown << ": is a symbolic link to a file that cannot be reached: " << error.message()
          << '\n';
      return 1;
    }
    folder = target.parent_path();
  }
  const char* const nothing_changed =
      fs::exists(target, error) ? " was left as it was.\n" : ": no file written.\n";
  if (SamePath(target, options.payments_path)) {
    err << "option --file: " << Quoted(options.file) << ": the batch file " << shown
        << " would replace the payments file\n";
    return 1;
  }
  if (fs::is_directory(target, error)) {
    err << shown << ": is a folder, not a batch file\n";
    return 1;
  }
  // The finished batch replaces an existing file by a rename, which needs no
  // right to write to that file; the library itself would have to open it.
  // So a file that may not be written is refused here, and one that may
  // keeps its permissions.
  const bool target_exists = fs::is_regular_file(target, error);
  // A device, pipe or socket (also one a link leads to) would be replaced by
  // the rename, where the library would have written into it.
  if (!target_exists && fs::exists(target, error)) {
    err << shown << ": is not a regular file, so no batch replaces it\n"
        << shown << nothing_changed;
    return 1;
  }
  // From reading the existing file to the rename, the file is held with the
  // library's own lock: of two runs at once, the second is refused here.
  BatchFileLock lock;
  std::string reason;
  if (target_exists && (!lock.Take(target, &reason) || !lock.StillAt(target))) {
    if (reason.empty()) reason = "was replaced by another run meanwhile: try again";
    err << shown << ": " << reason << '\n' << shown << nothing_changed;
    return 1;
  }
  CreatedFolder created_folder;
  if (!created_folder.Create(folder, &error)) {
    err << "option --folder: " << Quoted(options.folder)
        << ": the folder cannot be created: " << error.message() << '\n';
    return 1;
  }
  StagingFolder staging;
  if (!staging.Create(folder, &error)) {
    err << shown << ": cannot write in its folder: " << error.message() << '\n';
    return 1;
  }
  const fs::path staged = staging.path() / file_name;
  const bool continuing =
      options.append && fs::exists(target, error) && fs::file_size(target, error) > 0;
  if (continuing && !fs::copy_file(target, staged, error)) {
    err << shown << ": cannot be read to continue it: " << error.message() << '\n';
    return 1;
  }

  const LayoutInfo layout = DescribeLayout(VekGetProperty(VEK_PROP_ORIGINATOR_ACCOUNT),
                                           !options.alternative_layout, file_name);
  VekSetProperty(VEK_PROP_OUTPUT_FOLDER, staging.path().string().c_str());
  int16_t status = VekAddHeader();
  if (status != VEK_OK) {
    const char* option = "--from-account";
    std::string value = options.from_account.value_or("");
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
    VekResetAllProperties();  // closes a file left open, so that it can be removed
    err << "option " << option << ": " << Quoted(value) << ": "
        << StatusText(status, {StatusSource::kAddHeader, 0, continuing}) << '\n'
        << shown << nothing_changed;
    return 1;
  }

  // A continued fixed-width file of bank 02 holds its customer number in its
  // header (columns 9-12); a payment with another one is refused with 22.
  std::string begun_customer;
  if (continuing && layout.name == "bank 02 fixed-width") {
    std::ifstream begun(staged, std::ios::binary);
    char field[12] = {};
    if (begun.read(field, sizeof field)) begun_customer.assign(field + 8, 4);
  }
  std::string customer = options.customer_number.value_or("");
  customer.erase(0, customer.find_first_not_of(" \t"));
  customer.erase(customer.find_last_not_of(" \t") + 1);
  if (customer.size() < 4) customer.insert(0, 4 - customer.size(), '0');

  BatchTally tally(layout.hash_part);
  Report report(options.payments_path);
  for (const Payment& payment : payments) {
    if (!SetPayment(payment, &report)) break;  // the check pass passed it
    status = VekAddDetail();
    if (status != VEK_OK) {
      const StatusOrigin origin{StatusSource::kAddDetail, 0, false};
      if (status == VEK_WRITE_FAILED)
        report.Line(payment.line, StatusText(status, origin));
      else if (status == VEK_BAD_TRANSACTION_CODE)  // the code option against the file's header
        report.Option("--transaction-code", VekGetProperty(VEK_PROP_TRANSACTION_CODE),
                      StatusText(status, origin));
      else if (status == VEK_VALUE_DOES_NOT_FIT && !begun_customer.empty() &&
               begun_customer != customer)
        report.Option("--customer-number", options.customer_number.value_or(""),
                      "the file was begun for customer number " + Quoted(begun_customer) +
                          ": continue it with that number, or write a new file");
      else if (status == VEK_BAD_CHECK_DIGIT || status == VEK_NO_OTHER_PARTY_ACCOUNT)
        report.Row(payment.line, kColumns[kAccount].name, payment.values[kAccount],
                   StatusText(status, origin));
      else
        report.Row(payment.line, kColumns[kAmount].name, payment.values[kAmount],
                   StatusText(status, origin));
      break;
    }
    tally.Add(VekGetProperty(VEK_PROP_AMOUNT), VekGetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT));
  }
  if (!report.empty()) {
    VekResetAllProperties();  // closes the file; it goes with the staging folder
    report.Print(err);
    err << shown << nothing_changed;
    return 1;
  }
  status = VekAddTrailer();
  if (status != VEK_OK) {
    VekResetAllProperties();  // a failed trailer leaves the file open; it goes with the folder
    err << shown << ": " << StatusText(status, {StatusSource::kAddTrailer, 0, false}) << '\n'
        << shown << nothing_changed;
    return 1;
  }

  if (target_exists) fs::permissions(staged, fs::status(target, error).permissions(), error);
  if (error) reason = "the finished batch cannot be moved into place: " + error.message();
  // The batch is on the disk before it takes the file's place, and the folder
  // after; a file that appeared meanwhile is not replaced.
  const bool moved = !error && SyncFile(staged, &reason) &&
                     (target_exists ? ReplaceHeldFile(lock, staged, target, &reason)
                                    : RenameIntoEmptyPlace(staged, target, &reason));
  if (!moved) {
    err << shown << ": " << reason << '\n' << shown << nothing_changed;
    return 1;
  }
  if (!SyncFolder(folder, &reason)) {
    err << shown << ": written, but its folder " << reason << '\n';
    return 1;
  }
  created_folder.Keep();

  if (!options.quiet) out << Summary(shown, layout, tally, continuing) << '\n';
  return 0;
}

}  // namespace

int RunWrite(const WriteOptions& options, std::ostream& out, std::ostream& err) {
  Report report(options.payments_path);
  std::vector<Payment> payments;
  int rows = 0;
  if (!ReadPayments(options.payments_path, &payments, &rows, &report, err)) return 1;

  SetHeader(options, &report);
  for (const Payment& payment : payments) SetPayment(payment, &report);
  if (!report.empty()) {
    report.Print(err);
    err << "No file written";
    std::string sep = ": ";
    if (report.rows_refused() > 0) {
      err << sep << report.rows_refused() << " of " << rows
          << (rows == 1 ? " payment" : " payments") << " refused";
      sep = ", ";
    }
    if (report.options_refused() > 0)
      err << sep << report.options_refused()
          << (report.options_refused() == 1 ? " option" : " options") << " refused";
    err << ".\n";
    return 1;
  }
  return WriteBatch(options, payments, out, err);
}

}  // namespace vekbatch
