#include "records/bank_account.h"

#include <cstddef>
#include <cstring>

#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

struct BranchRange {
  int low;
  int high;
};

struct BankRow {
  const char* bank;
  char method;  // 'A' for methods A and B together, 'D', 'F', 'G'
  BranchRange ranges[4];
  int range_count;
};

// This system's own table of banks and branch ranges (inclusive).
constexpr BankRow kBanks[] = {
    {"01", 'A', {{1, 999}, {1100, 1199}, {5550, 5699}, {1800, 1849}}, 4},
    {"02", 'A', {{1, 999}, {1200, 1299}}, 2},
    {"03", 'A', {{1, 999}, {1300, 1399}, {1500, 1799}}, 3},  // and the branch text "1903"
    {"06", 'A', {{1, 999}, {1400, 1499}}, 2},
    {"08", 'D', {{6500, 6599}}, 1},
    {"09", 'A', {{2700, 2749}}, 1},
    {"11", 'A', {{5000, 6499}, {6600, 6699}, {6800, 8999}}, 3},
    {"12", 'A', {{3000, 3299}, {3400, 3499}, {3600, 3699}}, 3},
    {"13", 'A', {{4900, 4999}}, 1},
    {"14", 'A', {{4700, 4799}}, 1},
    {"15", 'A', {{3900, 3999}}, 1},
    {"16", 'A', {{4400, 4499}}, 1},
    {"17", 'A', {{3300, 3399}}, 1},
    {"18", 'A', {{3500, 3599}}, 1},
    {"19", 'A', {{4600, 4649}}, 1},
    {"20", 'A', {{4100, 4199}}, 1},
    {"21", 'A', {{4800, 4899}}, 1},
    {"22", 'A', {{4000, 4099}}, 1},
    {"23", 'A', {{3700, 3799}}, 1},
    {"24", 'A', {{4300, 4349}}, 1},
    {"25", 'F', {{2500, 2599}}, 1},
    {"27", 'A', {{3800, 3859}}, 1},
    {"28", 'G', {{2100, 2149}}, 1},
    {"29", 'G', {{2150, 2299}}, 1},
    {"30", 'A', {{2900, 2999}}, 1},
    {"31", 'A', {{2800, 2849}}, 1},
    {"33", 'F', {{6700, 6799}}, 1},
    {"38", 'A', {{9000, 9499}}, 1},
};

// Base numbers accepted for any bank and branch without further checks.
constexpr const char* kSpecialBaseNumbers[] = {"9999999", "0998907", "0999993",
                                               "9999993", "9999977", "9999985"};

constexpr int kBranchAndBaseWeights[] = {6, 3, 7, 9, 10, 5, 8, 4, 2, 1};
constexpr int kMethodDWeights[] = {7, 6, 5, 4, 3, 2, 1};
constexpr int kMethodFWeights[] = {1, 7, 3, 1, 7, 3, 1};
constexpr int kMethodGWeights[] = {1, 3, 7, 1, 3, 7, 1, 3, 7, 1};

// The cleaned number, 15 or 16 digits: bank at 0, branch at 2, base number at
// 6 and suffix at 13, as digit values.
struct Digits {
  int d[16];
  std::size_t length;
  int Value(std::size_t first, std::size_t end) const {
    int value = 0;
    for (std::size_t i = first; i < end; ++i) value = value * 10 + d[i];
    return value;
  }
  int WeightedSum(std::size_t first, const int* weights, std::size_t count) const {
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += d[first + i] * weights[i];
    return sum;
  }
};

// The table's row for a bank number, found by its value.
const BankRow* FindBank(int bank) {
  struct Index {
    const BankRow* by_number[100] = {};
    Index() {
      for (const BankRow& row : kBanks) {
        by_number[DigitValue(row.bank[0]) * 10 + DigitValue(row.bank[1])] = &row;
      }
    }
  };
  static const Index index;
  return index.by_number[bank];
}

// A product folded to one digit by adding its digits until one is left:
// 49 -> 13 -> 4.
int FoldToDigit(int product) {
  int value = product;
  while (value > 9) {
    int folded = 0;
    for (; value > 0; value /= 10) folded += value % 10;
    value = folded;
  }
  return value;
}

// Methods A and B: the branch counts only for base numbers below 990000.
int16_t MethodAB(const Digits& n) {
  if (n.Value(13, n.length) >= 100) return VEK_SUFFIX_NOT_VALID;
  int sum = 0;
  if (n.Value(6, 13) < 990000) sum = n.WeightedSum(2, kBranchAndBaseWeights, 4);
  // The first base digit weighs nothing; the other six take the last six weights.
  sum += n.WeightedSum(7, kBranchAndBaseWeights + 4, 6);
  return sum % 11 == 0 ? VEK_OK : VEK_BAD_CHECK_DIGIT;
}

int16_t MethodD(const Digits& n) {
  return n.WeightedSum(6, kMethodDWeights, 7) % 11 == 0 ? VEK_OK : VEK_BAD_CHECK_DIGIT;
}

int16_t MethodF(const Digits& n) {
  return n.WeightedSum(6, kMethodFWeights, 7) % 10 == 0 ? VEK_OK : VEK_BAD_CHECK_DIGIT;
}

// Base number and the three suffix digits.
int16_t MethodG(const Digits& n) {
  int total = 0;
  for (std::size_t i = 0; i < 10; ++i) total += FoldToDigit(n.d[6 + i] * kMethodGWeights[i]);
  return total % 10 == 0 ? VEK_OK : VEK_BAD_CHECK_DIGIT;
}

bool IsSpecialBaseNumber(const char* base) {
  // Every special base number starts with 0 or 9.
  if (base[0] != '0' && base[0] != '9') return false;
  for (const char* special : kSpecialBaseNumbers) {
    if (std::memcmp(base, special, 7) == 0) return true;
  }
  return false;
}

// The checks on a number of 15 or 16 digits, in their order: special base
// numbers, bank table, branch ranges, check method.
int16_t Validate(const char* cleaned, const Digits& n) {
  if (IsSpecialBaseNumber(cleaned + 6)) return VEK_OK;
  const BankRow* row = FindBank(n.Value(0, 2));
  if (row == nullptr) return VEK_BANK_NOT_LISTED;
  const int branch = n.Value(2, 6);
  bool branch_valid = n.d[0] == 0 && n.d[1] == 3 && branch == 1903;
  for (int i = 0; i < row->range_count && !branch_valid; ++i) {
    branch_valid = row->ranges[i].low <= branch && branch <= row->ranges[i].high;
  }
  if (!branch_valid) return VEK_BRANCH_NOT_VALID;
  if (row->method == 'A') return MethodAB(n);
  if (n.length != 16) return VEK_SUFFIX_NOT_VALID;  // the other methods want three suffix digits
  switch (row->method) {
    case 'D':
      return MethodD(n);
    case 'F':
      return MethodF(n);
    default:
      return MethodG(n);
  }
}

}  // namespace

int16_t BankAccount::Assign(std::string_view text) {
  // Reuses the text's storage: an account is assigned once per payment.
  valid_ = false;
  branch_and_base_ = 0;
  // Trimmed, then every "-" removed; only the first 17 characters are kept,
  // which is enough to tell a number that is too long.
  const char* first = text.data();
  const char* end = first + text.size();
  while (first < end && IsWhiteSpace(*first)) ++first;
  while (end > first && IsWhiteSpace(end[-1])) --end;
  char cleaned[17] = {};
  std::size_t length = 0;
  for (const char* p = first; p < end && length < sizeof cleaned; ++p) {
    if (*p != '-') cleaned[length++] = *p;
  }
  if (length == 0 || length < 15 || length > 16) {
    pieces_length_ = 0;
    if (length == 0) return VEK_OK;
    return length < 15 ? VEK_ACCOUNT_TOO_SHORT : VEK_ACCOUNT_TOO_LONG;
  }
  // The pieces are kept even when the number is refused (all 16 bytes copied
  // at once; past a 15-digit number's end they count for nothing).
  std::memcpy(pieces_, cleaned, sizeof pieces_);
  pieces_length_ = length;
  // Only digits make an account number; anything else would reach the files.
  Digits n;
  n.length = length;
  for (std::size_t i = 0; i < length; ++i) {
    n.d[i] = DigitValue(cleaned[i]);
    if (static_cast<unsigned>(n.d[i]) > 9) return VEK_BAD_CHECK_DIGIT;
  }
  const int16_t status = Validate(cleaned, n);
  if (status != VEK_OK) return status;
  if (length == 15) {
    // The suffix is zero-filled to three digits.
    std::memmove(pieces_ + 14, pieces_ + 13, 2);
    pieces_[13] = '0';
    pieces_length_ = 16;
  }
  std::memcpy(&text_[0], pieces_, 16);
  valid_ = true;
  branch_and_base_ = n.Value(2, 6) * int64_t{10000000} + n.Value(6, 13);
  // Bank (2), branch (4), base number (7), suffix (3): a "0" goes before the
  // base number and before the suffix.
  std::memcpy(text18_, pieces_, 6);
  text18_[6] = '0';
  std::memcpy(text18_ + 7, pieces_ + 6, 7);
  text18_[14] = '0';
  std::memcpy(text18_ + 15, pieces_ + 13, 3);
  return VEK_OK;
}

const std::string& BankAccount::NoText() {
  static const std::string empty;
  return empty;
}

std::string BankAccount::Dashed() const {
  if (pieces_length_ == 0) return std::string();
  return Bank() + "-" + Branch() + "-" + BaseNumber() + "-" + Suffix();
}

std::string BankAccount::RefusalRule(int16_t status) const {
  const std::string bank = "bank " + Bank();
  switch (status) {
    case VEK_ACCOUNT_TOO_SHORT:
      return "an account number has 15 or 16 digits once \"-\" is taken out; this has fewer";
    case VEK_ACCOUNT_TOO_LONG:
      return "an account number has 15 or 16 digits once \"-\" is taken out; this has more";
    case VEK_BANK_NOT_LISTED:
      return bank + " is not in the bank table";
    case VEK_BRANCH_NOT_VALID:
      return "branch " + Branch() + " is outside the branches of " + bank;
    case VEK_SUFFIX_NOT_VALID:
      if (pieces_length_ == 15) return "the check method of " + bank + " needs three suffix digits";
      return "suffix " + Suffix() + " is 100 or more, which the check method of " + bank +
             " does not allow";
    case VEK_BAD_CHECK_DIGIT:
      for (std::size_t i = 0; i < pieces_length_; ++i) {
        if (!IsDigit(pieces_[i])) return "an account number holds the digits 0-9 and \"-\" only";
      }
      return "the number fails the check-digit test of " + bank;
    default:
      return std::string();
  }
}

}  // namespace vekturo
