#include "read_back_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vekbatch {
namespace {

// The small batch every golden file holds, as vekbatch would have meant it;
// the first name has blanks of other kinds at its ends, which the writer trims.
struct IntendedBatch {
  std::vector<IntendedPayment> payments;
  std::string transaction_code;
};

IntendedBatch SmallBatch(const std::string& transaction_code) {
  IntendedBatch batch;
  batch.transaction_code = transaction_code;
  batch.payments = {{"1231400123452000", "1234.56", "\v  Smith, John \t", ""},
                    {"0109021234560000", "0.29", "A very long payee name that runs on", ""},
                    {"0865231954520001", "100.00", "Line\r\nBreak Ltd", ""},
                    {"2525001234590001", "0.00", "Zero Test", ""}};
  return batch;
}

FileRead Golden(const std::string& relative) {
  return ReadBack(std::string(VEK_GOLDEN_DIR) + "/" + relative);
}

std::string Total(const IntendedBatch& intended) {
  int64_t cents = 0;
  for (const IntendedPayment& payment : intended.payments) {
    const std::string& amount = payment.amount;
    cents += std::stoll(amount.substr(0, amount.size() - 3)) * 100 +
             std::stoll(amount.substr(amount.size() - 2));
  }
  std::string digits = std::to_string(cents);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

// The first difference between the file read last and the intended batch,
// found as write finds it: the batch as a whole, then payment by payment.
std::string DifferenceFromIntent(const FileRead& read, const IntendedBatch& intended) {
  const IntendedTotals totals{static_cast<int64_t>(intended.payments.size()), Total(intended),
                              intended.transaction_code};
  std::string difference = BatchDifference(read, totals);
  for (int32_t n = 1; difference.empty() && n <= read.count; ++n)
    difference =
        PaymentDifference(n, HeldPayment(n), intended.payments[n - 1], intended.transaction_code);
  return difference;
}

// Each layout holds the names in its own width and case, the code where it
// holds one: none of that is a difference.
TEST(ReadBackCheckTest, EveryGoldenFileHoldsWhatWasMeant) {
  const char* const goldens[] = {"bank01/small_batch.txt",
                                 "bank02/small_batch.afi",
                                 "bank02/small_batch.dat",
                                 "bank03/small_batch.dbk",
                                 "bank03_branch1353/small_batch.aba",
                                 "bank06/small_batch.blk",
                                 "bank12/small_batch.csv",
                                 "bank15/small_batch.tsb",
                                 "bank30/small_batch.txt",
                                 "bank31/small_batch.txt",
                                 "imp/small_batch.imp",
                                 "mt9/small_batch.mt9",
                                 "pc1/small_batch.pc1"};
  for (const char* golden : goldens) {
    EXPECT_EQ("", DifferenceFromIntent(Golden(golden), SmallBatch("50"))) << golden;
  }
  // Bank 38's payments carry codes of their own, 50 and 52.
  EXPECT_EQ("", DifferenceFromIntent(Golden("bank38/small_batch.kbb"), SmallBatch("")));
}

TEST(ReadBackCheckTest, EachDifferenceIsNamed) {
  struct Case {
    const char* what;
    void (*change)(IntendedBatch&);
    const char* difference;
  };
  const Case cases[] = {
      {"a payment more", [](IntendedBatch& b) { b.payments.push_back(b.payments.back()); },
       "the file holds 4 payments, not 5"},
      {"another total", [](IntendedBatch& b) { b.payments[1].amount = "0.30"; },
       "the file's total is 1334.85, not 1334.86"},
      {"amounts swapped",
       [](IntendedBatch& b) { std::swap(b.payments[0].amount, b.payments[2].amount); },
       "payment 1: the file holds the amount 1234.56, not 100.00"},
      {"another account", [](IntendedBatch& b) { b.payments[3].account = "2525001234590002"; },
       "payment 4: the file holds the account 2525001234590001, not 2525001234590002"},
      {"another name", [](IntendedBatch& b) { b.payments[1].name = "A very short name"; },
       "payment 2: the file holds the name \"A very long payee na\", not \"A very short name\""},
      {"another code", [](IntendedBatch& b) { b.transaction_code = "52"; },
       "the file's transaction code is \"50\", not \"52\""},
  };
  const FileRead read = Golden("bank01/small_batch.txt");
  for (const Case& c : cases) {
    IntendedBatch intended = SmallBatch("50");
    c.change(intended);
    EXPECT_EQ(c.difference, DifferenceFromIntent(read, intended)) << c.what;
  }
}

// A file that lost the payee names, or is damaged, is never what was meant.
TEST(ReadBackCheckTest, LostNamesAndDamageAreDifferences) {
  Golden("bank38/small_batch.kbb");
  IntendedPayment held = HeldPayment(1);
  held.name.clear();
  EXPECT_EQ("payment 1: the file holds the name \"\", not \"\\x0b  Smith, John \\t\"",
            PaymentDifference(1, held, SmallBatch("").payments[0], ""));
  const FileRead missing = ReadBack(std::string(VEK_GOLDEN_DIR) + "/no such file.txt");
  EXPECT_EQ("the file does not read back whole: the file cannot be opened",
            DifferenceFromIntent(missing, SmallBatch("50")));
}

}  // namespace
}  // namespace vekbatch

namespace vekbatch {
namespace {

// The digest of payments read back tells the same file from one changed in
// any text of any payment.
TEST(ReadBackCheckTest, DigestOfHeldPaymentsSeesEveryText) {
  Golden("bank01/small_batch.txt");
  const uint64_t whole = HeldDigest(1, 4);
  Golden("bank01/small_batch.txt");
  EXPECT_EQ(whole, HeldDigest(1, 4));
  EXPECT_NE(whole, HeldDigest(1, 3));
  EXPECT_NE(HeldDigest(1, 1), HeldDigest(2, 2));
  Golden("bank38/small_batch.kbb");  // the same payments, other texts
  EXPECT_NE(whole, HeldDigest(1, 4));
}

}  // namespace
}  // namespace vekbatch

namespace vekbatch {
namespace {

// A text read back against the one given: the same in another case, cut,
// with a separator or line break held as a space, absent, or another text.
TEST(ReadBackCheckTest, TextHeldAgainstTextGiven) {
  struct Case {
    const char* held;
    const char* given;
    bool absent, cut, replaced, differs;
  };
  const Case cases[] = {
      {"Smith John", "  smith john\t", false, false, false, false},
      {"A very long payee na", "A very long payee name", false, true, false, false},
      {"Smith  John", "Smith, John", false, false, true, false},
      {"Line  Break", "Line\r\nBreak", false, false, true, false},
      {"Smith", "Smith,", false, false, true, false},
      {"Smith", "Smith J", false, true, false, false},
      {"", "Smith", true, false, false, false},
      {"", "", false, false, false, false},
      {"Smyth", "Smith", false, false, false, true},
      {"Smith Jones", "Smith", false, false, false, true},
      {"Smith Jones", "Smith,Jonas", false, false, true, true},
  };
  for (const Case& c : cases) {
    const HeldText held = CompareText(c.held, c.given);
    EXPECT_EQ(c.absent, held.absent) << c.given;
    EXPECT_EQ(c.cut, held.cut) << c.given;
    EXPECT_EQ(c.replaced, held.replaced) << c.given;
    EXPECT_EQ(c.differs, held.differs) << c.given;
  }
}

}  // namespace
}  // namespace vekbatch
