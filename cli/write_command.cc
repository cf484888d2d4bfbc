#include "write_command.h"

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

// The write pass, run only when the check pass found nothing to refuse: the
// library's state holds the header properties already. `file_count` is the
// number of files the check pass cut the batch into.
int WriteBatch(const WriteOptions& options, PaymentRows* rows, int row_count, size_t file_count,
               BatchWarnings* warnings, WriteResult* result, std::ostream& out, std::ostream& err) {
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

  // A journal that a continuation which did not finish left beside a target
  // is applied (or the run refused) before the target is used.
  std::vector<std::string> file_names;
  for (size_t index = 1; index <= file_count; ++index) file_names.push_back(name_of(index));
  if (!PutBackFromLeftoverJournals(options, file_names, err)) return 1;

  BatchFiles files(options, err, result);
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
    if (plan.StartsNewFile(files.current().staged.meant, payment.amount)) {
      if (!files.Close() || !files.Open(name_of(++index))) return 1;
    }
    if (!WritePayment(payment, setting, options, &files.current().staged.meant, &report)) {
      break;
    }
  }
  if (!report.empty() || failed) {
    if (result != nullptr) result->AddRefusals(report);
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
  if (!options.quiet && rows->empty_rows() > 0) out << EmptyRowsSkipped(*rows) << '\n';
  if (result != nullptr) result->SetEmptyRows(rows->empty_rows());
  return 0;
}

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

// The run itself; `result`, when not null, collects what --json reports.
int Run(const WriteOptions& given, std::ostream& out, std::ostream& err, WriteResult* result) {
  const WriteOptions options = AsWritten(given);
  Report report(options.payments_path);
  PaymentRows rows(options);
  if (!rows.Open(err)) return 1;

  // The check pass: every option and every payment through the library,
  // and the batch against the limits of the layout the library chose.
  std::string due_date;
  SetHeader(options, &report, &due_date);
  const LayoutFacts* layout = FindLayout(VekGetProperty(VEK_PROP_LAYOUT));
  const SplitPlan plan(layout);
  BatchWarnings warnings(options.payments_path, options.dry_run ? 1000 : 10);
  WarnOfBatch(due_date, &warnings);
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
    tally.Add(payment.amount);
    if (plan.StartsNewFile(files.back(), payment.amount)) files.emplace_back();
    files.back().Add(payment.amount);
  }
  if (failed) return 1;
  if (row_count == 0) {
    err << options.payments_path << ": holds no payments\n";
    return 1;
  }
  if (files.size() > 1 && !options.split) CheckBatchLimits(row_count, tally, layout, &report);
  if (!report.empty()) {
    if (result != nullptr) result->AddRefusals(report);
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
  const int status =
      WriteBatch(options, &rows, row_count, files.size(), &warnings, result, out, err);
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
