/*
 * Pins how amounts given as text are read, added, compared and printed, and which forms of a date
 * are taken. Amounts become whole 64-bit cents, and a total that would pass kMostCents stays there
 * instead of wrapping. A refused date comes back as an empty text.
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
  // With the 1000 cents above, these add 123456, 0 and 5, which makes 124461. The zero amount
  // still counts as a payment, hence 103.
  tally.Add(" 1234.56");
  tally.Add("-0.00");
  tally.Add(".05");
  EXPECT_EQ(103, tally.count());
  EXPECT_EQ("1244.61", tally.AmountTotal());
}

TEST(BatchSummaryTest, AnEmptyTallyTotalsZero) { EXPECT_EQ("0.00", BatchTally().AmountTotal()); }

TEST(BatchSummaryTest, AmountsAddAndCompareAsNumbersOfCents) {
  EXPECT_EQ("1000.00", AddAmounts("999.99", ".01"));
  // These cents lie past 2^53, where a double no longer holds every whole number, so a sum in
  // floating point could not be trusted to the cent.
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
    // Reduces the result to -1, 0 or 1, since only its sign is promised.
    EXPECT_EQ(c.sign, (compared > 0) - (compared < 0));
  }
}

TEST(BatchSummaryTest, AmountsAreSixtyFourBitCents) {
  struct Case {
    const char* text;
    bool parses;
    int64_t cents;
  };
  const Case cases[] = {
      {" +1234.56", true, 123456},
      {"-0.00", true, 0},
      {".05", true, 5},
      {"999999999.99", true, 99999999999},
      {"12", true, 1200},  // a layout's limit may be whole dollars
      {"1000000000000000.00", true, 100000000000000000},
      {"92233720368547758.07", true, kMostCents},
      {"99999999999999999999.99", true, kMostCents},  // past 64 bits: the most
      {"12.3", false, 0},
      {"1,234.56", false, 0},
      {"", false, 0},
      {".", false, 0},
  };
  for (const Case& c : cases) {
    // A value no case expects, so that a refused text is seen to leave the caller's number
    // untouched.
    int64_t cents = -1;
    EXPECT_EQ(c.parses, AmountCents(c.text, &cents)) << c.text;
    EXPECT_EQ(c.parses ? c.cents : -1, cents) << c.text;
  }
  EXPECT_EQ("92233720368547758.07", CentsAsDollars(kMostCents));
  BatchTally tally;
  tally.Add("0.01");
  tally.Add("999999999999999.99");
  EXPECT_EQ(100000000000000000, tally.cents());
  tally.Add("99999999999999999999.99");
  EXPECT_EQ(kMostCents, tally.cents()) << "a total stops at the most";
  EXPECT_EQ("92233720368547758.07", tally.AmountTotal());
}

TEST(BatchSummaryTest, DatesAreTakenInTwoFormsOnly) {
  EXPECT_EQ("20490315", NormaliseDate("20490315"));
  EXPECT_EQ("20490315", NormaliseDate("2049-03-15"));
  EXPECT_EQ("20490230",
            NormaliseDate("2049-02-30"));  // the library's to refuse
  // Wrong separators, order or length, and a letter in a text of the right length, are all
  // refused.
  for (const char* bad : {"2049/03/15", "2049-3-15", "15-03-2049", "2049031", "204903150",
                          "2049-03-1x", "", "2049 03 15"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ("", NormaliseDate(bad));
  }
}

}  // namespace
}  // namespace vekbatch
