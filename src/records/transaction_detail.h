// The payment about to be added: properties 15 to 29.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "records/bank_account.h"

namespace vekturo {

class TransactionDetail {
 public:
  int16_t SetOtherPartyName(const std::string& text) {
    other_party_name_ = text;
    return 0;
  }
  // Accepts optional white space, an optional sign, digits, a point and exactly
  // two digits: 0, 18 for any other form, 19 for a negative value. A refused
  // amount leaves the property empty.
  int16_t SetAmount(const std::string& text);
  int16_t SetOtherPartyCode(const std::string& text) {
    other_party_code_ = text;
    return 0;
  }
  int16_t SetOtherPartyParticulars(const std::string& text) {
    other_party_particulars_ = text;
    return 0;
  }
  int16_t SetOtherPartyReference(const std::string& text) {
    other_party_reference_ = text;
    return 0;
  }
  // Validates the account: 0 or 2-7; a refused one leaves no account.
  int16_t SetOtherPartyAccount(const std::string& text);
  // Properties 21-29: stored, never read back.
  int16_t SetPaymentText(int property, const std::string& text);

  const std::string& OtherPartyName() const { return other_party_name_; }
  const std::string& Amount() const { return amount_; }
  // The amount in dollars; -0.00 counts as 0.
  double AmountValue() const;
  const std::string& OtherPartyCode() const { return other_party_code_; }
  const std::string& OtherPartyParticulars() const { return other_party_particulars_; }
  const std::string& OtherPartyReference() const { return other_party_reference_; }
  const BankAccount* OtherPartyAccount() const { return other_party_account_.get(); }
  // Properties 21-29 as stored.
  const std::string& PaymentText(int property) const;

 private:
  std::unique_ptr<BankAccount> other_party_account_ = std::make_unique<BankAccount>();
  std::string other_party_name_;
  std::string amount_;
  std::string other_party_code_;
  std::string other_party_particulars_;
  std::string other_party_reference_;
  std::string payment_texts_[9];  // properties 21-29
};

}  // namespace vekturo
