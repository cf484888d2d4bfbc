#include "records/transaction_detail.h"

#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// Optional white space, optional sign, digits (possibly none), ".", exactly two
// digits, nothing after: "1,234.56" or "12.3a" would otherwise pay a different
// amount than the caller meant.
bool IsAmountText(std::string_view text) {
  std::string_view::size_type i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return text.size() - i == 3 && text[i] == '.' && IsDigit(text[i + 1]) && IsDigit(text[i + 2]);
}

}  // namespace

int16_t TransactionDetail::SetAmount(std::string_view text) {
  amount_.clear();
  amount_cents_ = 0;
  amount_written_at_ = 0;
  // Any text that starts as a negative number is refused as one.
  if (StartsAsNegativeNumber(text)) return VEK_NEGATIVE_AMOUNT;
  if (!IsAmountText(text)) return VEK_BAD_AMOUNT;
  amount_.assign(text.data(), text.size());
  // The form is known: white space, a sign ("-" only on zero), then dollars.
  std::size_t at = 0;
  while (IsWhiteSpace(text[at])) ++at;
  amount_written_at_ = text[at] == '-' ? at + 1 : at;
  if (text[at] == '+' || text[at] == '-') ++at;
  DollarsToCents(text.substr(at), amount_cents_);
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
