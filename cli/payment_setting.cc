/*
 * Carries one payment from its row into the open file through the library's detail properties,
 * which are shared state here. SetPayment fills them and WritePayment reads them back and adds the
 * detail, so no other payment may be set between the two. CheckAmountLimit works on the row alone.
 */
#include "payment_setting.h"

#include <algorithm>
#include <string>

#include "cli_text.h"
#include "export_values.h"
#include "status_text.h"
#include "vekturo.h"
#include "write_refusals.h"

namespace vekbatch {

std::string TwoDigitCode(const std::string& accepted) {
  // "007" keeps "7" and is padded to "07"; in "000" no other digit is found, so the size caps npos
  // and the empty rest becomes "00".
  std::string code = accepted.substr(std::min(accepted.find_first_not_of('0'), accepted.size()));
  if (code.size() < 2) code.insert(0, 2 - code.size(), '0');
  return code;
}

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

bool SetPayment(const Payment& payment, Report* report) {
  VekResetDetailProperties();
  bool ok = true;
  // A refused column does not end the loop, so one pass reports every bad column, while the row is
  // counted as refused once.
  for (size_t column = 0; column < kColumns.size(); ++column) {
    const std::string& value = payment.values[column];
    const int16_t property = kColumns[column].property;
    // Tested before amount_problem, so that a blank amount gets the library's text for a missing
    // one.
    if (column == kAmount && IsBlank(value)) {
      report->Row(payment.line, kColumns[column].name, value,
                  StatusText(VEK_NO_AMOUNT, {StatusSource::kAddDetail, 0, false}));
      ok = false;
      continue;
    }
    const std::string damage = column == kAccount  ? SpreadsheetDamage(value)
                               : column == kAmount ? payment.amount_problem
                                                   : "";
    if (!damage.empty()) {
      report->Row(payment.line, kColumns[column].name, value, damage);
      ok = false;
      continue;
    }
    std::string joined;  // an account with blanks between its parts, else unused
    if (column == kAccount && value.find_first_of(" \t") != std::string::npos)
      joined = AccountText(value);
    // The library gets the cleaned text, while the report quotes the value as the payment holds
    // it.
    const std::string& given = column == kAmount ? payment.amount : joined.empty() ? value : joined;
    const int16_t status = VekSetProperty(property, given.c_str());
    if (status != VEK_OK) {
      report->Row(payment.line, kColumns[column].name, value,
                  AccountStatusText(status, given, PropertySet(property)));
      ok = false;
    } else if (column == kAccount && *VekGetProperty(property) == '\0') {
      // The library accepted the text but holds no account from it, as a blank field may give.
      report->Row(payment.line, kColumns[column].name, value,
                  StatusText(VEK_NO_OTHER_PARTY_ACCOUNT, {StatusSource::kAddDetail, 0, false}));
      ok = false;
    }
  }
  if (!ok) report->RowRefused();
  return ok;
}

bool CheckAmountLimit(const Payment& payment, const LayoutFacts* layout, Report* report) {
  // Without a known limit any amount passes, and one equal to the largest still fits.
  if (layout == nullptr || layout->max_amount.empty() ||
      CompareAmounts(payment.amount, layout->max_amount) <= 0)
    return true;
  report->Row(payment.line, kColumns[kAmount].name, payment.values[kAmount],
              "too large for layout " + layout->name + ", whose largest payment is " +
                  WithThousands(layout->max_amount));
  report->RowRefused();
  return false;
}

bool WritePayment(const Payment& payment, const WriteOptions& options, BatchTally* meant,
                  MeantPayments* kept, Report* report, std::string* problem) {
  // What the file must hold once read back: the account and amount as the
  // library took them from the payments file's.
  const std::string account = VekGetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT);
  const std::string amount = VekGetProperty(VEK_PROP_AMOUNT);
  const int16_t status = VekAddDetail();
  if (status == VEK_OK) {
    // The library has taken the payment by now, so a false from kept->Add is explained in
    // `problem`, not in the report.
    meant->Add(amount);
    return kept->Add(account, Dollars(amount), payment, problem);
  }
  ReportDetailRefusal(status, payment, options, report);
  return false;
}

}  // namespace vekbatch
