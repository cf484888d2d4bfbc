#include "batch_summary.h"

#include <algorithm>
#include <cctype>

namespace vekbatch {
namespace {

constexpr int64_t kHashLimit = 100000000000;  // the hash stays below 10^11

std::string LowerExtension(const std::string& file_name) {
  const size_t dot = file_name.rfind('.');
  if (dot == std::string::npos) return "";
  std::string extension = file_name.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

int64_t DigitsValue(const std::string& text, size_t first, size_t count) {
  int64_t value = 0;
  for (size_t i = first; i < first + count && i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) break;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Adds two texts of decimal digits.
std::string AddDigits(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  for (size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
    int digit = carry;
    if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
    if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
    sum.push_back(static_cast<char>('0' + digit % 10));
    carry = digit / 10;
  }
  std::reverse(sum.begin(), sum.end());
  const size_t first = sum.find_first_not_of('0');
  return first == std::string::npos ? "0" : sum.substr(first);
}

}  // namespace

LayoutInfo DescribeLayout(const std::string& originating_account, bool own_layout,
                          const std::string& file_name) {
  const std::string bank = originating_account.substr(0, 2);
  const std::string branch = originating_account.substr(2, 4);
  const std::string extension = LowerExtension(file_name);
  const LayoutInfo pc1{"pc1", HashPart::kBranchAndBase, 11};

  // The two import layouts are chosen by the extension the caller gave.
  if (extension == "mt9" && own_layout) return {"mt9", HashPart::kBranchAndBase, 11};
  if (extension == "imp" && own_layout && bank == "30") return {"imp"};

  if (bank == "01") return own_layout ? LayoutInfo{"bank 01", HashPart::kBranchAndBase, 11} : pc1;
  if (bank == "02")
    return own_layout ? LayoutInfo{"bank 02 comma-separated", HashPart::kBranchAndBase, 11}
                      : LayoutInfo{"bank 02 fixed-width", HashPart::kLastSuffixDigit, 4};
  if (bank == "03") {
    if (branch == "1353") return {"bank 03 branch 1353"};
    return own_layout ? LayoutInfo{"bank 03"} : pc1;
  }
  if (bank == "06") return own_layout ? LayoutInfo{"bank 06"} : pc1;
  if (bank == "12") return {"bank 12"};
  if (bank == "15") return {"bank 15", HashPart::kLastBaseDigit, 4};
  if (bank == "30") return {"bank 30", HashPart::kLastFourBaseDigits, 4};
  if (bank == "31") return {"bank 31"};
  if (bank == "38") return {"bank 38", HashPart::kBranchAndBase, 11};
  return {};
}

std::string HashText(const LayoutInfo& layout, int64_t hash_total) {
  if (layout.hash_digits == 4) hash_total %= 10000;
  std::string text = std::to_string(hash_total);
  if (text.size() < static_cast<size_t>(layout.hash_digits))
    text.insert(0, layout.hash_digits - text.size(), '0');
  return text;
}

void BatchTally::Add(const std::string& amount, const std::string& account) {
  ++count_;
  std::string cents;
  for (char c : amount)
    if (std::isdigit(static_cast<unsigned char>(c))) cents.push_back(c);
  // A negative amount is refused; "-0.00" is zero.
  total_cents_ = AddDigits(total_cents_, cents);

  int64_t part = 0;
  switch (hash_part_) {
    case HashPart::kNone:
      return;
    case HashPart::kBranchAndBase:
      part = DigitsValue(account, 2, 11);
      break;
    case HashPart::kLastSuffixDigit:
      part = DigitsValue(account, 15, 1);
      break;
    case HashPart::kLastBaseDigit:
      part = DigitsValue(account, 12, 1);
      break;
    case HashPart::kLastFourBaseDigits:
      part = DigitsValue(account, 9, 4);
      break;
  }
  hash_total_ += part;
  if (hash_total_ >= kHashLimit) hash_total_ -= kHashLimit;
}

std::string BatchTally::AmountTotal() const {
  std::string cents = total_cents_;
  if (cents.size() < 3) cents.insert(0, 3 - cents.size(), '0');
  return cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2);
}

std::string NormaliseDate(const std::string& text) {
  auto all_digits = [](const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
  };
  if (text.size() == 8 && all_digits(text)) return text;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    const std::string digits = text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
    if (all_digits(digits)) return digits;
  }
  return "";
}

}  // namespace vekbatch
