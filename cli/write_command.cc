#include "write_command.h"

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch_files.h"
#include "batch_summary.h"
#include "batch_warnings.h"
#include "header_options.h"
#include "layout_facts.h"
#include "leftover_journal.h"
#include "meant_payments.h"
#include "payment_rows.h"
#include "payment_setting.h"
#include "plain_letters.h"
#include "split_plan.h"
#include "vekturo.h"
#include "write_json.h"
#include "write_warnings.h"

namespace vekbatch {
namespace {

// The summary's line on the rows with no value in any field, which are no
// payments: an export's blank lines, or rows a spreadsheet emptied.
std::string EmptyRowsSkipped(const PaymentRows& rows) {
  const int count = rows.empty_rows();
  return "Skipped " + std::to_string(count) + (count == 1 ? " empty row" : " empty rows") + " of " +
         rows.path() + (count == 1 ? ", on line " : ", the first on line ") +
         std::to_string(rows.first_empty_line());
}

// Whether the layout's limits cut the batch into several files, which are
// then named pay-1.txt, pay-2.txt...: a pass over the payments file, up to
// the first payment of a second file, that reads each row's amount and
// nothing else. A row it cannot read as a payment is refused by the pass that
// writes, and then no file is written under any name.
bool FindSplit(PaymentRows* rows, const SplitPlan& plan, bool* splits, std::ostream& err) {
  Report ignored(rows->path());
  BatchTally file;
  Payment payment;
  bool refused = false;
  bool failed = false;
  *splits = false;
  while (!*splits && rows->Next(&payment, &refused, &ignored, &failed, err)) {
    if (refused || !payment.amount_problem.empty() || IsBlank(payment.amount)) continue;
    *splits = plan.StartsNewFile(file, payment.cents);
    file.AddCents(payment.cents);
  }
  return !failed && rows->Rewind(err);
}

// The files of a batch while the payments are checked and written: the first
// is begun before the first payment, and each payment a check refuses stops
// the writing (the checks go on, so that every refusal is reported).
class OnePass {
 public:
  // `splits`: the batch is written as several files, each named after its
  // place.
  OnePass(const WriteOptions& options, bool splits, WriteResult* result)
      : options_(options),
        splits_(splits),
        files_(options, file_messages_, result),
        library_refusals_(options.payments_path) {}

  // Begins the first file; false when it cannot, which the report tells
  // once every row is checked.
  bool Begin() {
    file_name_ = VekGetProperty(VEK_PROP_FILE_NAME);
    writing_ = BeginFile(1);
    return writing_;
  }

  // Before a payment is checked: begins the next file where the layout's
  // limits cut the batch (without --split, the batch is refused as a whole
  // once every row is checked).
  void BeforePayment(const SplitPlan& plan, int64_t cents) {
    if (!writing_ || !plan.StartsNewFile(files_.current().staged.meant, cents)) return;
    if (!options_.split || !splits_) {
      changed_ = options_.split;  // the rows found one file where these need more
      writing_ = false;
      return;
    }
    writing_ = files_.Close() && BeginFile(++index_);
  }

  // Writes a payment that every check passed.
  void Write(const Payment& payment) {
    if (!writing_) return;
    ++written_;
    if (WritePayment(payment, options_, &files_.current().staged.meant, &meant_, &library_refusals_,
                     &problem_))
      return;
    writing_ = false;
    file_failed_ = true;
    if (!problem_.empty())
      file_messages_ << "the payments written cannot be kept for the check of the file: "
                     << problem_ << '\n';
  }

  // A payment that a check refused: nothing more is written.
  void Stop() { writing_ = false; }

  // Once every row passed: the files are read back, compared with the
  // payments written and moved into place, or nothing is written; what the
  // files' side said during the pass comes first.
  int Finish(const PaymentRows& rows, int row_count, BatchWarnings* warnings, WriteResult* result,
             std::ostream& out, std::ostream& err) {
    err << file_messages_.str();
    files_.ReportTo(err);
    if (!library_refusals_.empty()) {
      if (result != nullptr) result->AddRefusals(library_refusals_);
      library_refusals_.Print(err);
      files_.Refuse();
      return 1;
    }
    if (file_failed_) return 1;
    if (changed_ || written_ != row_count || (splits_ && index_ == 1)) {
      err << options_.payments_path
          << ": changed while the batch was written: run again on a file that stays as it is\n";
      files_.Refuse();
      return 1;
    }
    std::array<bool, kColumns.size()> has_column{};
    for (size_t column = 0; column < kColumns.size(); ++column)
      has_column[column] = rows.HasColumn(column);
    if (!files_.Close() || !files_.CheckStaged(&meant_, has_column, warnings) ||
        !files_.Commit(out))
      return 1;
    return 0;
  }

 private:
  // Deals with a journal beside the target of the index'th file and begins
  // the file; false (the header set again) when it cannot.
  bool BeginFile(size_t index) {
    const std::string name = splits_ ? PartName(file_name_, index) : file_name_;
    if (PutBackFromLeftoverJournals(options_, {name}, file_messages_) && files_.Open(name))
      return true;
    file_failed_ = true;
    RestoreHeader();
    return false;
  }

  // A file that failed resets the library's properties: the rows after it
  // are checked against the batch's header all the same.
  void RestoreHeader() {
    Report ignored(options_.payments_path);
    SetHeader(options_, &ignored);
  }

  const WriteOptions& options_;
  const bool splits_;
  std::string file_name_;
  // What the files' side says while the rows are checked: printed only when
  // no row is refused, as a refused batch reports its rows alone.
  std::ostringstream file_messages_;
  BatchFiles files_;
  // Why the library refused a payment that every check passed.
  Report library_refusals_;
  MeantPayments meant_;  // every payment written, for the check of the files read back
  std::string problem_;  // why a payment written cannot be kept for it
  size_t index_ = 1;
  int written_ = 0;
  bool writing_ = false;
  bool file_failed_ = false;
  bool changed_ = false;
};

// The options as the batch takes them: with --plain-letters, every text
// option's letters with marks as plain letters.
WriteOptions AsWritten(const WriteOptions& given) {
  WriteOptions options = given;
  if (!options.plain_letters) return options;
  for (std::optional<std::string>* text :
       {&options.name, &options.particulars, &options.code, &options.reference,
        &options.description, &options.customer_number})
    if (*text) **text = PlainLetters(**text);
  return options;
}

// Prints the refusals of a batch of which no file is written.
void PrintRefusals(const Report& report, int row_count, std::ostream& err) {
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
}

// The run itself; `result`, when not null, collects what --json reports.
// One pass over the payments file checks every payment through the library
// and writes it into the staged file; the batch against its layout's limits
// is checked at the end. A refusal stops the writing, not the checks.
int Run(const WriteOptions& given, std::ostream& out, std::ostream& err, WriteResult* result) {
  const WriteOptions options = AsWritten(given);
  Report report(options.payments_path);
  PaymentRows rows(options);
  if (!rows.Open(err)) return 1;

  std::string due_date;
  SetHeader(options, &report, &due_date);
  const LayoutFacts* layout = FindLayout(VekGetProperty(VEK_PROP_LAYOUT));
  const SplitPlan plan(layout);
  BatchWarnings warnings(options.payments_path, options.dry_run ? 1000 : 10);
  WarnOfBatch(due_date, &warnings);
  bool splits = false;
  if (report.empty() && options.split && plan.Cuts() && !FindSplit(&rows, plan, &splits, err))
    return 1;
  OnePass pass(options, splits, result);
  if (report.empty()) pass.Begin();

  int row_count = 0;
  BatchTally tally;
  std::vector<BatchTally> files(1);  // where the layout's limits cut the batch
  Payment payment;
  bool refused = false;
  bool failed = false;
  while (rows.Next(&payment, &refused, &report, &failed, err)) {
    ++row_count;
    if (refused) {
      pass.Stop();
      continue;
    }
    pass.BeforePayment(plan, payment.cents);
    if (!SetPayment(payment, &report) || !CheckAmountLimit(payment, layout, &report)) {
      pass.Stop();
      continue;
    }
    WarnOfPayment(payment, &warnings);
    tally.AddCents(payment.cents);
    if (plan.StartsNewFile(files.back(), payment.cents)) files.emplace_back();
    files.back().AddCents(payment.cents);
    pass.Write(payment);
  }
  if (failed) return 1;
  if (row_count == 0) {
    err << options.payments_path << ": holds no payments\n";
    return 1;
  }
  if (files.size() > 1 && !options.split) CheckBatchLimits(row_count, tally, layout, &report);
  if (!report.empty()) {
    if (result != nullptr) result->AddRefusals(report);
    PrintRefusals(report, row_count, err);
    return 1;
  }
  // Some warnings need the file read back: they follow it.
  const int status = pass.Finish(rows, row_count, &warnings, result, out, err);
  if (status == 0 && !options.quiet && rows.empty_rows() > 0) out << EmptyRowsSkipped(rows) << '\n';
  if (status == 0 && result != nullptr) result->SetEmptyRows(rows.empty_rows());
  if (!options.quiet) warnings.Print(err);
  if (result != nullptr) result->SetWarnings(warnings);
  return status;
}

}  // namespace

int RunWrite(const WriteOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.json) return Run(options, out, err, nullptr);
  // The document takes the summary's place on standard output; every message
  // still goes to standard error, and into the document too.
  std::ostringstream messages;
  TeeStream both(err, messages);
  std::ostringstream summaries;
  WriteResult result;
  result.SetDryRun(options.dry_run);
  const int status = Run(options, summaries, both, &result);
  both.flush();
  out << result.Json(status, messages.str());
  return status;
}

}  // namespace vekbatch
