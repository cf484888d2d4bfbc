/*
 * Adds and compares money as whole cents and checks dates, without floating point, so totals stay
 * exact at any size. Amount texts become digit strings through Cents, are summed by AddDigits and
 * turn back into dollars through Dollars. BatchTally takes a faster path for ordinary amounts,
 * collecting them in a 64-bit number that it moves into its digit string when it grows large; the
 * total is the sum of both parts.
 */
#include "batch_summary.h"

#include <algorithm>
#include <cctype>

namespace vekbatch {
namespace {

// Adds two texts of decimal digits.
std::string AddDigits(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  // Works from the last digit and runs on while a carry remains: "95" and "7" give 2, 0 and 1,
  // reversed to "102".
  for (size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
    int digit = carry;
    if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
    if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
    sum.push_back(static_cast<char>('0' + digit % 10));
    carry = digit / 10;
  }
  std::reverse(sum.begin(), sum.end());
  // Leading zeros are dropped because CompareAmounts relies on length; a sum of zeros or of empty
  // texts becomes "0".
  const size_t first = sum.find_first_not_of('0');
  return first == std::string::npos ? "0" : sum.substr(first);
}

// Whole cents as digits without leading zeros, from an amount text with two
// decimals (or none). A negative amount is refused before; "-0.00" is zero.
std::string Cents(const std::string& amount) {
  std::string digits;
  for (char c : amount)
    if (std::isdigit(static_cast<unsigned char>(c))) digits.push_back(c);
  // "12" means whole dollars and becomes "1200", while "12.00" already carries its cents.
  if (amount.find('.') == std::string::npos) digits += "00";
  return AddDigits(digits, "0");
}

std::string Dollars(std::string cents) {
  // Pads to three digits so that one stays before the point: "5" becomes "005" and then "0.05".
  if (cents.size() < 3) cents.insert(0, 3 - cents.size(), '0');
  return cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2);
}

}  // namespace

bool AmountCents(const std::string& amount, uint64_t* cents) {
  *cents = 0;
  int digits = 0;
  for (char c : amount) {
    if (!std::isdigit(static_cast<unsigned char>(c))) continue;
    *cents = *cents * 10 + static_cast<uint64_t>(c - '0');
    // Stops at the 18th digit, well before 64 bits could overflow. Leading zeros count as digits
    // too.
    if (++digits > 17) return false;
  }
  return amount.find('.') != std::string::npos;
}

bool BatchTally::SmallCents(uint64_t* cents) const {
  *cents = pending_cents_;
  // While nothing has moved to the digit string, the pending number is the whole total and is
  // below the limit.
  return total_cents_ == "0";
}

void BatchTally::Add(const std::string& amount) {
  ++count_;
  // Most amounts fit a 64-bit number of cents; they are added as numbers
  // until the sum nears its limit, the rest as digits.
  uint64_t cents = 0;
  if (!AmountCents(amount, &cents)) {
    total_cents_ = AddDigits(total_cents_, Cents(amount));
    return;
  }
  // Before this line the sum is below 10^18 and the amount below 10^17, so it cannot overflow.
  pending_cents_ += cents;
  if (pending_cents_ >= kPendingLimit) {
    total_cents_ = AddDigits(total_cents_, std::to_string(pending_cents_));
    pending_cents_ = 0;
  }
}

std::string BatchTally::AmountTotal() const {
  return Dollars(AddDigits(total_cents_, std::to_string(pending_cents_)));
}

std::string AddAmounts(const std::string& a, const std::string& b) {
  return Dollars(AddDigits(Cents(a), Cents(b)));
}

int CompareAmounts(const std::string& a, const std::string& b) {
  const std::string x = Cents(a);
  const std::string y = Cents(b);
  // Without leading zeros the longer number is the larger: 123450 against 99999. At equal length,
  // text order is number order.
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  return x < y ? -1 : (x == y ? 0 : 1);
}

// Only the form is checked, so "2024-02-30" gives "20240230"; IsCalendarDate is what rejects it.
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
  // The month must be in range before it indexes the table of days below.
  if (year < 1601 || month < 1 || month > 12 || day < 1) return false;
  // By this rule 2000 is a leap year and 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return day <= days[month - 1];
}

}  // namespace vekbatch
