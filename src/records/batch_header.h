// The batch-level properties 5 to 14: dates, the originator's texts, the
// customer number, the transaction code and the originating account.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "helpers/field_text.h"
#include "records/bank_account.h"
#include "records/calendar_date.h"

namespace vekturo {

// What the header tells the batch it belongs to, whose file name can follow
// the originating account and the customer number. Each returns VEK_OK or the
// status of naming the file again.
class HeaderOwner {
 public:
  virtual ~HeaderOwner() = default;
  // A valid or empty originating account has been set.
  virtual int16_t OriginatorAccountChanged() = 0;
  // The customer number has been set to another text.
  virtual int16_t CustomerNumberChanged() = 0;
};

class BatchHeader {
 public:
  explicit BatchHeader(HeaderOwner& owner);

  // VEK_OK, or VEK_BAD_DATE for a text that is not a valid YYYYMMDD date (the date then holds
  // today) or a date before today (the date is kept all the same).
  int16_t SetProcessDate(const std::string& text);
  // VEK_OK, or VEK_BAD_DATE for an invalid text (the date then holds today) or a date before
  // the process date (kept all the same).
  int16_t SetDueDate(const std::string& text);
  int16_t SetOriginatorName(const std::string& text) {
    originator_name_.Assign(text);
    return 0;
  }
  int16_t SetOriginatorParticulars(const std::string& text) {
    originator_particulars_.Assign(text);
    return 0;
  }
  int16_t SetOriginatorCode(const std::string& text) {
    originator_code_.Assign(text);
    return 0;
  }
  int16_t SetOriginatorReference(const std::string& text) {
    originator_reference_.Assign(text);
    return 0;
  }
  int16_t SetBatchDescription(const std::string& text) {
    batch_description_.Assign(text);
    return 0;
  }
  // Stores the text; a changed number is told to the owner.
  int16_t SetCustomerNumber(const std::string& text);
  // Accepts "", 0, 50 and 52 (any number of leading zeros); otherwise stores
  // "00" (for 1-49) or "50" and returns VEK_BAD_TRANSACTION_CODE.
  int16_t SetTransactionCode(const std::string& text);
  // Validates the account (VEK_OK or BankAccount::Assign's refusal); a valid
  // or empty one is told to the
  // owner.
  int16_t SetOriginatorAccount(const std::string& text);

  // The dates are made holding today when first asked for, if never set.
  const CalendarDate& ProcessDate() const;
  const CalendarDate& DueDate() const;
  const FieldText& OriginatorName() const { return originator_name_; }
  const FieldText& OriginatorParticulars() const { return originator_particulars_; }
  const FieldText& OriginatorCode() const { return originator_code_; }
  const FieldText& OriginatorReference() const { return originator_reference_; }
  const FieldText& BatchDescription() const { return batch_description_; }
  const std::string& CustomerNumber() const { return customer_number_; }
  const std::string& TransactionCode() const { return transaction_code_; }
  // The code as a record writes it: always two digits, "00", "50" or "52".
  const std::string& TransactionCode2() const { return transaction_code2_; }
  // The code's value, 0, 50 or 52: the setter keeps no other.
  int TransactionCodeValue() const { return transaction_code_value_; }
  // Whether the batch is of credits, code 50 or 52.
  bool IsCreditBatch() const { return transaction_code_value_ > 49; }
  // Never null: the header makes its account record with itself.
  const BankAccount* OriginatorAccount() const { return originator_account_.get(); }

  // Moves a process date in the past to today, then a due date before the
  // process date to the process date, through the setters above.
  void RollDatesForward();

 private:
  // Keeps the accepted code, or the one a refused code stands for.
  int16_t StoreTransactionCode(const std::string& text);

  HeaderOwner& owner_;
  std::unique_ptr<BankAccount> originator_account_ = std::make_unique<BankAccount>();
  mutable std::unique_ptr<CalendarDate> process_date_;
  mutable std::unique_ptr<CalendarDate> due_date_;
  FieldText originator_name_;
  FieldText originator_particulars_;
  FieldText originator_code_;
  FieldText originator_reference_;
  FieldText batch_description_;
  std::string customer_number_ = "0";
  std::string transaction_code_ = "50";
  // Of transaction_code_, worked out when it is set: payments ask for them.
  std::string transaction_code2_ = "50";
  int transaction_code_value_ = 50;
};

}  // namespace vekturo
