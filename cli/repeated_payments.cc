#include "repeated_payments.h"

namespace vekbatch {
namespace {

// A digest of the account and of the amount's digits ("1.50" and "01.50"
// are one amount).
uint64_t Digest(std::string_view account, std::string_view amount) {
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

bool RepeatedPayments::Repeats(std::string_view account, std::string_view amount) {
  if (tracked_ >= kTracked) return false;
  if (seen_.empty()) seen_.assign(2 * kTracked, 0);
  const uint64_t digest = Digest(account, amount);
  for (size_t slot = digest % seen_.size();; slot = (slot + 1) % seen_.size()) {
    if (seen_[slot] == digest) return true;
    if (seen_[slot] == 0) {
      seen_[slot] = digest;
      ++tracked_;
      return false;
    }
  }
}

}  // namespace vekbatch
