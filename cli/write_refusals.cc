#include "write_refusals.h"

#include <algorithm>
#include <string>

#include "batch_summary.h"
#include "cli_text.h"
#include "no_space.h"
#include "status_text.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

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

// Whether an account as the library reads it back (16 digits) has a suffix
// of 100 or more, which a layout whose field holds two suffix digits refuses
// with 22.
bool SuffixOver99(const std::string& account) { return account.size() == 16 && account[13] != '0'; }

// Why a layout refuses an account with 22 when its suffix is to blame.
const char* const kSuffixDoesNotFit =
    "its suffix, 100 or more, does not fit this layout, which holds only the last two suffix "
    "digits: the file would name another account";

// Why the library refused a payment with 22 (too large for the layout): the
// layout's limit it would pass, from the library's table and the file's
// figures so far, or, in a layout that writes the customer number in every
// payment, a continued file begun for another customer number.
void ReportTooLarge(const Payment& payment, const LayoutFacts* layout, const WriteOptions& options,
                    Report* report) {
  const TrailerFigures so_far = ReadTrailerFigures();
  const std::string& amount = payment.amount;
  if (layout != nullptr && !layout->max_payments.empty() && !so_far.count.empty() &&
      std::stoll(so_far.count) >= std::stoll(layout->max_payments)) {
    report->Line(payment.line, "the file holds " +
                                   WithThousands(std::to_string(std::stoll(so_far.count))) +
                                   " payments already, the most layout " + layout->name +
                                   " holds in a file: write the rest into a new file");
  } else if (layout != nullptr && !layout->max_amount.empty() &&
             CompareAmounts(amount, layout->max_amount) > 0) {
    report->Row(payment.line, kColumns[kAmount].name, payment.values[kAmount],
                "too large for layout " + layout->name + ", whose largest payment is " +
                    WithThousands(layout->max_amount));
  } else if (layout != nullptr && !layout->max_total.empty() && !so_far.total.empty() &&
             CompareAmounts(AddAmounts(so_far.total, amount), layout->max_total) > 0) {
    report->Row(payment.line, kColumns[kAmount].name, payment.values[kAmount],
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
    report->Row(payment.line, kColumns[kAmount].name, payment.values[kAmount],
                StatusText(VEK_VALUE_DOES_NOT_FIT, {StatusSource::kAddDetail, 0, false}));
  }
}

}  // namespace

void ReportHeaderRefusal(int16_t status, const WriteOptions& options, bool continuing,
                         std::ostream& err) {
  const char* option = "--from-account";
  std::string value = options.from_account.value_or("");
  // A full disk is no fault of the file or of the options.
  if (status == VEK_WRITE_FAILED && LibraryFoundNoSpace()) {
    err << "option --file: " << Quoted(options.file) << ": "
        << (continuing ? "continuing the existing file failed" : "writing the batch file failed")
        << ": " << kNoSpaceLeft << '\n';
    return;
  }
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

void ReportDetailRefusal(int16_t status, const Payment& payment, const LayoutFacts* layout,
                         const WriteOptions& options, Report* report) {
  const StatusOrigin origin{StatusSource::kAddDetail, 0, false};
  if (status == VEK_WRITE_FAILED) {
    report->Line(payment.line, StatusText(status, origin) +
                                   (LibraryFoundNoSpace() ? std::string(": ") + kNoSpaceLeft : ""));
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
}

}  // namespace vekbatch
