#include "batch_warnings.h"

#include <algorithm>

#include "batch_summary.h"
#include "cli_text.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

// The property a layout writes instead in each payment (bank 38's copies).
int16_t PaymentCopyOf(int16_t property) {
  switch (property) {
    case VEK_PROP_ORIGINATOR_NAME:
      return VEK_PROP_DETAIL_ORIGINATOR_NAME;
    case VEK_PROP_ORIGINATOR_CODE:
      return VEK_PROP_DETAIL_ORIGINATOR_CODE;
    case VEK_PROP_ORIGINATOR_REFERENCE:
      return VEK_PROP_DETAIL_ORIGINATOR_REFERENCE;
    case VEK_PROP_OTHER_PARTY_NAME:
      return VEK_PROP_DETAIL_OTHER_PARTY_NAME;
    default:
      return 0;
  }
}

// A digest of the account and of the amount's digits ("1.50" and "01.50"
// are one amount).
uint64_t Digest(const std::string& account, const std::string& amount) {
  uint64_t digest = 14695981039346656037ull;
  const auto add = [&digest](char c) {
    digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  };
  for (char c : account) add(c);
  add('/');
  bool leading = true;
  for (char c : amount) {
    if (c < '0' || c > '9' || (leading && c == '0')) continue;
    leading = false;
    add(c);
  }
  return digest == 0 ? 1 : digest;  // 0 marks a free slot
}

}  // namespace

BatchWarnings::BatchWarnings(std::string payments_path, size_t shown_at_most)
    : payments_path_(std::move(payments_path)), shown_at_most_(shown_at_most) {}

void BatchWarnings::Add(const std::string& text) {
  if (kept_.size() < shown_at_most_) kept_.push_back("warning: " + text);
  ++count_;
}

void BatchWarnings::Unwritten(const std::string& what, int16_t property,
                              const LayoutFacts* layout) {
  if (layout == nullptr) return;
  const auto writes = [layout](int16_t p) {
    return p != 0 &&
           std::find(layout->texts.begin(), layout->texts.end(), p) != layout->texts.end();
  };
  if (writes(property) || writes(PaymentCopyOf(property))) return;
  Add(what + ": layout " + layout->name + " does not write it");
}

void BatchWarnings::DueToday(const std::string& due_date) {
  Add("the due date, " + due_date.substr(0, 4) + "-" + due_date.substr(4, 2) + "-" +
      due_date.substr(6, 2) + ", is today: a bank may pay a batch due today only a day later");
}

void BatchWarnings::Text(int line, const char* column, const std::string& value) {
  const bool line_break = value.find_first_of("\r\n") != std::string::npos;
  const bool outside_ascii =
      std::any_of(value.begin(), value.end(), [](char c) { return (c & 0x80) != 0; });
  if (!line_break && !outside_ascii) return;
  const std::string where =
      payments_path_ + ":" + std::to_string(line) + ": column " + column + ": " + Quoted(value);
  if (line_break) Add(where + ": a line break, which is written as a space");
  if (outside_ascii)
    Add(where + ": bytes outside ASCII, which the bank's system may not read as meant");
}

void BatchWarnings::Amount(int line, const std::string& account, const std::string& amount) {
  const auto where = [&] { return payments_path_ + ":" + std::to_string(line) + ": "; };
  if (CompareAmounts(amount, "0.00") == 0)
    Add(where() + "column amount: " + Quoted(amount) + ": a payment of nothing");
  if (tracked_ >= kRepeatsTracked) return;
  if (seen_.empty()) seen_.assign(2 * kRepeatsTracked, 0);
  const uint64_t digest = Digest(account, amount);
  for (size_t slot = digest % seen_.size();; slot = (slot + 1) % seen_.size()) {
    if (seen_[slot] == digest) {
      if (kept_.size() < shown_at_most_)
        Add(where() + "the account " + account + " is paid " + AddAmounts(amount, "0.00") +
            " a second time");
      else
        ++count_;
      return;
    }
    if (seen_[slot] == 0) {
      seen_[slot] = digest;
      ++tracked_;
      return;
    }
  }
}

void BatchWarnings::Print(std::ostream& err) const {
  for (const std::string& warning : kept_) err << warning << '\n';
  if (count_ > kept_.size())
    err << "... and " << count_ - kept_.size() << " more warnings (--dry-run shows up to "
        << "1,000)\n";
  if (count_ > 0) err << count_ << (count_ == 1 ? " warning" : " warnings") << ".\n";
}

}  // namespace vekbatch
