/*
 * Writes a batch as one or more files that are staged, read back and compared before they replace
 * anything. For each file Open prepares the target and has the library write the header, and Close
 * adds the trailer; CheckStaged then goes through all the files, and Commit moves them and prints
 * from the tally and read-back that CheckStaged stored. The library's properties and the file it
 * read last are state shared by all these steps, so each comparison has to follow its own ReadBack
 * before another file is read.
 */
#include "batch_files.h"

#include <filesystem>
#include <string>
#include <vector>

#include "cli_text.h"
#include "payment_setting.h"
#include "status_text.h"
#include "target_file_system.h"
#include "vekturo.h"
#include "write_refusals.h"
#include "write_warnings.h"

namespace vekbatch {
namespace {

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
  // The tally covers this run, while `read` covers the whole file: adding 2 payments to a file of
  // 3 gives "Added 2 payments", followed by a trailer count of 5 where one was read.
  std::string summary = "Added " + std::to_string(added.count()) +
                        (added.count() == 1 ? " payment" : " payments") + ", total " +
                        added.AmountTotal() + ", to " + shown + " (layout " + read.layout + ")";
  std::vector<std::string> whole;
  if (!read.written_count.empty()) whole.push_back("count " + read.written_count);
  if (!read.written_total.empty()) whole.push_back("total " + read.written_total);
  if (!read.written_hash.empty()) whole.push_back("hash total " + read.written_hash);
  for (size_t i = 0; i < whole.size(); ++i)
    summary += (i == 0 ? "; its trailer: " : ", ") + whole[i];
  if (read.originating_account.empty())
    summary += "; layout " + read.layout +
               " writes no originating account, so the file cannot show which account it was "
               "begun for";
  return summary;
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

}  // namespace

StagedCheck CompareStaged(const StagedFile& file, const FileRead& read, const NextMeant& next,
                          const std::array<bool, kColumns.size()>& has_column, ColumnsHeld* columns,
                          BatchWarnings* warnings) {
  StagedCheck check;
  // A staged file must hold the old payments plus those of this run: 3 held and 2 meant make a
  // count of 5. A new file starts from 0 and "0.00", so the same sum serves both.
  const IntendedTotals totals{file.existing_count + file.meant.count(),
                              AddAmounts(file.existing_total, file.meant.AmountTotal()),
                              file.transaction_code};
  check.difference = BatchDifference(read, totals);
  // The digest covers payments 1 to existing_count, so a change in the old part is found without
  // keeping those payments.
  if (check.difference.empty() && file.existing_count > 0 &&
      HeldDigest(1, file.existing_count) != file.existing_digest)
    check.difference = "the payments it held before are not as they were";
  MeantPayment meant;
  IntendedPayment held;
  // Payments are numbered from 1, with the old ones first: after 3 old payments, this run's are 4
  // and up. The loop ends at the first difference.
  for (int32_t n = file.existing_count + 1; check.difference.empty() && n <= read.count; ++n) {
    if (!next(&meant, &check.failed)) break;
    HeldPayment(n, &held);
    check.difference = PaymentDifference(n, held, meant.intended, file.transaction_code);
    // Adds the amount read from the file, not the one meant, so the summary tells what the file
    // holds.
    check.tally.Add(held.amount);
    WarnOfHeldTexts(has_column, meant.given, n, held, warnings, &columns->given, &columns->held);
  }
  // Catches payments that ran out early: if 5 were written and `next` gives 4, the tally is 4 and
  // the check fails. Left false when a failure or a difference already explains the short count.
  check.changed =
      !check.failed && check.difference.empty() && check.tally.count() != file.meant.count();
  return check;
}

bool BatchFiles::Open(const std::string& file_name) {
  if (file_name != VekGetProperty(VEK_PROP_FILE_NAME))
    VekSetProperty(VEK_PROP_FILE_NAME, file_name.c_str());
  // Held by pointer, so a reference to one file stays valid when a later Open makes the vector
  // grow.
  files_.push_back(std::make_unique<BatchFile>());
  BatchTarget& target = files_.back()->target;
  if (!target.Prepare(RequestFor(options_, file_name), *err_)) return false;
  files_.back()->file_name = file_name;
  BatchFile& file = *files_.back();
  file.staged.transaction_code = TwoDigitCode(VekGetProperty(VEK_PROP_TRANSACTION_CODE));
  // StagedPath builds on the staging folder and file name of the current file, so it comes after
  // Prepare and after file_name is set.
  file.staged.path = StagedPath();
  // The library's own continuation reads only the file's tail: the whole
  // file is read first, and continued only when it is a complete,
  // consistent batch of the layout these settings choose.
  if (target.continuing()) {
    const FileRead existing = ReadBack(StagedPath());
    if (!existing.problem.empty() || existing.layout != VekGetProperty(VEK_PROP_LAYOUT)) {
      *err_ << "option --file: " << Quoted(options_.file) << ": "
            << StatusText(VEK_WRITE_FAILED, {StatusSource::kAddHeader, 0, true}) << '\n';
      return Refuse();
    }
    // Taken while this file is still the one the library read last; CompareStaged later checks the
    // old payments against these three values.
    file.staged.existing_count = existing.count;
    file.staged.existing_digest = HeldDigest(1, existing.count);
    file.staged.existing_total = existing.total;
  }
  // The library writes into the staging folder from here on, so the target keeps its content until
  // Commit.
  VekSetProperty(VEK_PROP_OUTPUT_FOLDER, target.staging_folder().c_str());
  const int16_t status = VekAddHeader();
  if (status == VEK_OK) return true;
  ReportHeaderRefusal(status, options_, *err_);
  return Refuse();
}

bool BatchFiles::Close() {
  const int16_t status = VekAddTrailer();
  if (status == VEK_OK) return true;
  // The library names the file it writes (next to the target) and the
  // system's reason.
  const std::string problem =
      NamingTheTarget(VekGetProperty(VEK_PROP_PROBLEM), current().target.shown());
  *err_ << current().target.shown() << ": "
        << (problem.empty() ? StatusText(status, {StatusSource::kAddTrailer, 0, false}) : problem)
        << '\n';
  // Comes after the problem has been read, since Refuse resets the library's properties.
  return Refuse();
}

bool BatchFiles::CheckStaged(MeantPayments* meant,
                             const std::array<bool, kColumns.size()>& has_column,
                             BatchWarnings* warnings) {
  std::string problem;
  // Next gives false both at the end and on an error; a problem text tells the two apart.
  const NextMeant next = [&meant, &problem](MeantPayment* payment, bool* failed) {
    const bool given = meant->Next(payment, &problem);
    *failed = !problem.empty();
    return given;
  };
  ColumnsHeld columns;
  // Rewound once for all files: with files of 3 and 2 payments, the first takes payments 1 to 3
  // and the second goes on with 4 and 5. files_ must therefore stay in the order written.
  bool kept = meant->Rewind(&problem);
  for (const auto& file : files_) {
    if (!kept) break;
    file->read = ReadBack(file->staged.path);
    // The options are the same for the whole batch, so they are checked against the first file
    // alone, and a warning is not repeated for each file.
    if (file == files_.front()) WarnOfHeldOptions(options_, file->read, warnings);
    const StagedCheck check =
        CompareStaged(file->staged, file->read, next, has_column, &columns, warnings);
    file->tally = check.tally;
    kept = !check.failed;
    // A failed read of the payments passes here too, with no difference set; the loop then stops
    // on `kept`, and the failure is reported below.
    if (check.difference.empty() && !check.changed) continue;
    *err_ << file->target.shown() << ": internal error: the file written is not the batch meant: "
          << (check.changed ? "it holds more payments than were written" : check.difference)
          << '\n';
    return Refuse();
  }
  if (!kept) {
    *err_ << "the payments written cannot be kept for the check of the file: " << problem << '\n';
    return Refuse();
  }
  // `columns` is gathered over all files, so a column is reported as unwritten when some row gives
  // it and none of the files holds it.
  for (size_t column = kName; column < kColumns.size(); ++column)
    if (columns.given[column] && !columns.held[column])
      warnings->Unwritten(std::string("column ") + kColumns[column].name,
                          files_.front()->read.layout);
  return true;
}

std::string BatchFiles::StagedPath() {
  return TextOfPath(PathOfText(current().target.staging_folder()) /
                    PathOfText(current().file_name));
}

// Returns false so that callers can end with `return Refuse()`. It names each file of the batch,
// not just the one that failed.
bool BatchFiles::Refuse() {
  VekResetAllProperties();
  for (const auto& file : files_) *err_ << file->target.shown() << file->target.nothing_changed();
  return false;
}

void BatchFiles::ReportFiles() {
  if (result_ == nullptr) return;
  for (const auto& file : files_)
    result_->AddFile({file->target.shown(), file->target.continuing(), file->tally.count(),
                      file->tally.AmountTotal(), file->read});
}

bool BatchFiles::DryRunSummary(std::ostream& out) {
  // The result is filled in before `quiet` is looked at, so quiet silences the text alone; Commit
  // keeps the same order.
  ReportFiles();
  if (options_.quiet) return true;
  for (const auto& file : files_) {
    const int count = file->tally.count();
    out << "Dry run, nothing written: " << file->target.shown() << " (layout " << file->read.layout
        << ") would " << (options_.append ? "take " : "hold ") << count
        << (count == 1 ? " payment" : " payments") << ", total " << file->tally.AmountTotal()
        << '\n';
  }
  return true;
}

bool BatchFiles::Commit(std::ostream& out) {
  if (options_.dry_run) return DryRunSummary(out);
  // The first move that fails ends the run here, before ReportFiles, so the result gets its
  // summaries once all files are in place.
  for (const auto& file : files_)
    if (!file->target.Commit(*err_)) return false;
  ReportFiles();
  if (options_.quiet) return true;
  for (const auto& file : files_)
    out << Summary(file->target.shown(), file->read, file->tally, file->target.continuing())
        << '\n';
  return true;
}

}  // namespace vekbatch
