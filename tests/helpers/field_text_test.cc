#include "helpers/field_text.h"

#include <gtest/gtest.h>

#include <string>

#include "helpers/formatting.h"

namespace vekturo {
namespace {

// A text measured when it is set must give, field for field, the bytes the
// helpers give when they look at the text as the record is built.
TEST(FieldTextTest, AppendingAMeasuredTextGivesTheBytesOfTheHelpers) {
  const std::string texts[] = {
      "", "   ", "Smith", "  Smith John  ", "  Smith, John  ", ",lead and trail,",
      "Line\r\nBreak Ltd", "cr only\r", "lf only\n", "exactly twelve",
      // The bytes are looked at 8 at a time: a mark in each place of a word.
      "01234567@9abcdefghij", "0123456789abcdef,ghij", "0123456789abcdefghi\n", "0123456\r", "a,",
      "tab\tinside\t", "\xA0high bytes\xA0", "@@@ at signs @@@",
      "  T\xC4\x81maki M\xC4\x81ori \xE2\x82\xAC\xF0\x9F\x98\x80 ",  // UTF-8
      "\xC4\x81\xC4\x81\xC4\x81\xC4\x81\xC4\x81\xC4\x81 \xC4\xFF"};  // not UTF-8
  FieldText field;
  for (const std::string& text : texts) {
    // Each text is set over the one before, as a payment's texts are.
    field.Assign(text);
    ASSERT_EQ(text, field.Text());
    for (int n : {0, 1, 4, 5, 12, 14, 20, 50}) {
      // '|' is a separator the text was not measured for.
      for (char separator : {'\0', ',', '@', '|'}) {
        SCOPED_TRACE("\"" + text + "\" cut to " + std::to_string(n) + ", separator " +
                     std::to_string(separator));
        std::string expected = "x,";
        std::string r = "x,";
        AppendTrimmed(expected, text, n, separator);
        AppendTrimmed(r, field, n, separator);
        EXPECT_EQ(expected, r);
        expected = r = "x,";
        AppendPadded(expected, text, n, separator);
        AppendPadded(r, field, n, separator);
        EXPECT_EQ(expected, r);
        expected = r = "x,";
        AppendCut(expected, text, n, separator);
        AppendCut(r, field, n, separator);
        EXPECT_EQ(expected, r);
      }
      std::string expected = "x,";
      std::string r = "x,";
      AppendCutThenTrimmed(expected, text, n);
      AppendCutThenTrimmed(r, field, n);
      EXPECT_EQ(expected, r) << '"' << text << "\" cut first to " << n;
    }
  }
}

// A caller may hand back the text the interface handed out (or a part of
// it): the text set must be that text, not bytes it overwrote on the way.
TEST(FieldTextTest, ItsOwnTextSetAgainIsKept) {
  const std::string long_text = " A payee name longer than sixteen bytes, set again ";
  FieldText field(long_text);
  field.Assign(field.Text());
  EXPECT_EQ(long_text, field.Text());
  field.Assign(std::string_view(field.CString() + 3, 20));
  EXPECT_EQ(long_text.substr(3, 20), field.Text());
  EXPECT_EQ("payee name longer th", field.Trimmed());
  EXPECT_EQ(long_text.substr(3, 20), std::string(field.CString()));
}

// A text set after one that held a line break must not be taken for it, nor
// a cleared text keep anything of the last.
TEST(FieldTextTest, SettingAgainMeasuresTheNewText) {
  // Marks found anywhere in a long text.
  for (std::size_t at = 0; at < 40; ++at) {
    std::string text(40, 'x');
    text[at] = '\n';
    EXPECT_TRUE(FieldText(text).MayNeedScrubbing('\0')) << "line feed at " << at;
    text[at] = '@';
    EXPECT_TRUE(FieldText(text).MayNeedScrubbing('@')) << "@ at " << at;
    EXPECT_FALSE(FieldText(text).MayNeedScrubbing(',')) << "@ at " << at;
  }
  FieldText field("a,b\r\n");
  EXPECT_TRUE(field.MayNeedScrubbing('\0'));
  field.Assign(" plain ");
  EXPECT_FALSE(field.MayNeedScrubbing(','));
  EXPECT_EQ("plain", field.Trimmed());
  field.Assign("x@y");
  EXPECT_FALSE(field.MayNeedScrubbing(','));
  EXPECT_TRUE(field.MayNeedScrubbing('@'));
  field.Clear();
  EXPECT_TRUE(field.Empty());
  EXPECT_EQ("", field.Trimmed());
  std::string r;
  AppendPadded(r, field, 3);
  EXPECT_EQ("   ", r);
}

}  // namespace
}  // namespace vekturo
