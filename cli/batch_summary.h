// What vekbatch says about a batch it wrote: the layout the library chose,
// the number of payments, the amount total and the hash total. The library
// chooses the layout and keeps the totals but gives neither back, so they are
// worked out here from what the caller can see: the originating account, the
// layout switch, the file name the library rewrote, and each payment's amount
// and account.
#ifndef VEKBATCH_BATCH_SUMMARY_H
#define VEKBATCH_BATCH_SUMMARY_H

#include <cstdint>
#include <string>

namespace vekbatch {

// The part of a payment's 16-digit account that a layout adds to its hash.
enum class HashPart {
  kNone,                // the layout writes no hash total
  kBranchAndBase,       // digits 3-13, as one 11-digit number
  kLastSuffixDigit,     // digit 16
  kLastBaseDigit,       // digit 13
  kLastFourBaseDigits,  // digits 10-13
};

struct LayoutInfo {
  std::string name;  // e.g. "bank 12", "bank 02 fixed-width", "pc1"
  HashPart hash_part = HashPart::kNone;
  int hash_digits = 0;  // how many digits of it the trailer shows: 11 or 4
};

// The hash total as the layout's trailer shows it: 11 digits zero-filled, or
// its last 4. HashText({"bank 30", HashPart::kLastFourBaseDigits, 4}, 20171)
// == "0171".
std::string HashText(const LayoutInfo& layout, int64_t hash_total);

// The layout the library's file naming picks for this originating account
// (its 16-digit text), layout switch and rewritten file name. The name is
// empty for a bank without a layout.
LayoutInfo DescribeLayout(const std::string& originating_account, bool own_layout,
                          const std::string& file_name);

// Running totals of the payments written, kept exactly in cents.
class BatchTally {
 public:
  explicit BatchTally(HashPart hash_part) : hash_part_(hash_part) {}

  // amount: a text the library accepted (optional blanks and sign, digits,
  // a point and two digits); account: the 16-digit text it gave back.
  void Add(const std::string& amount, const std::string& account);

  int count() const { return count_; }
  // The total in dollars with two decimals, e.g. "1234.50".
  std::string AmountTotal() const;
  // The hash total, below 10^11 the way the library keeps it.
  int64_t hash_total() const { return hash_total_; }

 private:
  HashPart hash_part_;
  int count_ = 0;
  std::string total_cents_ = "0";  // decimal digits, no leading zeros
  int64_t hash_total_ = 0;
};

// "YYYYMMDD" from "YYYYMMDD" or "YYYY-MM-DD"; "" for any other form. The
// calendar itself is the library's to check.
std::string NormaliseDate(const std::string& text);

}  // namespace vekbatch

#endif  // VEKBATCH_BATCH_SUMMARY_H
