// The table of layouts against what the writers really do: every row has a
// golden file and a place in the fault walk, the settings of a row choose it
// and write a file with its extension, its limits are where a payment is
// first refused, it writes exactly the texts it lists, and the trailer
// figures read through properties 31-33 are those its trailer writes.
#include "formats/layout_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "faults/layout_cases.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::BatchSpec;
using testing::LayoutCase;

std::string Info(std::size_t row, int16_t item) {
  return VekGetLayoutInfo(static_cast<int16_t>(row), item);
}

// The fault walk's case of a layout of the table; null when it has none.
const LayoutCase* CaseOf(const std::string& layout) {
  for (const LayoutCase& c : testing::AllLayouts()) {
    if (layout == c.layout) return &c;
  }
  return nullptr;
}

// Whole cents written as the amount property takes them: 123456 -> "1234.56".
std::string AmountText(int64_t cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return text;
}

// The largest whole cents `dollars` ("999.99") stands for; 0 for "".
int64_t Cents(const std::string& dollars) {
  if (dollars.empty()) return 0;
  return std::stoll(dollars.substr(0, dollars.size() - 3)) * 100 +
         std::stoll(dollars.substr(dollars.size() - 2));
}

TEST(LayoutTableTest, RowsAndItemsOutsideTheTableAreEmpty) {
  const std::size_t rows = LayoutTable().size();
  for (int16_t item = VEK_LAYOUT_NAME; item <= VEK_LAYOUT_TEXTS; ++item) {
    EXPECT_STREQ("", VekGetLayoutInfo(0, item)) << item;
    EXPECT_STREQ("", VekGetLayoutInfo(-1, item)) << item;
    EXPECT_STREQ("", VekGetLayoutInfo(static_cast<int16_t>(rows + 1), item)) << item;
  }
  EXPECT_STREQ("", VekGetLayoutInfo(1, 0));
  EXPECT_STREQ("", VekGetLayoutInfo(1, VEK_LAYOUT_TEXTS + 1));
  EXPECT_STREQ("01", VekGetLayoutInfo(1, VEK_LAYOUT_NAME));
  EXPECT_STREQ("pc1", VekGetLayoutInfo(static_cast<int16_t>(rows), VEK_LAYOUT_NAME));
}

// A layout added to the table without its golden file or its case in the
// fault walk and damaged-file sweep fails here.
TEST(LayoutTableTest, EveryLayoutHasAGoldenFileAndAFaultWalkCase) {
  std::set<std::string> names;
  for (const LayoutRow& row : LayoutTable()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second) << "name given twice";
    const LayoutCase* c = CaseOf(row.name);
    ASSERT_NE(nullptr, c) << "no case in tests/faults/layout_cases.h";
    EXPECT_FALSE(testing::ReadGolden(c->golden).empty()) << c->golden;
  }
  for (const LayoutCase& c : testing::AllLayouts()) {
    EXPECT_NE(nullptr, FindLayout(c.layout)) << c.name << " names no layout of the table";
  }
}

class LayoutRowTest : public testing::BatchTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  const LayoutCase& layout_ = GetParam();
  std::size_t row_ = 0;  // from 1, as VekGetLayoutInfo counts
  void SetUp() override {
    for (std::size_t i = 0; i < LayoutTable().size(); ++i) {
      if (LayoutTable()[i].name == std::string(layout_.layout)) row_ = i + 1;
    }
    ASSERT_NE(0u, row_);
  }
  std::string Item(int16_t item) const { return Info(row_, item); }
  // A new file for the layout's settings, its header written.
  void StartFile() {
    testing::StartRun(
        testing::EmptyBatch(layout_.originator, layout_.file_name, layout_.own_layout),
        folder_.Path(), false);
    ASSERT_EQ(VEK_OK, VekAddHeader());
  }
  int16_t Pay(const std::string& amount) {
    testing::SetAll(testing::AnyPayment());
    EXPECT_EQ(VEK_OK, VekSetProperty(VEK_PROP_AMOUNT, amount.c_str()));
    return VekAddDetail();
  }
  // The refusal names the limit, the layout and its largest value.
  void ExpectProblem(const std::string& property, const std::string& rule) {
    EXPECT_EQ(property, Get(VEK_PROP_PROBLEM_PROPERTY));
    const std::string value =
        property.empty() ? "" : "property 16 \"" + Get(VEK_PROP_AMOUNT) + "\": ";
    EXPECT_EQ(value + rule, Get(VEK_PROP_PROBLEM));
  }
  std::string LayoutName() const { return "layout " + Item(VEK_LAYOUT_NAME); }
};

TEST_P(LayoutRowTest, ItsSettingsChooseItAndWriteItsExtension) {
  testing::WriteWholeBatch(layout_.Batch(), folder_.Path());
  EXPECT_EQ(Item(VEK_LAYOUT_NAME), Get(VEK_PROP_LAYOUT));
  const std::string name = Get(VEK_PROP_FILE_NAME);
  const std::string extension = "." + Item(VEK_LAYOUT_EXTENSION);
  ASSERT_GT(name.size(), extension.size());
  EXPECT_EQ(extension, name.substr(name.size() - extension.size()));
  EXPECT_TRUE(testing::FileExists(folder_.File(name)));
}

TEST_P(LayoutRowTest, TheCountLimitIsTheLastPaymentAccepted) {
  const std::string most = Item(VEK_LAYOUT_MAX_PAYMENTS);
  StartFile();
  // Without a limit, past the most a 16-bit count holds.
  const int limit = most.empty() ? 32768 : std::stoi(most);
  for (int i = 0; i < limit; ++i) ASSERT_EQ(VEK_OK, Pay("0.01")) << "payment " << i + 1;
  if (!most.empty()) {
    EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, Pay("0.01")) << "one past the most";
    ExpectProblem("",
                  LayoutName() + " holds " + most +
                      " payments in one file at the most, and the file has them: write the rest "
                      "into another file");
    EXPECT_EQ(limit, std::stoi(Get(VEK_PROP_TRAILER_COUNT)));
  } else {
    EXPECT_EQ("", Get(VEK_PROP_TRAILER_COUNT));
  }
  EXPECT_EQ(VEK_OK, VekAddTrailer());
}

TEST_P(LayoutRowTest, TheLargestPaymentIsTheLastAccepted) {
  const int64_t largest = Cents(Item(VEK_LAYOUT_MAX_AMOUNT));
  StartFile();
  if (largest == 0) {
    // Written as given: even an amount of more digits than any other layout takes.
    EXPECT_EQ(VEK_OK, Pay("99999999999999999999.99"));
    return;
  }
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, Pay(AmountText(largest + 1)));
  ExpectProblem("16", "the amount does not fit " + LayoutName() + ", which holds " +
                          Item(VEK_LAYOUT_MAX_AMOUNT) + " at the most");
  EXPECT_EQ(VEK_OK, Pay(AmountText(largest)));
}

TEST_P(LayoutRowTest, TheLargestTotalIsTheLastAccepted) {
  const int64_t largest = Cents(Item(VEK_LAYOUT_MAX_AMOUNT));
  const int64_t total = Cents(Item(VEK_LAYOUT_MAX_TOTAL));
  StartFile();
  if (largest == 0) {
    EXPECT_EQ(VEK_OK, Pay("99999999999999999999.99"));
    EXPECT_EQ(VEK_OK, Pay("99999999999999999999.99")) << "no total limits the payments";
    return;
  }
  if (total == 0) {
    // No total is written, so none limits the payments.
    EXPECT_EQ(VEK_OK, Pay(AmountText(largest)));
    EXPECT_EQ(VEK_OK, Pay(AmountText(largest)));
    EXPECT_EQ("", Get(VEK_PROP_TRAILER_TOTAL));
    return;
  }
  for (int64_t paid = 0; paid < total;) {
    const int64_t amount = std::min(largest, total - paid);
    ASSERT_EQ(VEK_OK, Pay(AmountText(amount))) << "after " << AmountText(paid);
    paid += amount;
  }
  EXPECT_EQ(Item(VEK_LAYOUT_MAX_TOTAL), Get(VEK_PROP_TRAILER_TOTAL));
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, Pay("0.01"));
  ExpectProblem("16", "with this payment the file total, " + AmountText(total + 1) +
                          ", does not fit " + LayoutName() + ", which holds " +
                          Item(VEK_LAYOUT_MAX_TOTAL) +
                          " at the most: write the rest into another file");
}

// A file that is no file of the layout is left as it is, and the refusal says
// which layout could not continue it.
TEST_P(LayoutRowTest, AFileOfNoneOfItsRecordsIsNotContinuedAndSaysWhy) {
  testing::StartRun(testing::EmptyBatch(layout_.originator, layout_.file_name, layout_.own_layout),
                    folder_.Path(), true);
  testing::WriteFile(OutputPath(), "no batch\r\n");
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddHeader());
  EXPECT_EQ("", Get(VEK_PROP_PROBLEM_PROPERTY));
  EXPECT_EQ("the file \"" + Get(VEK_PROP_OUTPUT_FOLDER) + Get(VEK_PROP_FILE_NAME) +
                "\" cannot be continued: its end is not a record of " + LayoutName(),
            Get(VEK_PROP_PROBLEM));
}

// A layout whose header writes the originating account refuses a header
// without one, blaming property 14.
TEST_P(LayoutRowTest, AHeaderWithoutTheAccountItWritesBlamesProperty14) {
  const std::set<std::string> writing = {"02csv", "02fixed", "03", "12", "15", "38", "mt9", "pc1"};
  testing::StartRun(testing::EmptyBatch(layout_.originator, layout_.file_name, layout_.own_layout),
                    folder_.Path(), false);
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "");
  ASSERT_EQ(Item(VEK_LAYOUT_NAME), Get(VEK_PROP_LAYOUT)) << "the layout stays chosen";
  const int16_t status = VekAddHeader();
  if (writing.count(layout_.layout) == 0) {
    EXPECT_EQ(VEK_OK, status);
    return;
  }
  EXPECT_EQ(VEK_NO_ORIGINATOR_ACCOUNT, status);
  EXPECT_EQ("14", Get(VEK_PROP_PROBLEM_PROPERTY));
  EXPECT_EQ(
      "property 14 \"\": " + LayoutName() + " writes the originating account, and none is set",
      Get(VEK_PROP_PROBLEM));
}

// Every text property gets a mark of its own; the file holds the marks of
// the properties the row lists and no other.
TEST_P(LayoutRowTest, ItWritesExactlyTheTextsItLists) {
  const std::string listed = "," + Item(VEK_LAYOUT_TEXTS) + ",";
  const int16_t texts[] = {7, 8, 9, 10, 11, 12, 15, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29};
  auto mark = [](int16_t property) { return std::string("#") + char('A' + property - 7); };
  BatchSpec batch = testing::EmptyBatch(layout_.originator, layout_.file_name, layout_.own_layout);
  for (int16_t property : texts) {
    if (property < VEK_PROP_OTHER_PARTY_NAME) batch.header.push_back({property, mark(property)});
  }
  testing::PropertyList payment = testing::AnyPayment();
  for (int16_t property : texts) {
    if (property >= VEK_PROP_OTHER_PARTY_NAME) payment.push_back({property, mark(property)});
  }
  batch.payments.push_back(payment);
  testing::WriteWholeBatch(batch, folder_.Path());
  const std::string bytes = testing::ReadFile(testing::NamedFile(folder_.Path()));
  for (int16_t property : texts) {
    const bool written = bytes.find(mark(property)) != std::string::npos;
    const bool lists = listed.find("," + std::to_string(property) + ",") != std::string::npos;
    EXPECT_EQ(lists, written) << "property " << property;
  }
}

// The small batch pays 1234.56, 0.29, 100.00 and 0.00: four payments, 1334.85.
TEST_P(LayoutRowTest, TrailerFiguresAreThoseTheTrailerWrites) {
  testing::WriteWholeBatch(layout_.Batch(), folder_.Path());
  const std::vector<std::string> records = testing::Records(testing::ReadGolden(layout_.golden));
  ASSERT_FALSE(records.empty());
  const std::string& trailer = layout_.summary_first ? records.front() : records.back();
  const std::string count = Get(VEK_PROP_TRAILER_COUNT);
  const std::string hash = Get(VEK_PROP_TRAILER_HASH);
  EXPECT_EQ(Item(VEK_LAYOUT_MAX_PAYMENTS).empty(), count.empty()) << count;
  if (!count.empty()) {
    EXPECT_EQ(4, std::stoi(count));
    EXPECT_NE(std::string::npos, trailer.find(count)) << trailer;
  }
  if (!hash.empty()) {
    EXPECT_NE(std::string::npos, trailer.find(hash)) << trailer;
  }
  EXPECT_EQ(Item(VEK_LAYOUT_MAX_TOTAL).empty() ? "" : "1334.85", Get(VEK_PROP_TRAILER_TOTAL));
}

TEST_P(LayoutRowTest, TrailerFiguresStartFromNothing) {
  StartFile();
  const std::string count = Get(VEK_PROP_TRAILER_COUNT);
  if (!count.empty()) {
    EXPECT_EQ(0, std::stoi(count));
  }
  EXPECT_EQ(std::string::npos, Get(VEK_PROP_TRAILER_HASH).find_first_not_of('0'));
  EXPECT_EQ(Item(VEK_LAYOUT_MAX_TOTAL).empty() ? "" : "0.00", Get(VEK_PROP_TRAILER_TOTAL));
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, LayoutRowTest, ::testing::ValuesIn(testing::AllLayouts()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

using ReadOnlyPropertyTest = testing::BatchTest;

TEST_F(ReadOnlyPropertyTest, SettingThemIsRefusedAndChangesNothing) {
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "15-3900-1234560-00");
  Set(VEK_PROP_FILE_NAME, "pay");
  for (int16_t property = VEK_PROP_LAYOUT; property <= VEK_PROP_TRAILER_HASH; ++property) {
    const std::string before = Get(property);
    Set(property, "x", VEK_UNKNOWN_PROPERTY);
    EXPECT_EQ(before, Get(property)) << property;
  }
  EXPECT_EQ("15", Get(VEK_PROP_LAYOUT));
}

TEST_F(ReadOnlyPropertyTest, NoLayoutReadsEmpty) {
  for (int16_t property = VEK_PROP_LAYOUT; property <= VEK_PROP_TRAILER_HASH; ++property) {
    EXPECT_EQ("", Get(property)) << "fresh batch, property " << property;
  }
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "11-5000-1234560-00");
  Set(VEK_PROP_FILE_NAME, "pay", VEK_NO_EXTENSION);
  EXPECT_EQ("", Get(VEK_PROP_LAYOUT)) << "a bank without a layout";
}

// Property 30 follows the settings as file naming does: switch and branch.
TEST_F(ReadOnlyPropertyTest, TheLayoutFollowsTheSettings) {
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "02-0123-0456788-012");
  Set(VEK_PROP_FILE_NAME, "pay");
  EXPECT_EQ("02csv", Get(VEK_PROP_LAYOUT));
  Set(VEK_PROP_BANK_OWN_LAYOUT, "F");
  EXPECT_EQ("02fixed", Get(VEK_PROP_LAYOUT));
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "03-1353-1234560-00");
  EXPECT_EQ("03-1353", Get(VEK_PROP_LAYOUT));
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "03-0123-1234560-00");
  EXPECT_EQ("pc1", Get(VEK_PROP_LAYOUT));
}

}  // namespace
}  // namespace vekturo
