#include "helpers/record_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "helpers/formatting.h"

namespace vekturo {
namespace {

// A record built in place must hold the bytes the helpers append, field
// after field, whether a text holds something to replace or not.
TEST(RecordWriterTest, FieldsAreTheBytesOfTheHelpers) {
  const char* const texts[] = {"",
                               "  Smith John  ",
                               "Smith, John",
                               "Line\r\nBreak",
                               "x@y",
                               "exactly twelve",
                               "\xC4\x81\xC4\x81\xC4\x81",
                               "tab\tin\t"};
  std::string storage;
  FieldText field;
  for (const char* text : texts) {
    field.Assign(text);
    for (int n : {0, 1, 5, 12, 20}) {
      for (char separator : {'\0', ',', '@'}) {
        std::string expected = "2,";
        AppendTrimmed(expected, text, n, separator);
        expected += '|';
        AppendPadded(expected, text, n, separator);
        expected += '|';
        AppendCut(expected, text, n, separator);
        RecordWriter r(storage, 8);
        r.Put("2,");
        r.Trimmed(field, n, separator);
        r.Put('|');
        r.Padded(field, n, separator);
        r.Put('|');
        r.Cut(field, n, separator);
        EXPECT_EQ(expected, r.Record()) << '"' << text << "\" in " << n << ", " << separator;
      }
    }
  }
}

TEST(RecordWriterTest, CentsAreTheDigitsOfTheHelpers) {
  std::string storage;
  for (int64_t cents : {int64_t{0}, int64_t{5}, int64_t{1250}, int64_t{99999999999},
                        int64_t{1234567890123}, kMostCents}) {
    for (int width : {0, 1, 2, 6, 11, 15, 20}) {
      RecordWriter r(storage, 4);
      r.CentsDigits(cents, width);
      r.Put(',');
      r.ZeroFilledCents(cents, width);
      EXPECT_EQ(CentsDigits(cents, width) + "," + ZeroFilledCents(cents, width), r.Record())
          << cents << " in " << width;
    }
  }
}

// A record longer than the room first made (a long text not cut) must come
// out whole, and the next record must not keep any of it.
TEST(RecordWriterTest, ALongRecordGrowsAndTheNextStartsEmpty) {
  std::string storage;
  const std::string long_text(5000, 'a');
  FieldText field(long_text);
  {
    RecordWriter r(storage, 16);
    r.Put("2,");
    r.Cut(field, 1 << 30, ',');
    r.Fill(' ', 3);
    r.Put("\r\n");
    EXPECT_EQ("2," + long_text + "   \r\n", r.Record());
  }
  RecordWriter next(storage, 16);
  next.Put("3,");
  EXPECT_EQ("3,", next.Record());
}

}  // namespace
}  // namespace vekturo
