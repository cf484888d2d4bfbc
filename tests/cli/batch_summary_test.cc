#include "batch_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace vekbatch {
namespace {

TEST(BatchSummaryTest, LayoutFollowsTheLibrarysNamingTable) {
  struct Case {
    const char* account;
    bool own_layout;
    const char* file_name;
    const char* layout;
  };
  const Case cases[] = {
      {"0109020260186000", true, "pay.txt", "bank 01"},
      {"0109020260186000", false, "pay.pc1", "pc1"},
      {"0202480590833000", true, "pay.afi", "bank 02 comma-separated"},
      {"0202480590833000", false, "ptmd0042.dat", "bank 02 fixed-width"},
      {"0313530862524000", false, "pay.aba", "bank 03 branch 1353"},
      {"0301040166136000", true, "pay.dbk", "bank 03"},
      {"0301040166136000", false, "pay.pc1", "pc1"},
      {"0605010860914000", true, "pay.blk", "bank 06"},
      {"1231400123452000", false, "pay.csv", "bank 12"},
      {"1539590181909000", true, "pay.tsb", "bank 15"},
      {"3029050319488000", true, "pay.txt", "bank 30"},
      {"3029050319488000", true, "pay.IMP", "imp"},
      {"3128000975438000", true, "pay.txt", "bank 31"},
      {"3890120281947000", true, "pay.kbb", "bank 38"},
      {"1231400123452000", true, "pay.MT9", "mt9"},
      {"1150000000000000", true, "pay.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.account) + " " + c.file_name);
    EXPECT_EQ(c.layout, DescribeLayout(c.account, c.own_layout, c.file_name).name);
  }
}

TEST(BatchSummaryTest, HashIsShownAsTheTrailerWritesIt) {
  const LayoutInfo bank01 = DescribeLayout("0109020260186000", true, "pay.txt");
  EXPECT_EQ("00000001234", HashText(bank01, 1234));
  EXPECT_EQ("77782650171", HashText(bank01, 77782650171LL));
  for (const char* account : {"0202480590833000", "1539590181909000", "3029050319488000"}) {
    const LayoutInfo layout = DescribeLayout(account, account[1] != '2', "pay.x");
    SCOPED_TRACE(layout.name);
    EXPECT_EQ("0171", HashText(layout, 20171));
    EXPECT_EQ("0002", HashText(layout, 2));
  }
}

TEST(BatchSummaryTest, AmountTotalIsExactInCents) {
  BatchTally tally(HashPart::kNone);
  // 0.10 added a hundred times is 10.00, not 9.999999999999998.
  for (int i = 0; i < 100; ++i) tally.Add("0.10", "1231400123452000");
  tally.Add(" 1234.56", "1231400123452000");
  tally.Add("-0.00", "1231400123452000");
  tally.Add(".05", "1231400123452000");
  EXPECT_EQ(103, tally.count());
  EXPECT_EQ("1244.61", tally.AmountTotal());
  EXPECT_EQ(0, tally.hash_total());
}

TEST(BatchSummaryTest, AnEmptyTallyTotalsZero) {
  EXPECT_EQ("0.00", BatchTally(HashPart::kNone).AmountTotal());
}

TEST(BatchSummaryTest, HashAddsTheLayoutsPartOfTheAccount) {
  struct Case {
    HashPart part;
    long long expected;
  };
  // Accounts 12-3140-0123452-007 and 01-0902-1234560-015.
  const Case cases[] = {
      {HashPart::kBranchAndBase, 31400123452LL + 9021234560LL},
      {HashPart::kLastSuffixDigit, 7 + 5},
      {HashPart::kLastBaseDigit, 2 + 0},
      {HashPart::kLastFourBaseDigits, 3452 + 4560},
  };
  for (const Case& c : cases) {
    BatchTally tally(c.part);
    tally.Add("1.00", "1231400123452007");
    tally.Add("1.00", "0109021234560015");
    EXPECT_EQ(c.expected, tally.hash_total());
  }
}

TEST(BatchSummaryTest, HashWrapsBelowTenToTheEleventh) {
  BatchTally tally(HashPart::kBranchAndBase);
  tally.Add("1.00", "1299999999999000");  // 99999999999
  EXPECT_EQ(99999999999LL, tally.hash_total());
  tally.Add("1.00", "1200000000001000");  // reaches 10^11: wraps to 0
  EXPECT_EQ(0, tally.hash_total());
  tally.Add("1.00", "1262800246904000");
  tally.Add("1.00", "1262800246904000");
  EXPECT_EQ(125600493808LL - 100000000000LL, tally.hash_total());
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
