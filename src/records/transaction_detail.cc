#include "records/transaction_detail.h"

#include "output/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// Optional white space, optional sign, digits (possibly none), ".", exactly two
// digits, nothing after: "1,234.56" or "12.3a" would otherwise pay a different
// amount than the caller meant.
bool IsAmountText(const std::string& text) {
  std::string::size_type i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return text.size() - i == 3 && text[i] == '.' && IsDigit(text[i + 1]) && IsDigit(text[i + 2]);
}

}  // namespace

int16_t TransactionDetail::SetAmount(const std::string& text) {
  amount_.clear();
  if (TextToDouble(text) < 0.0) return VEK_NEGATIVE_AMOUNT;
  if (!IsAmountText(text)) return VEK_BAD_AMOUNT;
  amount_ = text;
  return VEK_OK;
}

double TransactionDetail::AmountValue() const { return TextToDouble(amount_) + 0.0; }

int16_t TransactionDetail::SetOtherPartyAccount(const std::string& text) {
  other_party_account_ = std::make_unique<BankAccount>();
  return other_party_account_->Assign(text);
}

int16_t TransactionDetail::SetPaymentText(int property, const std::string& text) {
  payment_texts_[property - VEK_PROP_DETAIL_ORIGINATOR_NAME] = text;
  return VEK_OK;
}

const std::string& TransactionDetail::PaymentText(int property) const {
  return payment_texts_[property - VEK_PROP_DETAIL_ORIGINATOR_NAME];
}

}  // namespace vekturo
