/*
 * Keeps a batch's header values, checking dates, transaction code and account as they are set. A
 * refused one still replaces the old value, so only the returned status tells of the refusal.
 * Setting a later process date does not recheck the due date; RollDatesForward does.
 */
#include "records/batch_header.h"

#include <algorithm>

#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

BatchHeader::BatchHeader(HeaderOwner& owner) : owner_(owner) {}

int16_t BatchHeader::SetProcessDate(const std::string& text) {
  process_date_ = std::make_unique<CalendarDate>();
  if (!process_date_->Parse(text)) return VEK_BAD_DATE;
  const CalendarDate today;
  if (process_date_->DayNumber() < today.DayNumber()) return VEK_BAD_DATE;
  return VEK_OK;
}

int16_t BatchHeader::SetDueDate(const std::string& text) {
  due_date_ = std::make_unique<CalendarDate>();
  if (!due_date_->Parse(text)) return VEK_BAD_DATE;
  // With no process date set, ProcessDate() makes one holding today, so the due date is then
  // measured against today.
  if (due_date_->DayNumber() < ProcessDate().DayNumber()) return VEK_BAD_DATE;
  return VEK_OK;
}

int16_t BatchHeader::SetCustomerNumber(const std::string& text) {
  // Compared before the member is overwritten; the same text again does not reach the owner.
  const bool changed = text != customer_number_;
  customer_number_ = text;
  if (!changed) return VEK_OK;
  return owner_.CustomerNumberChanged();
}

int16_t BatchHeader::SetTransactionCode(const std::string& text) {
  const int16_t status = StoreTransactionCode(text);
  // The setter keeps only codes of the value 0, 50 or 52: two digits are
  // already the code as written.
  transaction_code_value_ = LenientInteger(transaction_code_);
  // Other lengths are rebuilt from the value: "0" gives "00" and "0052" gives "52".
  transaction_code2_ = transaction_code_.size() == 2
                           ? transaction_code_
                           : PadLeft(std::to_string(transaction_code_value_), 2, '0');
  return status;
}

int16_t BatchHeader::StoreTransactionCode(const std::string& text) {
  if (text.empty()) {
    transaction_code_ = "00";
    return VEK_OK;
  }
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    transaction_code_ = "50";
    return VEK_BAD_TRANSACTION_CODE;
  }
  const int32_t value = LenientInteger(text);
  if (value == 0 || value == 50 || value == 52) {
    transaction_code_ = text;
    return VEK_OK;
  }
  // So 7 is kept as "00", while 51 or 60 is kept as "50".
  transaction_code_ = (value >= 1 && value <= 49) ? "00" : "50";
  return VEK_BAD_TRANSACTION_CODE;
}

int16_t BatchHeader::SetOriginatorAccount(const std::string& text) {
  // A new object each time, so a pointer taken earlier from OriginatorAccount() dangles after this
  // call.
  originator_account_ = std::make_unique<BankAccount>();
  const int16_t status = originator_account_->Assign(text);
  if (status != VEK_OK) return status;
  return owner_.OriginatorAccountChanged();
}

const CalendarDate& BatchHeader::ProcessDate() const {
  if (!process_date_) process_date_ = std::make_unique<CalendarDate>();
  return *process_date_;
}

const CalendarDate& BatchHeader::DueDate() const {
  if (!due_date_) due_date_ = std::make_unique<CalendarDate>();
  return *due_date_;
}

void BatchHeader::RollDatesForward() {
  CalendarDate today;
  // The process date moves first, because the due date is then compared with its new value.
  if (ProcessDate().DayNumber() < today.DayNumber()) SetProcessDate(today.Print());
  if (DueDate().DayNumber() < ProcessDate().DayNumber()) {
    const std::string process = ProcessDate().Print();
    SetDueDate(process);
  }
}

}  // namespace vekturo
