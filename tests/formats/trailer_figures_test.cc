// Properties 31-33 give the batch's count, total and hash as the layout the
// settings name writes them in its trailer, even when that layout is not the
// one the batch was written in (property 3 or 14 changed after it): the
// figures are formatted, never cut out of a record whose fields a total too
// wide for that layout has moved.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "faults/layout_cases.h"
#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::LayoutCase;

// What each layout's trailer (or summary) writes of the figures, from the
// manual's record tables: the count's digits (kPlain: without leading zeros;
// kNone: not written), the hash's last digits (0: not written), and whether
// it writes the total.
constexpr int kNone = -1;
constexpr int kPlain = 0;
struct TrailerForm {
  const char* layout;
  int count_digits;
  int hash_digits;
  bool total;
};
constexpr TrailerForm kForms[] = {
    {"01", kPlain, 11, true}, {"02csv", kPlain, 11, true}, {"02fixed", 4, 4, true},
    {"03", kNone, 0, false},  {"03-1353", 6, 0, true},     {"06", kNone, 0, false},
    {"12", kNone, 0, false},  {"15", 4, 4, true},          {"30", 4, 4, true},
    {"31", kNone, 0, false},  {"38", kPlain, 11, true},    {"imp", 6, 0, true},
    {"mt9", kNone, 11, true}, {"pc1", kNone, 11, true},
};

const TrailerForm& FormOf(const std::string& layout) {
  for (const TrailerForm& form : kForms) {
    if (layout == form.layout) return form;
  }
  ADD_FAILURE() << "no trailer form for layout " << layout;
  return kForms[0];
}

std::string Digits(uint64_t value, int digits) {
  if (digits == kPlain) return std::to_string(value);
  uint64_t modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  std::string text = std::to_string(value % modulus);
  return std::string(static_cast<std::size_t>(digits) - text.size(), '0') + text;
}

std::string Dollars(int64_t cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return text;
}

// The largest whole cents `dollars` ("999.99") stands for; `otherwise` for "".
int64_t Cents(const std::string& dollars, int64_t otherwise) {
  if (dollars.empty()) return otherwise;
  return std::stoll(dollars.substr(0, dollars.size() - 3)) * 100 +
         std::stoll(dollars.substr(dollars.size() - 2));
}

std::string Info(const std::string& layout, int16_t item) {
  for (int16_t row = 1; *VekGetLayoutInfo(row, VEK_LAYOUT_NAME) != '\0'; ++row) {
    if (layout == VekGetLayoutInfo(row, VEK_LAYOUT_NAME)) return VekGetLayoutInfo(row, item);
  }
  return "";
}

class TrailerFiguresTest : public testing::BatchTest {
 protected:
  // Three payments as large as `layout` takes them, their total within its
  // largest: wide enough to pass the total field of the narrowest layouts.
  int64_t WriteBatch(const LayoutCase& layout) {
    const int64_t most = Cents(Info(layout.layout, VEK_LAYOUT_MAX_AMOUNT), 1234567890123456);
    const int64_t total = Cents(Info(layout.layout, VEK_LAYOUT_MAX_TOTAL), 3 * most);
    const int64_t each = std::min(most, total / 3);
    testing::StartRun(testing::EmptyBatch(layout.originator, layout.file_name, layout.own_layout),
                      folder_.Path(), false);
    EXPECT_EQ(VEK_OK, VekAddHeader());
    for (int i = 0; i < 3; ++i) {
      testing::SetAll(testing::AnyPayment());
      Set(VEK_PROP_AMOUNT, Dollars(each));
      EXPECT_EQ(VEK_OK, VekAddDetail());
    }
    EXPECT_EQ(VEK_OK, VekAddTrailer());
    return 3 * each;
  }
  // The settings of `layout`, the batch's totals kept.
  void NameLayout(const LayoutCase& layout) {
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, layout.originator);
    Set(VEK_PROP_BANK_OWN_LAYOUT, layout.own_layout);
    Set(VEK_PROP_FILE_NAME, layout.file_name);
    ASSERT_EQ(layout.layout, Get(VEK_PROP_LAYOUT));
  }
};

TEST_F(TrailerFiguresTest, EveryLayoutWritesTheFiguresOfABatchOfAnyOther) {
  for (const LayoutCase& written : testing::AllLayouts()) {
    for (const LayoutCase& named : testing::AllLayouts()) {
      SCOPED_TRACE(std::string("written as ") + written.layout + ", named " + named.layout);
      const int64_t total = WriteBatch(written);
      const BatchTotals& totals = BatchContext::Global().Totals();
      const uint64_t count = 3;
      ASSERT_EQ(3, totals.Count()) << "every layout keeps the batch's count";
      const uint64_t hash = static_cast<uint64_t>(totals.HashTotal());
      NameLayout(named);
      const TrailerForm& form = FormOf(named.layout);
      EXPECT_EQ(form.count_digits == kNone ? "" : Digits(count, form.count_digits),
                Get(VEK_PROP_TRAILER_COUNT));
      EXPECT_EQ(form.total ? Dollars(total) : "", Get(VEK_PROP_TRAILER_TOTAL));
      EXPECT_EQ(form.hash_digits == 0 ? "" : Digits(hash, form.hash_digits),
                Get(VEK_PROP_TRAILER_HASH));
      VekResetAllProperties();
    }
  }
}

// The two cases that cut the figures out of a trailer record pushed out of
// shape by a wide total.
TEST_F(TrailerFiguresTest, AWideTotalMovesNoFigureOfAnotherLayout) {
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "02-1240-0668282-22");
  Set(VEK_PROP_FILE_NAME, "b");
  ASSERT_EQ(VEK_OK, VekAddHeader());
  for (int i = 0; i < 2; ++i) {
    Set(VEK_PROP_AMOUNT, "999999999.99");
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ("3,199999999998,2,62800246904\r\n",
            testing::Records(testing::ReadFile(OutputPath())).back());
  Set(VEK_PROP_BANK_OWN_LAYOUT, "F");
  EXPECT_EQ("6904", Get(VEK_PROP_TRAILER_HASH));
  EXPECT_EQ("0002", Get(VEK_PROP_TRAILER_COUNT));

  VekResetAllProperties();
  Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "12-3140-0123452-00");
  Set(VEK_PROP_FILE_NAME, "c");
  ASSERT_EQ(VEK_OK, VekAddHeader());
  for (int i = 0; i < 3; ++i) {
    Set(VEK_PROP_AMOUNT, "12345678901234.56");
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "30-2911-0152442-77");
  EXPECT_EQ("0003", Get(VEK_PROP_TRAILER_COUNT));
}

}  // namespace
}  // namespace vekturo
