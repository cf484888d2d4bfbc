// Every field a layout cuts, given a UTF-8 text whose cut falls inside a
// character: the field ends before that character and is filled as usual, so
// the file stays valid UTF-8. Text that is not valid UTF-8 is cut at the byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faults/layout_cases.h"
#include "helpers/formatting.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::BatchSpec;
using testing::LayoutCase;
using testing::ReadFile;

// How a cut field is filled to its width when its text is shorter.
enum class Fill {
  kNone,   // separated layouts: the field is as long as its text
  kRight,  // fixed-width: spaces after the text
  kLeft,   // right-aligned: spaces before the text
};

struct CutField {
  const char* layout;  // LayoutCase::name
  int16_t property;
  int width;  // bytes
  Fill fill;
  int16_t emptied = 0;  // a property joined to this one in the same field, set to ""
};

// The cut fields of every layout, from the manual's tables of the layouts.
// Properties 7 and 8 are the batch's, written in the header, in each payment
// or both; 21 and 25 are bank 38's texts of the payment.
std::vector<CutField> CutFields() {
  std::vector<CutField> fields;
  const auto add = [&fields](const char* layout, Fill fill,
                             std::initializer_list<std::pair<int16_t, int>> cuts) {
    for (const auto& [property, width] : cuts) fields.push_back({layout, property, width, fill});
  };
  const std::initializer_list<std::pair<int16_t, int>> comma_payment = {
      {15, 20}, {19, 12}, {17, 12}, {18, 12}, {7, 20}, {9, 12}, {10, 12}, {8, 12}};
  add("bank01", Fill::kNone, comma_payment);
  add("bank02", Fill::kNone, comma_payment);
  add("pc1", Fill::kRight,
      {{15, 20}, {17, 12}, {19, 12}, {18, 12}, {7, 20}, {9, 12}, {10, 12}, {8, 12}});
  add("bank02f", Fill::kRight, {{15, 20}, {17, 12}, {19, 12}, {18, 12}, {7, 20}});
  add("bank03b", Fill::kRight, {{7, 26}, {15, 32}, {17, 12}, {18, 12}, {19, 12}});
  add("bank03", Fill::kRight, {{15, 20}, {18, 12}, {17, 12}, {19, 12}, {7, 20}});
  add("bank06", Fill::kNone, {{15, 20}, {10, 12}, {9, 12}, {8, 12}, {19, 12}, {17, 12}, {18, 12}});
  add("bank12", Fill::kNone,
      {{11, 20}, {18, 12}, {17, 12}, {19, 12}, {8, 12}, {9, 12}, {10, 12}, {15, 32}});
  add("bank15", Fill::kRight, {{15, 20}, {18, 12}, {17, 12}, {19, 12}, {7, 20}});
  add("bank30", Fill::kRight, {{8, 12}, {15, 35}, {18, 12}, {17, 12}, {19, 12}});
  add("bank31", Fill::kNone, {{10, 10}});
  add("bank31", Fill::kLeft, {{18, 12}, {17, 12}, {19, 11}});
  add("bank38", Fill::kNone, {{25, 20}, {21, 20}});
  add("imp", Fill::kRight, {{8, 12}, {15, 20}, {19, 12}});
  fields.push_back({"imp", 7, 24, Fill::kRight, 10});  // name and reference joined, cut to 24
  add("mt9", Fill::kRight,
      {{7, 20}, {15, 20}, {17, 12}, {19, 12}, {18, 12}, {9, 12}, {10, 12}, {8, 12}});
  return fields;
}

std::ostream& operator<<(std::ostream& out, const CutField& field) {
  return out << field.layout << ", property " << field.property << " cut to " << field.width;
}

const LayoutCase& Layout(const std::string& name) {
  for (const LayoutCase& layout : testing::AllLayouts()) {
    if (name == layout.name) return layout;
  }
  ADD_FAILURE() << "no layout " << name;
  return testing::AllLayouts().front();
}

bool IsHeaderProperty(int16_t property) { return property >= 5 && property <= 14; }

// The layout's small batch with the field's property set to `text`.
BatchSpec WithText(const CutField& field, const std::string& text) {
  BatchSpec batch = Layout(field.layout).Batch();
  auto set = [&](int16_t property, const std::string& value) {
    if (IsHeaderProperty(property)) {
      batch.header.push_back({property, value});
    } else {
      for (auto& payment : batch.payments) payment.push_back({property, value});
    }
  };
  set(field.property, text);
  if (field.emptied != 0) set(field.emptied, "");
  return batch;
}

std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class Utf8CutTest : public testing::BatchTest, public ::testing::WithParamInterface<CutField> {
 protected:
  std::string Written(const std::string& text) {
    testing::WriteWholeBatch(WithText(GetParam(), text), folder_.Path());
    return ReadFile(testing::NamedFile(folder_.Path()));
  }
};

// The text's first width - 1 bytes are letters and the next character, "ā",
// takes two bytes: the cut at `width` bytes falls between them. Written with
// "X" in the place of "ā", the cut keeps the "X"; written with "ā", the field
// must be that file's with the "X" left out and filled as the field is.
TEST_P(Utf8CutTest, ACutNeverSplitsACharacterOfValidUtf8) {
  const CutField& field = GetParam();
  const std::string letters(static_cast<std::size_t>(field.width - 1), 'Q');
  const std::string plain = Written(letters + "Xzz");
  const std::string utf8 = Written(letters + "\xC4\x81zz");
  ASSERT_NE(std::string::npos, plain.find(letters + "X")) << "the field is not in the file";
  const std::string fill = field.fill == Fill::kNone ? "" : " ";
  const std::string shorter = field.fill == Fill::kLeft ? fill + letters : letters + fill;
  EXPECT_TRUE(testing::SameBytes(ReplacedAll(plain, letters + "X", shorter), utf8));
  EXPECT_TRUE(IsValidUtf8(utf8.data(), utf8.size()));
}

// "\xFF" is never part of UTF-8: such a text is 8-bit text of some code page,
// cut at the byte as before, whatever bytes come before the cut.
TEST_P(Utf8CutTest, OtherEightBitTextIsCutAtTheByte) {
  const CutField& field = GetParam();
  const std::string letters(static_cast<std::size_t>(field.width - 1), 'Q');
  const std::string plain = Written(letters + "Xzz\xFF");
  const std::string eight_bit = Written(letters + "\xC4\x81zz\xFF");
  ASSERT_NE(std::string::npos, plain.find(letters + "X")) << "the field is not in the file";
  EXPECT_TRUE(testing::SameBytes(ReplacedAll(plain, letters + "X", letters + "\xC4"), eight_bit));
}

INSTANTIATE_TEST_SUITE_P(EveryCutField, Utf8CutTest, ::testing::ValuesIn(CutFields()));

// Bank 03 writes its texts in capitals: a-z only. Letters outside ASCII are
// written as given, in their own case.
using LastBytesTest = testing::BatchTest;

// Where a layout keeps the last bytes of a text, it keeps whole characters of
// UTF-8 too, and zero-fills as usual: "9ā1" ends in "\x81" "1", which is part
// of "ā", so its last two bytes are "1", filled to "01".
TEST_F(LastBytesTest, KeepingTheLastBytesNeverSplitsACharacter) {
  BatchSpec batch = Layout("pc1").Batch();
  batch.header.push_back({VEK_PROP_CUSTOMER_NUMBER,
                          "9\xC4\x81"
                          "1"});
  testing::WriteWholeBatch(batch, folder_.Path());
  const std::string written = ReadFile(testing::NamedFile(folder_.Path()));
  EXPECT_EQ("01", written.substr(15, 2)) << "pc1's header holds the customer number's last two";
  EXPECT_TRUE(IsValidUtf8(written.data(), written.size()));

  // Bank 02's fixed-width file is named after the last four.
  VekResetAllProperties();
  ASSERT_EQ(VEK_OK, VekSetProperty(VEK_PROP_ORIGINATOR_ACCOUNT, "02-0123-0456788-012"));
  ASSERT_EQ(VEK_OK, VekSetProperty(VEK_PROP_BANK_OWN_LAYOUT, "F"));
  ASSERT_EQ(VEK_OK, VekSetProperty(VEK_PROP_FILE_NAME, "pay"));
  ASSERT_EQ(VEK_OK, VekSetProperty(VEK_PROP_CUSTOMER_NUMBER,
                                   "x\xC4\x81"
                                   "123"));
  EXPECT_STREQ("ptmd0123.dat", VekGetProperty(VEK_PROP_FILE_NAME));
  ASSERT_EQ(VEK_OK, VekSetProperty(VEK_PROP_CUSTOMER_NUMBER, "123456"));
  EXPECT_STREQ("ptmd3456.dat", VekGetProperty(VEK_PROP_FILE_NAME));
  ASSERT_EQ(VEK_OK, VekSetProperty(VEK_PROP_CUSTOMER_NUMBER, "42"));
  EXPECT_STREQ("ptmd0042.dat", VekGetProperty(VEK_PROP_FILE_NAME));
}

using Bank03CapitalsTest = testing::BatchTest;

TEST_F(Bank03CapitalsTest, OnlyTheLettersOfAsciiBecomeCapitals) {
  BatchSpec batch = Layout("bank03").Batch();
  for (auto& payment : batch.payments) payment.push_back({15, "T\xC4\x81ne \xC3\xA9te"});
  testing::WriteWholeBatch(batch, folder_.Path());
  const std::string written = ReadFile(testing::NamedFile(folder_.Path()));
  EXPECT_NE(std::string::npos, written.find("T\xC4\x81NE \xC3\xA9TE ")) << written;
}

}  // namespace
}  // namespace vekturo
