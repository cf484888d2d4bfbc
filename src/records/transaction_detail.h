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
  // Properties 15, 17, 18, 19 and 21-29, the payment's texts: kept as given,
  // always VEK_OK. Properties 21-29 are never read back.
  int16_t SetText(int property, std::string_view text) {
    texts_[property - kFirstProperty].Assign(text);
    return 0;
  }
  // Accepts optional white space, an optional sign, digits, a point and exactly
  // two digits: VEK_OK, VEK_BAD_AMOUNT for any other form, VEK_NEGATIVE_AMOUNT
  // for a negative value. A refused
  // amount leaves the property empty.
  int16_t SetAmount(std::string_view text);
  // Validates the account: VEK_OK or BankAccount::Assign's refusal; a refused
  // one leaves no account.
  int16_t SetOtherPartyAccount(std::string_view text);
  // Empties every property, as a new record is; the storage is kept for the
  // next payment.
  void Clear();

  const FieldText& OtherPartyName() const { return texts_[15 - kFirstProperty]; }
  const std::string& Amount() const { return amount_; }
  // The amount as the caller wrote it, without the white space before it and
  // without a "-" (which only zero can carry): " -0.00" gives "0.00".
  std::string_view AmountAsWritten() const {
    return std::string_view(amount_).substr(amount_written_at_);
  }
  // The amount in whole cents; -0.00 counts as 0.
  int64_t AmountCents() const { return amount_cents_; }
  const FieldText& OtherPartyCode() const { return texts_[17 - kFirstProperty]; }
  const FieldText& OtherPartyParticulars() const { return texts_[18 - kFirstProperty]; }
  const FieldText& OtherPartyReference() const { return texts_[19 - kFirstProperty]; }
  // Never null: the record makes its account with itself.
  const BankAccount* OtherPartyAccount() const { return other_party_account_.get(); }
  // Properties 21-29 as stored.
  const FieldText& PaymentText(int property) const { return texts_[property - kFirstProperty]; }

 private:
  static constexpr int kFirstProperty = 15;
  static constexpr int kLastProperty = 29;

  std::unique_ptr<BankAccount> other_party_account_ = std::make_unique<BankAccount>();
  // The texts by property, 15 to 29; those of 16 and 20 stay empty.
  FieldText texts_[kLastProperty - kFirstProperty + 1];
  std::string amount_;
  int64_t amount_cents_ = 0;  // of amount_, read once per set
  std::size_t amount_written_at_ = 0;
};

}  // namespace vekturo
