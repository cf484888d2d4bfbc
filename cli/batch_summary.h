// What vekbatch adds up about a batch it writes: the number of payments and
// their amount total, in this run (a continued file's trailer, which the
// library tells, holds those of the whole file).
#ifndef VEKBATCH_BATCH_SUMMARY_H
#define VEKBATCH_BATCH_SUMMARY_H

#include <climits>
#include <cstdint>
#include <string>

namespace vekbatch {

// Money is a count of whole cents in 64 bits, as the library holds it: an
// amount or total past 92233720368547758.07 dollars, which no layout writes,
// counts as that much (kMostCents). Parsed once (AmountCents) and printed
// once (CentsAsDollars).
constexpr int64_t kMostCents = INT64_MAX;

// The cents of an amount text: optional blanks and sign, digits, and a point
// with two decimals (or no point: whole dollars). False, with `cents`
// untouched, for any other text.
bool AmountCents(const std::string& amount, int64_t* cents);

// Cents as dollars with two decimals, e.g. "1234.50".
std::string CentsAsDollars(int64_t cents);

// A sum of cents that stops at kMostCents.
int64_t AddCents(int64_t a, int64_t b);

// Running totals of the payments written.
class BatchTally {
 public:
  // amount: a text the library accepted (optional blanks and sign, digits,
  // a point and two digits).
  void Add(const std::string& amount);
  // An amount already read as cents.
  void AddCents(int64_t cents) {
    ++count_;
    cents_ = vekbatch::AddCents(cents_, cents);
  }

  int count() const { return count_; }
  int64_t cents() const { return cents_; }
  // The total in dollars with two decimals, e.g. "1234.50".
  std::string AmountTotal() const { return CentsAsDollars(cents_); }

 private:
  int count_ = 0;
  int64_t cents_ = 0;
};

// The sum of two amount texts, in dollars with two decimals.
std::string AddAmounts(const std::string& a, const std::string& b);

// Amount texts compared as numbers: below 0 when a < b, 0 when equal, above
// 0 when a > b ("1234.50" > "999.99").
int CompareAmounts(const std::string& a, const std::string& b);

// True when "YYYYMMDD" is a day of the calendar from 1601-01-01 to
// 9999-12-31, the dates the library takes.
bool IsCalendarDate(const std::string& yyyymmdd);

// "YYYYMMDD" from "YYYYMMDD" or "YYYY-MM-DD"; "" for any other form. The
// calendar itself is the library's to check.
std::string NormaliseDate(const std::string& text);

}  // namespace vekbatch

#endif  // VEKBATCH_BATCH_SUMMARY_H
