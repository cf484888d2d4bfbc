/*
 * Gathers a batch's warnings at two stages and hands them to the caller's BatchWarnings, keeping
 * no state of its own. WarnOfBatch and WarnOfPayment look at the values going in.
 * WarnOfHeldOptions and WarnOfHeldTexts compare given values with the library's last read, where
 * number 0 holds the batch values and 1 the first payment, so another read in between would make
 * them compare with the wrong file.
 */
#include "write_warnings.h"

#include <string>

#include "cli_text.h"
#include "payment_setting.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

// True when a batch text of the file read last (properties 7-12) holds
// `given` within it, in any case: a layout that joins two texts in one field
// gives them back as one.
bool HeldInAnotherText(const std::string& given) {
  // Trims spaces and tabs at both ends and raises only a to z, leaving other bytes as they are. An
  // all-blank text becomes empty, which find would match anywhere, so callers must skip blank
  // values first.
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

}  // namespace

void WarnOfHeldOptions(const WriteOptions& options, const FileRead& read, BatchWarnings* warnings) {
  struct Given {
    const char* option;
    const std::optional<std::string>& value;
    int16_t property;
    // False limits the check to presence: such a value is neither searched for within other texts
    // nor compared for cuts.
    bool text;
    const char* value_name;  // as convert names a value of the file it converts
  };
  const Given given[] = {
      {"--process-date", options.process_date, VEK_PROP_PROCESS_DATE, false, "process date"},
      {"--due-date", options.due_date, VEK_PROP_DUE_DATE, false, "due date"},
      {"--name", options.name, VEK_PROP_ORIGINATOR_NAME, true, "originator name"},
      {"--particulars", options.particulars, VEK_PROP_ORIGINATOR_PARTICULARS, true,
       "originator particulars"},
      {"--code", options.code, VEK_PROP_ORIGINATOR_CODE, true, "originator code"},
      {"--reference", options.reference, VEK_PROP_ORIGINATOR_REFERENCE, true,
       "originator reference"},
      {"--description", options.description, VEK_PROP_BATCH_DESCRIPTION, true, "batch description"},
      {"--customer-number", options.customer_number, VEK_PROP_CUSTOMER_NUMBER, true,
       "customer number"},
      {"--transaction-code", options.transaction_code, VEK_PROP_TRANSACTION_CODE, false,
       "transaction code"},
  };
  for (const Given& option : given) {
    if (!option.value || IsBlank(*option.value)) continue;
    std::string held = VekGetReadProperty(0, option.property);
    const int16_t copy = PaymentCopyOf(option.property);
    // The payment's copy is tried only when the batch value is empty, the property has a copy (not
    // 0) and a payment 1 exists to read.
    if (held.empty() && copy != 0 && read.count > 0) held = VekGetReadProperty(1, copy);
    const std::string what = options.values_of_file.empty()
                                 ? std::string("option ") + option.option
                                 : options.values_of_file + "'s " + option.value_name;
    // Must come before Unwritten: given "Wages", a held "ACME WAGES" matches at position 5, so
    // nothing is warned.
    if (held.empty() && option.text && HeldInAnotherText(*option.value))
      continue;  // a layout that writes it joined to another text
    if (held.empty())
      warnings->Unwritten(what, read.layout);
    else if (option.text)
      warnings->Held(0, what, *option.value, CompareText(held, *option.value));
  }
}

void WarnOfHeldTexts(const std::array<bool, kColumns.size()>& has_column, const Payment& payment,
                     int32_t number, const IntendedPayment& held, BatchWarnings* warnings,
                     std::array<bool, kColumns.size()>* given,
                     std::array<bool, kColumns.size()>* held_somewhere) {
  for (size_t column = kName; column < kColumns.size(); ++column) {
    const std::string& value = payment.values[column];
    // Flags are only ever set here, never cleared, so they add up over the payments and the caller
    // must start them false.
    if (!has_column[column] || IsBlank(value)) continue;
    (*given)[column] = true;
    // The view copies nothing, so the text it points to must stay unchanged until CompareText is
    // done.
    const std::string_view text = column == kName
                                      ? std::string_view(held.name)
                                      : VekGetReadProperty(number, kColumns[column].property);
    // Leaves given set without held_somewhere, which marks a column that no payment so far was
    // found to hold.
    if (text.empty()) continue;
    (*held_somewhere)[column] = true;
    const HeldText compared = CompareText(text, value);
    if (compared.cut || compared.replaced)
      warnings->Held(payment.line, std::string("column ") + kColumns[column].name, value, compared);
  }
}

void WarnOfBatch(const std::string& due_date, BatchWarnings* warnings) {
  // Compared as text, so both dates must have the same form.
  if (due_date == TodayOnLocalClock()) warnings->DueToday(due_date);
}

void WarnOfPayment(const Payment& payment, BatchWarnings* warnings) {
  for (size_t column = kAmount + 1; column < kColumns.size(); ++column)
    warnings->Text(payment.line, kColumns[column].name, payment.values[column]);
  // The account comes from the library's current properties, not from the payment, so this must
  // run while they still hold this payment's account.
  warnings->Amount(payment.line, VekGetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT), payment.amount,
                   payment.cents);
}

}  // namespace vekbatch
