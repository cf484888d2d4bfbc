/*
 * Handles amounts kept as text, and lines split at commas. AmountField drops a leading minus
 * without looking at the digits, so it relies on the amount having been checked before.
 */
#include "formats/comma_amount_fields.h"

#include "helpers/formatting.h"

namespace vekturo {

std::string AmountField(const std::string& amount) {
  const std::string text = Trim(amount);
  return (!text.empty() && text[0] == '-') ? text.substr(1) : text;
}

bool IsAmountField(const std::string& text) {
  const std::string::size_type i = (!text.empty() && text[0] == '+') ? 1 : 0;
  if (text.size() < i + 3) return false;
  // The point must stand third from the end: in "+.05" it is at 1, leaving no digits after the
  // sign, while "0.5" has a "0" there and fails.
  const std::string::size_type point = text.size() - 3;
  return AllDigits(text.substr(i, point - i)) && text[point] == '.' && IsDigit(text[point + 1]) &&
         IsDigit(text[point + 2]);
}

std::vector<std::string> SplitAtCommas(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace vekturo
