#include "records/transaction_detail.h"

#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

int16_t TransactionDetail::SetAmount(std::string_view text) {
  amount_.clear();
  amount_cents_ = 0;
  amount_written_at_ = 0;
  // Optional white space, optional sign, digits (possibly none), ".", exactly
  // two digits, nothing after: "1,234.56" or "12.3a" would otherwise pay a
  // different amount than the caller meant.
  std::size_t at = 0;
  while (at < text.size() && IsWhiteSpace(text[at])) ++at;
  const char sign = at < text.size() ? text[at] : '\0';
  const std::size_t dollars_at = sign == '+' || sign == '-' ? at + 1 : at;
  int64_t cents = 0;
  if (!DollarsToCents(text.substr(dollars_at), cents)) {
    // Any text that starts as a negative number is refused as one.
    return StartsAsNegativeNumber(text) ? VEK_NEGATIVE_AMOUNT : VEK_BAD_AMOUNT;
  }
  if (sign == '-' && cents != 0) return VEK_NEGATIVE_AMOUNT;  // "-0.00" is zero
  amount_.append(text.data(), text.size());  // emptied above: no overlap to look for
  amount_cents_ = cents;
  amount_written_at_ = sign == '-' ? at + 1 : at;
  return VEK_OK;
}

int16_t TransactionDetail::SetOtherPartyAccount(std::string_view text) {
  return other_party_account_->Assign(text);
}

void TransactionDetail::Clear() {
  other_party_account_->Assign(std::string_view());
  for (FieldText& text : texts_) text.Clear();
  amount_.clear();
  amount_cents_ = 0;
  amount_written_at_ = 0;
}

}  // namespace vekturo
