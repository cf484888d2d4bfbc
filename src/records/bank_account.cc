#include "records/bank_account.h"

#include <cstring>

#include "output/formatting.h"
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

const BankRow* FindBank(const std::string& bank) {
  for (const BankRow& row : kBanks) {
    if (bank == row.bank) return &row;
  }
  return nullptr;
}

int WeightedSum(const std::string& digits, const int* weights, std::size_t count) {
  int sum = 0;
  for (std::size_t i = 0; i < count && i < digits.size(); ++i)
    sum += DigitValue(digits[i]) * weights[i];
  return sum;
}

// A product folded to one digit by adding its digits until one is left:
// 49 -> 13 -> 4. Negative products (from characters below "0") fold by their
// magnitude.
int FoldToDigit(int product) {
  int value = product < 0 ? -product : product;
  while (value > 9) {
    int folded = 0;
    for (; value > 0; value /= 10) folded += value % 10;
    value = folded;
  }
  return value;
}

// Methods A and B: the branch counts only for base numbers below 990000.
int16_t MethodAB(const std::string& branch, const std::string& base, const std::string& suffix) {
  if (TextToDouble(suffix) >= 100.0) return VEK_SUFFIX_NOT_VALID;
  int sum = 0;
  if (TextToDouble(base) < 990000.0) sum = WeightedSum(branch, kBranchAndBaseWeights, 4);
  // The first base digit weighs nothing; the other six take the last six weights.
  for (std::size_t i = 1; i < 7; ++i) sum += DigitValue(base[i]) * kBranchAndBaseWeights[3 + i];
  return sum % 11 == 0 ? VEK_OK : VEK_BAD_CHECK_DIGIT;
}

int16_t MethodD(const std::string& base) {
  return WeightedSum(base, kMethodDWeights, 7) % 11 == 0 ? VEK_OK : VEK_BAD_CHECK_DIGIT;
}

int16_t MethodF(const std::string& base) {
  return WeightedSum(base, kMethodFWeights, 7) % 10 == 0 ? VEK_OK : VEK_BAD_CHECK_DIGIT;
}

int16_t MethodG(const std::string& base, const std::string& suffix) {
  const std::string digits = base + suffix;
  int total = 0;
  for (std::size_t i = 0; i < 10; ++i)
    total += FoldToDigit(DigitValue(digits[i]) * kMethodGWeights[i]);
  return total % 10 == 0 ? VEK_OK : VEK_BAD_CHECK_DIGIT;
}

}  // namespace

int16_t BankAccount::Assign(const std::string& text) {
  *this = BankAccount();
  input_ = text;
  const std::string cleaned = ReplaceChar(Trim(text), "-", "");
  if (cleaned.empty()) return VEK_OK;
  if (cleaned.size() < 15) return VEK_ACCOUNT_TOO_SHORT;
  if (cleaned.size() > 16) return VEK_ACCOUNT_TOO_LONG;
  bank_ = cleaned.substr(0, 2);
  branch_ = cleaned.substr(2, 4);
  base_number_ = cleaned.substr(6, 7);
  suffix_ = cleaned.substr(13);
  // Only digits make an account number; anything else would reach the files.
  if (!AllDigits(cleaned)) return VEK_BAD_CHECK_DIGIT;
  const int16_t status = Validate();
  if (status != VEK_OK) return status;
  suffix_ = PadLeft(suffix_, 3, '0');
  text_ = bank_ + branch_ + base_number_ + suffix_;
  return VEK_OK;
}

std::string BankAccount::Text18() const {
  if (text_.empty()) return std::string();
  return bank_ + branch_ + "0" + base_number_ + "0" + suffix_;
}

int16_t BankAccount::Validate() const {
  for (const char* special : kSpecialBaseNumbers) {
    if (base_number_ == special) return VEK_OK;
  }
  const BankRow* row = FindBank(bank_);
  if (row == nullptr) return VEK_BANK_NOT_LISTED;
  const int16_t branch_status = CheckBranch();
  if (branch_status != VEK_OK) return branch_status;
  return RunCheckMethod(row->method);
}

int16_t BankAccount::CheckBranch() const {
  const BankRow* row = FindBank(bank_);
  if (bank_ == "03" && branch_ == "1903") return VEK_OK;
  for (int i = 0; i < row->range_count; ++i) {
    if (IsIntegerInRange(branch_, row->ranges[i].low, row->ranges[i].high)) return VEK_OK;
  }
  return VEK_BRANCH_NOT_VALID;
}

int16_t BankAccount::RunCheckMethod(char method) const {
  if (method == 'A') return MethodAB(branch_, base_number_, suffix_);
  if (suffix_.size() != 3) return VEK_SUFFIX_NOT_VALID;
  switch (method) {
    case 'D':
      return MethodD(base_number_);
    case 'F':
      return MethodF(base_number_);
    default:
      return MethodG(base_number_, suffix_);
  }
}

}  // namespace vekturo
