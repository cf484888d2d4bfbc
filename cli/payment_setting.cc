#include "payment_setting.h"

#include <algorithm>
#include <string>

#include "cli_text.h"
#include "export_values.h"
#include "status_text.h"
#include "vekturo.h"
#include "write_refusals.h"

namespace vekbatch {
namespace {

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

}  // namespace

std::string TwoDigitCode(const std::string& accepted) {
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

bool WritesPaymentCopies(const LayoutFacts* layout) {
  if (layout == nullptr) return true;
  return std::any_of(layout->texts.begin(), layout->texts.end(), [](int property) {
    return property >= VEK_PROP_DETAIL_ORIGINATOR_NAME &&
           property <= VEK_PROP_DETAIL_TRANSACTION_CODE;
  });
}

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
    const std::string& given = column == kAmount ? payment.amount : joined.empty() ? value : joined;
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

bool CheckAmountLimit(const Payment& payment, const LayoutFacts* layout, Report* report) {
  if (layout == nullptr || layout->max_amount.empty() ||
      CompareAmounts(payment.amount, layout->max_amount) <= 0)
    return true;
  report->Row(payment.line, kColumns[kAmount].name, payment.values[kAmount],
              "too large for layout " + layout->name + ", whose largest payment is " +
                  WithThousands(layout->max_amount));
  report->RowRefused();
  return false;
}

IntendedPayment Meant(const Payment& payment) {
  VekResetDetailProperties();
  const std::string& account = payment.values[kAccount];
  VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, account.find_first_of(" \t") == std::string::npos
                                                   ? account.c_str()
                                                   : AccountText(account).c_str());
  VekSetProperty(VEK_PROP_AMOUNT, payment.amount.c_str());
  return {VekGetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT), Dollars(VekGetProperty(VEK_PROP_AMOUNT)),
          payment.values[kName], ""};
}

bool WritePayment(const Payment& payment, const WriteOptions& options, BatchTally* meant,
                  Report* report) {
  meant->Add(VekGetProperty(VEK_PROP_AMOUNT));  // what the file must hold once read back
  const int16_t status = VekAddDetail();
  if (status == VEK_OK) return true;
  ReportDetailRefusal(status, payment, options, report);
  return false;
}

}  // namespace vekbatch
