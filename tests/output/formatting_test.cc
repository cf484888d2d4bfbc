/*
 * Checks the helpers that trim, cut and pad text, read a number from the front of a text, and
 * write numbers in fixed widths. The tests pass literal values and compare exact results, so a
 * change of one space or digit fails. Longer sets of cases stand in tables, whose loops print the
 * input of a failing row. The tests share no data, but the locale test changes the locale of the
 * whole process and has to restore it for those that follow.
 */
#include "output/formatting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace vekturo {
namespace {

TEST(FormattingTest, TextHelpersCutPadAndTrim) {
  EXPECT_EQ("", Trim("   "));
  EXPECT_EQ("a b", Trim(" a b "));
  EXPECT_EQ("a b \t", TrimLeft("\t\r\n a b \t"));
  EXPECT_EQ("\xA0x\xA0", Trim(" \xA0x\xA0 ")) << "bytes above 127 are not white space";
  // A text shorter than the width comes back whole; cutting never pads.
  EXPECT_EQ("5", Right("5", 2));
  EXPECT_EQ("45", Right("12345", 2));
  EXPECT_EQ("12", Left("12345", 2));
  EXPECT_EQ("05", PadLeft("5", 2, '0'));
  EXPECT_EQ("ab  ", PadRight("ab", 4, ' '));
  EXPECT_EQ("12345", ReplaceChar("12-34-5", "-", ""));
  EXPECT_EQ("1,5", ReplaceChar("1.5", ".", ","));
  EXPECT_EQ("AB-1Z\xE9", ToUpper("ab-1z\xE9"));
  // CR and LF each become one space, so the text keeps its length. A comma is replaced only when
  // it is passed as the extra character.
  EXPECT_EQ("a b  ", ScrubField("a,b\r\n", ','));
  EXPECT_EQ("a,b  ", ScrubField("a,b\r\n"));
}

struct DoubleCase {
  const char* text;
  double value;
};
// Reading stops at the first character that cannot continue the number, so "1,234.56" gives 1 and
// "1e", with no exponent digits, also gives 1. Text without a leading number gives 0, and overflow
// gives infinity.
constexpr DoubleCase kDoubleCases[] = {
    {"12.34", 12.34}, {" 7.50", 7.5}, {"1,234.56", 1.0}, {"x.ab", 0.0},       {"-1.00", -1.0},
    {"+3", 3.0},      {".5", 0.5},    {"5.", 5.0},       {"1e2", 100.0},      {"1e", 1.0},
    {"2E-1x", 0.2},   {"- 1", 0.0},   {"", 0.0},         {"1e999", INFINITY},
};

TEST(FormattingTest, TextToDoubleReadsTheLeadingNumber) {
  for (const DoubleCase& c : kDoubleCases) {
    EXPECT_EQ(c.value, TextToDouble(c.text)) << '"' << c.text << '"';
  }
}

TEST(FormattingTest, NumbersIgnoreTheCallersLocale) {
  // A caller running with a comma as its decimal point must get the same files.
  // The German locale's name as glibc and as the Windows C library know it.
  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (german == nullptr) german = std::setlocale(LC_ALL, "German_Germany.1252");
  // A failed setlocale changes nothing, so skipping here leaves no locale to restore.
  if (german == nullptr) GTEST_SKIP() << "no German locale here";
  EXPECT_EQ(12.34, TextToDouble("12.34"));
  EXPECT_EQ("      1234.50", FormatAmount13(1234.5));
  EXPECT_EQ("123456", FormatDigits(123.456, 0));
  std::setlocale(LC_ALL, "C");
}

TEST(FormattingTest, LenientIntegerStopsAtTheFirstNonDigit) {
  EXPECT_EQ(42, LenientInteger(" 42abc"));
  EXPECT_EQ(-1, LenientInteger("-1-5"));
  EXPECT_EQ(0, LenientInteger("abc"));
  EXPECT_EQ(5, LenientInteger(" 5"));
  // A number too large for 32 bits stops at the maximum instead of wrapping round.
  EXPECT_EQ(2147483647, LenientInteger("99999999999999999999"));
  EXPECT_TRUE(IsIntegerInRange("0902", 1, 999));
  EXPECT_FALSE(IsIntegerInRange("0000", 1, 999));
}

struct DigitsCase {
  double value;
  int width;
  const char* text;
};
// Width 0 neither pads nor cuts. The decimal point is dropped after rounding to 12 significant
// digits, so 123.456 gives "123456". 1e12 needs 13 digits and switches to an exponent, written
// with three digits.
constexpr DigitsCase kDigitsCases[] = {
    {12345.0, 0, "12345"},
    {12345.0, 11, "12345      "},
    {0.0, 11, "0          "},
    {28.999999999999996, 0, "29"},  // 0.29 x 100 rounds at 12 digits
    {1234567.9999999998, 0, "1234568"},
    {123.456, 0, "123456"},
    {1e12, 0, "1e+012"},
    {0.05, 0, "5e-002"},
    {-42.0, 0, "-42"},
    {99999999999.0, 11, "99999999999"},
    {123456789012.0, 11, "12345678901"},  // cut keeps the leftmost characters
    {0.5, 0, "05"},                       // 0.1 <= v < 1 is written in fixed notation
};

TEST(FormattingTest, FormatDigitsWritesTwelveSignificantDigits) {
  for (const DigitsCase& c : kDigitsCases) {
    EXPECT_EQ(c.text, FormatDigits(c.value, c.width)) << c.value << " at width " << c.width;
  }
}

TEST(FormattingTest, FormatIntegerFillsAndCutsOnTheRight) {
  EXPECT_EQ("1234", FormatInteger(123456, 4));
  EXPECT_EQ("42", FormatInteger(42, 0));
  EXPECT_EQ("-7 ", FormatInteger(-7, 3));
}

TEST(FormattingTest, FixedWidthAmounts) {
  EXPECT_EQ("      1234.50", FormatAmount13(1234.5));
  // These 17 characters exceed the 13 of the field, so callers must check the size themselves
  // where the width is strict.
  EXPECT_EQ("12345678901234.00", FormatAmount13(12345678901234.0)) << "longer, never cut";
  EXPECT_EQ("00012.50", FormatPadded(12.5, 8, true));
  EXPECT_EQ("00042", FormatPadded(42.0, 5, false));
  EXPECT_EQ("0001.5", FormatPadded(1.5, 6, false));
  // The sign comes before the zeros and counts towards the width of 8.
  EXPECT_EQ("-0012.50", FormatPadded(-12.5, 8, true));
  EXPECT_EQ("1e+006", FormatPadded(1000000.0, 5, false));
}

TEST(FormattingTest, WholeCentsNeverCarrySummationNoise) {
  double total = 0.0;
  for (int i = 0; i < 100; ++i) total += 0.10;
  // Without this noise the next check would prove nothing about rounding.
  EXPECT_NE(10.0, total) << "the sum carries binary noise";
  EXPECT_EQ("1000", WholeNumberText(WholeCents(total)));
  // 0.29 x 100 is 28.999999999999996 in binary, which plain truncation would turn into 28.
  EXPECT_EQ("29", WholeNumberText(WholeCents(0.29)));
  EXPECT_EQ("0", WholeNumberText(WholeCents(-0.0))) << "never -0";
  EXPECT_TRUE(FitsDigits(99999999999.0, 11));
  EXPECT_FALSE(FitsDigits(100000000000.0, 11));
}

}  // namespace
}  // namespace vekturo
