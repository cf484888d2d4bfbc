/*
 * Checks the sums and dates behind a batch summary. Amounts arrive as text and are added exactly
 * to the cent: as a 64-bit number of cents while they fit, and as digits beyond that, so large
 * totals neither round nor wrap. Dates are brought to eight digits by their form alone, without
 * asking whether the day exists.
 */
#include "batch_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace vekbatch {
namespace {

TEST(BatchSummaryTest, AmountTotalIsExactInCents) {
  BatchTally tally;
  // 0.10 added a hundred times is 10.00, not 9.999999999999998.
  for (int i = 0; i < 100; ++i) tally.Add("0.10");
  tally.Add(" 1234.56");
  tally.Add("-0.00");
  tally.Add(".05");
  // The negative zero counts as a payment though it adds nothing: 100 + 3 entries, and 10.00 +
  // 1234.56 + 0.05 = 1244.61.
  EXPECT_EQ(103, tally.count());
  EXPECT_EQ("1244.61", tally.AmountTotal());
}

TEST(BatchSummaryTest, AnEmptyTallyTotalsZero) { EXPECT_EQ("0.00", BatchTally().AmountTotal()); }

TEST(BatchSummaryTest, AmountsAddAndCompareAsNumbersOfCents) {
  EXPECT_EQ("1000.00", AddAmounts("999.99", ".01"));
  EXPECT_EQ("10000000000000000.00", AddAmounts("9999999999999999.99", "0.01"));
  EXPECT_EQ("7.50", AddAmounts(" +7.50", "-0.00"));
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"1234.50", "999.99", 1},
      {"999.99", "1234.50", -1},
      {"0.10", ".10", 0},
      {"00012.00", "12.00", 0},
      {"9999999999.99", "10000000000.00", -1},
      {"99999999.99", "99999999.98", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    const int compared = CompareAmounts(c.a, c.b);
    // Reduces the result to -1, 0 or 1, since its sign is what matters and not its size.
    EXPECT_EQ(c.sign, (compared > 0) - (compared < 0));
  }
}

TEST(BatchSummaryTest, CentsAreNumbersWhileTheyFit) {
  uint64_t cents = 0;
  EXPECT_TRUE(AmountCents(" +1234.56", &cents));
  EXPECT_EQ(123456u, cents);
  EXPECT_TRUE(AmountCents("999999999999999.99", &cents));  // 17 digits
  EXPECT_EQ(99999999999999999u, cents);
  EXPECT_FALSE(AmountCents("1000000000000000.00", &cents));  // 18 digits
  BatchTally tally;
  tally.Add("0.01");
  // 1 + 99999999999999999 cents makes 18 digits: a total may grow past the 17 digits allowed to a
  // single amount.
  tally.Add("999999999999999.99");
  ASSERT_TRUE(tally.SmallCents(&cents));
  EXPECT_EQ(100000000000000000u, cents);
  tally.Add("99999999999999999999.99");  // added as digits
  EXPECT_FALSE(tally.SmallCents(&cents));
  EXPECT_EQ("100000999999999999999.99", tally.AmountTotal());
}

TEST(BatchSummaryTest, DatesAreTakenInTwoFormsOnly) {
  EXPECT_EQ("20490315", NormaliseDate("20490315"));
  EXPECT_EQ("20490315", NormaliseDate("2049-03-15"));
  EXPECT_EQ("20490230",
            NormaliseDate("2049-02-30"));  // the library's to refuse
  for (const char* bad : {"2049/03/15", "2049-3-15", "15-03-2049", "2049031", "204903150",
                          "2049-03-1x", "", "2049 03 15"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ("", NormaliseDate(bad));
  }
}

}  // namespace
}  // namespace vekbatch
