/*
 * Turns amount texts into whole cents, adds and prints them, and checks dates. Amounts are handled
 * as 64-bit integers, not floating point, so sums are exact until they stop at kMostCents.
 * AmountCents does the reading for the tally, AddAmounts and CompareAmounts, and CentsAsDollars
 * turns a sum back into text. NormaliseDate settles only the form of a date; IsCalendarDate takes
 * that form and tests the day.
 */
#include "batch_summary.h"

#include <algorithm>
#include <cctype>

namespace vekbatch {

namespace {

// The blanks std::isspace finds in the "C" locale, without asking the locale
// for each byte of every amount.
bool IsBlankByte(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool AmountCents(const std::string& amount, int64_t* cents) {
  size_t i = 0;
  while (i < amount.size() && IsBlankByte(amount[i])) ++i;
  if (i < amount.size() && (amount[i] == '+' || amount[i] == '-')) ++i;
  size_t end = amount.size();
  while (end > i && IsBlankByte(amount[end - 1])) --end;
  const size_t point = amount.find('.', i);
  const size_t whole_end = point == std::string::npos || point >= end ? end : point;
  // A point needs exactly two characters after it: in "5.00" it is at 1 and the end at 4, a
  // difference of 3.
  if (whole_end != end && end - whole_end != 3) return false;
  int64_t value = 0;
  bool most = false;
  for (size_t k = i; k < end; ++k) {
    if (k == whole_end) continue;
    const char c = amount[k];
    if (c < '0' || c > '9') return false;
    const int digit = c - '0';
    // Tested before multiplying, since signed overflow is undefined. Past the limit the loop still
    // runs on, so that a later non-digit is refused.
    if (value > (kMostCents - digit) / 10) most = true;
    if (!most) value = value * 10 + digit;
  }
  if (whole_end == end) {  // whole dollars
    most = most || value > kMostCents / 100;
    if (!most) value *= 100;
  }
  if (i == end || (whole_end == i && end - i == 1)) return false;
  *cents = most ? kMostCents : value;
  return true;
}

std::string CentsAsDollars(int64_t cents) {
  std::string digits = std::to_string(cents);
  // Leaves a digit before the point: 5 becomes "005", then "0.05".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

// The subtraction avoids computing a sum that overflows; b must not be negative, or the
// subtraction would overflow itself.
int64_t AddCents(int64_t a, int64_t b) { return a > kMostCents - b ? kMostCents : a + b; }

void BatchTally::Add(const std::string& amount) {
  ++count_;
  int64_t cents = 0;
  // A text that does not parse is counted but adds nothing. The qualified name is needed because
  // the member AddCents hides the free function.
  if (AmountCents(amount, &cents)) cents_ = vekbatch::AddCents(cents_, cents);
}

std::string AddAmounts(const std::string& a, const std::string& b) {
  int64_t x = 0, y = 0;
  // A text that does not parse leaves its zero, so it adds nothing to the sum.
  AmountCents(a, &x);
  AmountCents(b, &y);
  return CentsAsDollars(AddCents(x, y));
}

int CompareAmounts(const std::string& a, const std::string& b) {
  int64_t x = 0, y = 0;
  AmountCents(a, &x);
  AmountCents(b, &y);
  return x < y ? -1 : (x == y ? 0 : 1);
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

bool IsCalendarDate(const std::string& yyyymmdd) {
  if (yyyymmdd.size() != 8 || !std::all_of(yyyymmdd.begin(), yyyymmdd.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      }))
    return false;
  const int year = std::stoi(yyyymmdd.substr(0, 4));
  const int month = std::stoi(yyyymmdd.substr(4, 2));
  const int day = std::stoi(yyyymmdd.substr(6, 2));
  if (year < 1601 || month < 1 || month > 12 || day < 1) return false;
  // 2000 is a leap year, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return day <= days[month - 1];
}

}  // namespace vekbatch
