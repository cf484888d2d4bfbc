// What vekbatch adds up about a batch it writes: the number of payments and
// their amount total, in this run (a continued file's trailer, which the
// library tells, holds those of the whole file).
#ifndef VEKBATCH_BATCH_SUMMARY_H
#define VEKBATCH_BATCH_SUMMARY_H

#include <cstdint>
#include <string>

namespace vekbatch {

// Running totals of the payments written, kept exactly in cents.
class BatchTally {
 public:
  // amount: a text the library accepted (optional blanks and sign, digits,
  // a point and two digits).
  void Add(const std::string& amount);

  int count() const { return count_; }
  // The total in whole cents, when it is below 10^18 (false otherwise).
  bool SmallCents(uint64_t* cents) const;
  // The total in dollars with two decimals, e.g. "1234.50".
  std::string AmountTotal() const;

 private:
  static constexpr uint64_t kPendingLimit = 1000000000000000000ull;  // 10^18
  int count_ = 0;
  std::string total_cents_ = "0";  // decimal digits, no leading zeros
  uint64_t pending_cents_ = 0;     // added to total_cents_ when it nears 2^64
};

// An amount text's whole cents, when they have at most 17 digits (false
// otherwise).
bool AmountCents(const std::string& amount, uint64_t* cents);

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
