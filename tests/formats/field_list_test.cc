// The field list every separated layout's reader splits its lines with. It
// looks at eight characters at a time, so the faults it can have sit where a
// separator falls against those eight: first or last of a word, several in
// one word, the record's last few characters after the last whole word.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/record_reading.h"

namespace vekturo {
namespace {

struct SplitCase {
  std::string record;
  std::vector<std::string> fields;
  const char* why;
};

std::vector<SplitCase> SplitCases() {
  return {
      {"", {""}, "an empty record is one empty field"},
      {",", {"", ""}, "a lone separator"},
      {"a,,b", {"a", "", "b"}, "an empty field between two"},
      {"1234567,89", {"1234567", "89"}, "separator last of the first word"},
      {"12345678,9", {"12345678", "9"}, "separator first of the second word"},
      {"12345678", {"12345678"}, "one whole word, no separator"},
      {",,,,,,,,", {"", "", "", "", "", "", "", "", ""}, "a word of separators"},
      {"2,0111001746320009,50,213925,Smith  John,,,,,Acme Payroll,EMP01000,Week 26,,",
       {"2", "0111001746320009", "50", "213925", "Smith  John", "", "", "", "", "Acme Payroll",
        "EMP01000", "Week 26", "", ""},
       "a payment line of bank 38, ending in a separator"},
      {"abcdefghijklmnop,q", {"abcdefghijklmnop", "q"}, "separator after two whole words"},
      {"abcdefghijklmno,", {"abcdefghijklmno", ""}, "separator last of the second word"},
      {"\xac\x2d\x2b\xff,\x80",
       {"\xac\x2d\x2b\xff", "\x80"},
       "bytes next to ',' in value, or with the high bit, are no separators"},
  };
}

TEST(FieldListTest, SplitsAtEverySeparatorWhereverItFalls) {
  for (const SplitCase& c : SplitCases()) {
    SCOPED_TRACE(c.why);
    const FieldList fields(c.record, ',');
    ASSERT_EQ(c.fields.size(), fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(c.fields[i], fields[i]) << "field " << i;
      // A view into the record, not a copy.
      EXPECT_GE(fields[i].data(), c.record.data());
      EXPECT_LE(fields[i].data() + fields[i].size(), c.record.data() + c.record.size());
    }
    EXPECT_EQ(c.fields.back(), fields.back());
  }
}

// Every position of a separator in a record longer than two words, against
// the plain character-by-character split: no position is missed or doubled.
TEST(FieldListTest, FindsASeparatorAtEveryPosition) {
  for (std::size_t length = 1; length <= 24; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string record(length, 'x');
      record[at] = '@';
      SCOPED_TRACE(record);
      const FieldList fields(record, '@');
      ASSERT_EQ(2u, fields.size());
      EXPECT_EQ(std::string_view(record).substr(0, at), fields[0]);
      EXPECT_EQ(std::string_view(record).substr(at + 1), fields[1]);
    }
  }
}

// A line with more fields than the list keeps still counts them all, so that
// a reader expecting fewer refuses it.
TEST(FieldListTest, CountsFieldsPastTheOnesItKeeps) {
  const std::string record(FieldList::kMaxFields + 10, ',');
  const FieldList fields(record, ',');
  EXPECT_EQ(FieldList::kMaxFields + 11, fields.size());
  EXPECT_EQ("", fields[FieldList::kMaxFields + 5]);
}

}  // namespace
}  // namespace vekturo
