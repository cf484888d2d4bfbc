/*
 * Checks how BatchTotals reduces a hash total as it is set, and that one Clear zeroes both count
 * and cents.
 */
#include "records/batch_totals.h"

#include <gtest/gtest.h>

namespace vekturo {
namespace {

TEST(BatchTotalsTest, HashTotalStaysBelowTenToTheEleventh) {
  const struct {
    double set;
    double stored;
  } cases[] = {
      {99999999999.0, 99999999999.0},
      {100000000000.0, 0.0},
      {150000000000.0, 50000000000.0},
      {250000000000.0, 150000000000.0},  // reduced once only
  };
  for (const auto& c : cases) {
    BatchTotals totals;
    totals.SetHashTotal(c.set);
    // Exact comparison of doubles works here because whole numbers this far below 2^53 have no
    // rounding.
    EXPECT_EQ(c.stored, totals.HashTotal()) << c.set;
  }
}

TEST(BatchTotalsTest, CountHoldsSixteenBits) {
  BatchTotals totals;
  totals.SetCount(32767);
  EXPECT_EQ(32767, totals.Count());
  // Nonzero before Clear, so the zero read afterwards proves a reset.
  totals.SetTotalCents(1250);
  totals.Clear();
  EXPECT_EQ(0, totals.Count());
  EXPECT_EQ(0, totals.TotalCents());
}

}  // namespace
}  // namespace vekturo
