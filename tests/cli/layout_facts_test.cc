/*
 * Checks the layout table that the tool takes from the library: that each layout has a
 * command-line test case, that rows can be looked up by name with their banks, and that numbers
 * are grouped for display.
 */
#include "layout_facts.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace vekbatch {
namespace {

TEST(LayoutFactsTest, EveryLayoutOfTheLibrarysTableHasACommandLineCase) {
  std::set<std::string> cases;
  std::istringstream list(VEKBATCH_LAYOUT_CASES);
  for (std::string name; std::getline(list, name, ',');) cases.insert(name);
  // With no layouts the loop below would pass without checking a thing.
  ASSERT_FALSE(AllLayouts().empty());
  for (const LayoutFacts& layout : AllLayouts()) {
    EXPECT_EQ(1u, cases.count(layout.name))
        << "layout " << layout.name << " has no row in tests/cli/cases/every_layout.cmake";
  }
}

TEST(LayoutFactsTest, RowsAreReadWholeFromTheLibrary) {
  const LayoutFacts* pc1 = FindLayout("pc1");
  ASSERT_NE(nullptr, pc1);
  EXPECT_EQ("pc1", pc1->extension);
  EXPECT_EQ((std::vector<std::string>{"01", "03", "06"}), pc1->alternative_banks);
  EXPECT_TRUE(pc1->own_banks.empty());
  EXPECT_EQ(nullptr, FindLayout("99"));
  // Gathered over all layouts: 02 is not among the banks of pc1, so it comes from another row.
  EXPECT_EQ((std::vector<std::string>{"01", "02", "03", "06"}), BanksWithAlternative());
}

TEST(LayoutFactsTest, NumbersAreShownWithThousandsSeparators) {
  EXPECT_EQ("32,767", WithThousands("32767"));
  EXPECT_EQ("999", WithThousands("999"));
  // Digits after the point are not grouped.
  EXPECT_EQ("9,999,999,999.99", WithThousands("9999999999.99"));
  EXPECT_EQ("1,000.00", WithThousands("1000.00"));
}

}  // namespace
}  // namespace vekbatch
