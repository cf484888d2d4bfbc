// Batches written by the library and read back: every layout, with payments
// from a seeded generator (texts with separators, line breaks and 8-bit
// bytes; amounts up to the layout's limit; accounts of every bank and check
// method). Each payment must read back as written, its account whole, the
// totals as the payments give them, and a continued file as one batch.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "faults/layout_cases.h"
#include "records/bank_account.h"
#include "support/batch_writer.h"
#include "support/test_support.h"
#include "vekturo.h"

namespace vekturo {
namespace {

using testing::BatchSpec;
using testing::LayoutCase;
using testing::PropertyList;

// A bank of the table with a branch in its ranges, one per bank, so that
// every check method (A and B, D, F, G) is drawn.
struct BankBranch {
  const char* bank;
  int branch;
  bool three_digit_suffix;  // methods D, F and G check all three suffix digits
};
constexpr BankBranch kBanks[] = {
    {"01", 902, false},  {"02", 1234, false}, {"03", 1500, false}, {"06", 1450, false},
    {"08", 6523, true},  {"09", 2700, false}, {"11", 5100, false}, {"12", 3140, false},
    {"13", 4900, false}, {"14", 4700, false}, {"15", 3900, false}, {"16", 4400, false},
    {"17", 3300, false}, {"18", 3500, false}, {"19", 4600, false}, {"20", 4100, false},
    {"21", 4800, false}, {"22", 4000, false}, {"23", 3700, false}, {"24", 4300, false},
    {"25", 2500, true},  {"27", 3800, false}, {"28", 2100, true},  {"29", 2150, true},
    {"30", 2900, false}, {"31", 2800, false}, {"33", 6700, true},  {"38", 9000, false},
};

class PaymentGenerator {
 public:
  explicit PaymentGenerator(uint32_t seed) : random_(seed) {}

  // A valid account of the bank, in the 16-digit form. A layout whose field
  // holds two suffix digits refuses a suffix of 100 or more (its own tests
  // show that), so with `two_suffix_digits` every bank's suffix stays below
  // 100: banks of methods D, F and G are drawn all the same.
  std::string Account(const BankBranch& bank, bool two_suffix_digits) {
    for (;;) {
      std::string text = bank.bank + Digits(4, bank.branch) + Digits(7, Below(10000000));
      const bool below_100 = !bank.three_digit_suffix || two_suffix_digits;
      text += Digits(3, below_100 ? Below(100) : Below(1000));
      BankAccount account;
      if (account.Assign(text) == 0 && !account.Text().empty()) return account.Text();
    }
  }

  // Up to 40 characters: letters, digits, blanks, the separators of every
  // layout, line breaks, tabs and bytes above 127.
  std::string Text() {
    static const std::string pieces[] = {"a",  "Z",    "7",    " ",    ",", "@", "\r", "\n",
                                         "\t", "\xe9", "\xff", "\x80", "x", "-", "."};
    std::string text;
    const uint32_t length = Below(41);
    for (uint32_t i = 0; i < length; ++i) text += pieces[Below(sizeof pieces / sizeof *pieces)];
    return text;
  }

  // Whole cents of 1 to `digits` digits, any of them zero.
  int64_t Cents(int digits) {
    const int count = static_cast<int>(Below(static_cast<uint32_t>(digits))) + 1;
    int64_t cents = 0;
    for (int i = 0; i < count; ++i) cents = cents * 10 + Below(10);
    return cents;
  }

  uint32_t Below(uint32_t bound) {
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(random_);
  }

 private:
  static std::string Digits(int width, uint32_t value) {
    std::string text = std::to_string(value);
    return std::string(width - text.size(), '0') + text;
  }

  std::mt19937 random_;
};

std::string Dollars(int64_t cents) {
  std::string digits = std::to_string(cents);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

int64_t Largest(int digits) {
  int64_t value = 1;
  for (int i = 0; i < digits; ++i) value *= 10;
  return value - 1;
}

// A payment as the test wrote it: what it set and the account it gave.
struct Written {
  PropertyList properties;
  std::string account;
  int64_t cents;
};

class RoundTripTest : public testing::BatchTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  RoundTripTest() : layout_(GetParam()) {}

  // `count` payments whose cents keep the layout's total within its limit;
  // the first is the largest amount the layout takes when `largest_first`.
  std::vector<Written> Payments(PaymentGenerator& generator, int count, bool largest_first) {
    const int total_digits =
        testing::TotalCentsDigits(layout_) == 0 ? 15 : testing::TotalCentsDigits(layout_);
    int64_t room = Largest(total_digits);
    std::vector<Written> payments;
    for (int i = 0; i < count; ++i) {
      Written payment;
      const BankBranch& bank = kBanks[generator.Below(sizeof kBanks / sizeof *kBanks)];
      payment.account = generator.Account(bank, layout_.two_suffix_digits);
      const int digits = std::min(testing::DetailCentsDigits(layout_), total_digits - 5);
      payment.cents = (i == 0 && largest_first) ? Largest(testing::DetailCentsDigits(layout_))
                                                : generator.Cents(digits);
      if (payment.cents > room) payment.cents = room;
      room -= payment.cents;
      payment.properties = {{VEK_PROP_OTHER_PARTY_ACCOUNT, payment.account},
                            {VEK_PROP_AMOUNT, Dollars(payment.cents)}};
      for (int16_t property : {15, 17, 18, 19, 21, 22, 23, 25, 29}) {
        payment.properties.push_back({property, generator.Text()});
      }
      payments.push_back(payment);
    }
    return payments;
  }

  BatchSpec Batch(const std::vector<Written>& payments) const {
    BatchSpec batch = layout_.Batch();
    batch.payments.clear();
    for (const Written& payment : payments) batch.payments.push_back(payment.properties);
    return batch;
  }

  // Reads the file back and compares every payment and the totals with what
  // was written.
  void ExpectReadBack(const std::vector<Written>& payments) {
    ASSERT_EQ(VEK_OK, VekReadFile(OutputPath().c_str())) << VekGetReadProperty(0, VEK_PROP_PROBLEM);
    EXPECT_STREQ(layout_.layout, VekGetReadProperty(0, VEK_PROP_LAYOUT));
    ASSERT_EQ(static_cast<int32_t>(payments.size()), VekGetReadCount());
    int64_t total = 0;
    for (std::size_t i = 0; i < payments.size(); ++i) {
      SCOPED_TRACE("payment " + std::to_string(i + 1));
      const int32_t n = static_cast<int32_t>(i + 1);
      const Written& payment = payments[i];
      total += payment.cents;
      EXPECT_EQ(payment.account, VekGetReadProperty(n, VEK_PROP_OTHER_PARTY_ACCOUNT));
      EXPECT_EQ(Dollars(payment.cents), VekGetReadProperty(n, VEK_PROP_AMOUNT));
      for (const testing::TextField& field : layout_.texts) {
        const std::string given = GivenText(payment, field.property);
        EXPECT_EQ(testing::WrittenText(layout_, field, given),
                  VekGetReadProperty(n, field.property))
            << "property " << field.property;
      }
    }
    EXPECT_EQ(Dollars(total), VekGetReadProperty(0, VEK_PROP_PAYMENTS_TOTAL));
    if (testing::TotalCentsDigits(layout_) != 0) {
      EXPECT_EQ(Dollars(total), VekGetReadProperty(0, VEK_PROP_TRAILER_TOTAL));
      EXPECT_STREQ(VekGetReadProperty(0, VEK_PROP_PAYMENTS_HASH),
                   VekGetReadProperty(0, VEK_PROP_TRAILER_HASH));
    }
    EXPECT_EQ("", std::string(VekGetReadProperty(0, VEK_PROP_PROBLEM)));
  }

  // The text the payment gives for `property`. Bank 38 writes the value the
  // other layouts write (the payee's name, the batch's texts and code) where
  // the payment's own is empty.
  std::string GivenText(const Written& payment, int16_t property) const {
    auto find = [](const PropertyList& list, int16_t number) {
      for (const auto& p : list) {
        if (p.first == number) return p.second;
      }
      return std::string();
    };
    const std::string own = find(payment.properties, property);
    if (!own.empty() || std::string(layout_.layout) != "38") return own;
    const PropertyList header = Batch({}).header;
    switch (property) {
      case VEK_PROP_DETAIL_OTHER_PARTY_NAME:
        return find(payment.properties, VEK_PROP_OTHER_PARTY_NAME);
      case VEK_PROP_DETAIL_ORIGINATOR_NAME:
        return find(header, VEK_PROP_ORIGINATOR_NAME);
      case VEK_PROP_DETAIL_ORIGINATOR_CODE:
        return find(header, VEK_PROP_ORIGINATOR_CODE);
      case VEK_PROP_DETAIL_ORIGINATOR_REFERENCE:
        return find(header, VEK_PROP_ORIGINATOR_REFERENCE);
      case VEK_PROP_DETAIL_TRANSACTION_CODE:
        return find(header, VEK_PROP_TRANSACTION_CODE);
      default:
        return own;
    }
  }

  const LayoutCase layout_;
};

TEST_P(RoundTripTest, EveryPaymentReadsBackAsWritten) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    PaymentGenerator generator(seed);
    const std::vector<Written> payments = Payments(generator, 60, seed == 1);
    testing::WriteWholeBatch(Batch(payments), folder_.Path());
    ExpectReadBack(payments);
  }
}

TEST_P(RoundTripTest, AContinuedFileReadsBackAsOneBatch) {
  PaymentGenerator generator(7);
  const std::vector<Written> payments = Payments(generator, 9, false);
  testing::WriteBatchInTwoRuns(Batch(payments), folder_.Path(), 4);
  ExpectReadBack(payments);
}

// Blocks of payments are read again from the file when asked for: a payment
// asked for after one far away must still be its own.
TEST_P(RoundTripTest, PaymentsAskedForOutOfOrderAreTheirOwn) {
  PaymentGenerator generator(11);
  const std::vector<Written> payments = Payments(generator, 700, false);
  testing::WriteWholeBatch(Batch(payments), folder_.Path());
  ASSERT_EQ(VEK_OK, VekReadFile(OutputPath().c_str()));
  for (std::size_t i : {650u, 3u, 512u, 255u, 256u, 0u, 699u}) {
    EXPECT_EQ(Dollars(payments[i].cents),
              VekGetReadProperty(static_cast<int32_t>(i + 1), VEK_PROP_AMOUNT))
        << "payment " << i + 1;
  }
  EXPECT_STREQ("", VekGetReadProperty(701, VEK_PROP_AMOUNT));
  EXPECT_STREQ("", VekGetReadProperty(-1, VEK_PROP_AMOUNT));
}

// As many payments as the layout's count holds.
TEST_P(RoundTripTest, SlowABatchUpToTheCountLimitReadsBack) {
  PaymentGenerator generator(13);
  const std::vector<Written> payments = Payments(generator, testing::MostPayments(layout_), false);
  testing::WriteWholeBatch(Batch(payments), folder_.Path());
  ExpectReadBack(payments);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, RoundTripTest, ::testing::ValuesIn(testing::AllLayouts()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vekturo
