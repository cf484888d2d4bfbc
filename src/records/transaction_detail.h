// The payment about to be added: properties 15 to 29.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "helpers/field_text.h"
#include "records/bank_account.h"

namespace vekturo {

class TransactionDetail {
 public:
  int16_t SetOtherPartyName(std::string_view text) {
    other_party_name_.Assign(text);
    return 0;
  }
  // Accepts optional white space, an optional sign, digits, a point and exactly
  // two digits: VEK_OK, VEK_BAD_AMOUNT for any other form, VEK_NEGATIVE_AMOUNT
  // for a negative value. A refused
  // amount leaves the property empty.
  int16_t SetAmount(std::string_view text);
  int16_t SetOtherPartyCode(std::string_view text) {
    other_party_code_.Assign(text);
    return 0;
  }
  int16_t SetOtherPartyParticulars(std::string_view text) {
    other_party_particulars_.Assign(text);
    return 0;
  }
  int16_t SetOtherPartyReference(std::string_view text) {
    other_party_reference_.Assign(text);
    return 0;
  }
  // Validates the account: VEK_OK or BankAccount::Assign's refusal; a refused
  // one leaves no account.
  int16_t SetOtherPartyAccount(std::string_view text);
  // Properties 21-29: stored, never read back.
  int16_t SetPaymentText(int property, std::string_view text);
  // Empties every property, as a new record is; the storage is kept for the
  // next payment.
  void Clear();

  const FieldText& OtherPartyName() const { return other_party_name_; }
  const std::string& Amount() const { return amount_; }
  // The amount as the caller wrote it, without the white space before it and
  // without a "-" (which only zero can carry): " -0.00" gives "0.00".
  std::string_view AmountAsWritten() const {
    return std::string_view(amount_).substr(amount_written_at_);
  }
  // The amount in whole cents; -0.00 counts as 0.
  int64_t AmountCents() const { return amount_cents_; }
  const FieldText& OtherPartyCode() const { return other_party_code_; }
  const FieldText& OtherPartyParticulars() const { return other_party_particulars_; }
  const FieldText& OtherPartyReference() const { return other_party_reference_; }
  // Never null: the record makes its account with itself.
  const BankAccount* OtherPartyAccount() const { return other_party_account_.get(); }
  // Properties 21-29 as stored.
  const FieldText& PaymentText(int property) const;

 private:
  std::unique_ptr<BankAccount> other_party_account_ = std::make_unique<BankAccount>();
  FieldText other_party_name_;
  std::string amount_;
  int64_t amount_cents_ = 0;  // of amount_, read once per set
  std::size_t amount_written_at_ = 0;
  FieldText other_party_code_;
  FieldText other_party_particulars_;
  FieldText other_party_reference_;
  FieldText payment_texts_[9];  // properties 21-29
};

}  // namespace vekturo
