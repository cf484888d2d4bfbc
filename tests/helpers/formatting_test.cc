#include "helpers/formatting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vekturo {
namespace {

TEST(FormattingTest, TextHelpersCutPadAndTrim) {
  EXPECT_EQ("", Trim("   "));
  EXPECT_EQ("a b", Trim(" a b "));
  EXPECT_EQ("a b \t", TrimLeft("\t\r\n a b \t"));
  EXPECT_EQ("\xA0x\xA0", Trim(" \xA0x\xA0 ")) << "bytes above 127 are not white space";
  EXPECT_EQ("5", Right("5", 2));
  EXPECT_EQ("45", Right("12345", 2));
  EXPECT_EQ("12", Left("12345", 2));
  EXPECT_EQ("05", PadLeft("5", 2, '0'));
  EXPECT_EQ("ab  ", PadRight("ab", 4, ' '));
  EXPECT_EQ("12345", ReplaceChar("12-34-5", "-", ""));
  EXPECT_EQ("1,5", ReplaceChar("1.5", ".", ","));
  EXPECT_EQ("AB-1Z\xE9", ToUpper("ab-1z\xE9"));
  EXPECT_EQ("a b  ", ScrubField("a,b\r\n", ','));
  EXPECT_EQ("a,b  ", ScrubField("a,b\r\n"));
}

struct DoubleCase {
  const char* text;
  double value;
};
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

// An amount is refused as negative when TextToDouble reads it below zero;
// that is now told from the digits, and must agree for every form of text,
// those whose value vanishes below the smallest double included.
TEST(FormattingTest, StartsAsNegativeNumberAgreesWithTextToDouble) {
  const std::string tiny_fraction = "-0." + std::string(330, '0') + "1";
  const std::string near_smallest = "-0." + std::string(322, '0') + "3";
  const std::string below_smallest = "-0." + std::string(323, '0') + "2";
  const std::string long_digits = "-" + std::string(40, '0') + "." + std::string(40, '0') + "7";
  const std::string cases[] = {"-1.00",       "-0.00",
                               "-0.01",       " \t-12.30",
                               "-.5",         "-5.",
                               "-",           "-.",
                               "- 1",         "--1",
                               "-x",          "+1.00",
                               "1.00",        "",
                               "-0",          "-000.000",
                               "-0e5",        "-1e-5",
                               "-1e",         "-1e+",
                               "-1e-400",     "-1e-323",
                               "-1e-324",     "-2.5e-324",
                               "-3e-324",     "-5e-324",
                               "-1e999",      "-1e-99999999999",
                               "-1,234.56",   "-0.001",
                               "-12.3a",      "-0.0e-5",
                               "-9e+308",     tiny_fraction,
                               near_smallest, below_smallest,
                               long_digits};
  for (const std::string& text : cases) {
    EXPECT_EQ(TextToDouble(text) < 0.0, StartsAsNegativeNumber(text)) << '"' << text << '"';
  }
}

TEST(FormattingTest, TextToDoubleGivesTheNearestDoubleForEveryAmount) {
  // Amounts are read without a full decimal conversion; every one must still
  // come out as the double nearest to its text, as strtod gives it.
  char text[32];
  for (long cents = 0; cents < 2000000; cents += 7) {
    std::snprintf(text, sizeof text, "%ld.%02ld", cents / 100, cents % 100);
    ASSERT_EQ(std::strtod(text, nullptr), TextToDouble(text)) << text;
  }
  for (const char* long_text : {"123456789012.34", "0000000000000000012.5", "9007199254740993",
                                "1234567890123456.78", "-0.00", " 0.1", "3.14159265358979323"}) {
    EXPECT_EQ(std::strtod(long_text, nullptr), TextToDouble(long_text)) << long_text;
  }
  EXPECT_TRUE(std::signbit(TextToDouble("-0.00")))
      << "the sign of -0.00 stays for the caller to drop";
}

TEST(FormattingTest, NumbersIgnoreTheCallersLocale) {
  // A caller running with a comma as its decimal point must get the same files.
  // The German locale's name as glibc and as the Windows C library know it.
  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (german == nullptr) german = std::setlocale(LC_ALL, "German_Germany.1252");
  if (german == nullptr) GTEST_SKIP() << "no German locale here";
  EXPECT_EQ(12.34, TextToDouble("12.34"));
  EXPECT_EQ("00012.50", FormatPadded(12.5, 8, true));
  EXPECT_EQ("123456", FormatDigits(123.456, 0));
  std::setlocale(LC_ALL, "C");
}

TEST(FormattingTest, LenientIntegerStopsAtTheFirstNonDigit) {
  EXPECT_EQ(42, LenientInteger(" 42abc"));
  EXPECT_EQ(-1, LenientInteger("-1-5"));
  EXPECT_EQ(0, LenientInteger("abc"));
  EXPECT_EQ(5, LenientInteger(" 5"));
  EXPECT_EQ(2147483647, LenientInteger("99999999999999999999"));
  EXPECT_TRUE(AllDigits("0123456789"));
  EXPECT_TRUE(AllDigits("")) << "no character that is not a digit";
  EXPECT_FALSE(AllDigits("09 02"));
  EXPECT_FALSE(AllDigits("-1"));
  EXPECT_FALSE(AllDigits("\xB9")) << "superscript one is not a digit";
  EXPECT_FALSE(IsDigit('/'));
  EXPECT_FALSE(IsDigit(':'));
}

struct DigitsCase {
  double value;
  int width;
  const char* text;
};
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

// TrimmedDigits skips the padding for whole numbers; for every value and width
// it must give what trimming FormatDigits gives.
TEST(FormattingTest, TrimmedDigitsIsFormatDigitsTrimmed) {
  const double values[] = {0.0,   -0.0, 1.0,     42.0, -7.0,  123456.0,           99999999999.0,
                           1e12,  1e15, 123.456, 0.05, -1e13, 28.999999999999996, 999999999999.0,
                           2.5e9, 1e300};
  for (double value : values) {
    for (int width : {-3, 0, 1, 4, 10, 11, 12, 15}) {
      EXPECT_EQ(Trim(FormatDigits(value, width)), TrimmedDigits(value, width))
          << value << " in " << width;
      for (int fill : {-1, 0, 3, 11, 14}) {
        EXPECT_EQ(PadLeft(Trim(FormatDigits(value, width)), fill, '0'),
                  ZeroFilledDigits(value, width, fill))
            << value << " in " << width << " filled to " << fill;
      }
    }
  }
}

// Whole numbers that fit their width take a shorter way through FormatPadded;
// they must still read as printf's "%0*.*g" writes them.
TEST(FormattingTest, FormatPaddedWritesWholeNumbersAsPrintfDoes) {
  for (int width : {1, 4, 11, 15}) {
    const double largest = std::pow(10.0, width) - 1.0;
    for (double value : {0.0, 1.0, 9.0, 10.0, 4096.0, 12345678901.0, largest}) {
      if (value > largest) continue;
      char expected[32];
      std::snprintf(expected, sizeof expected, "%0*.*g", width, width, value);
      EXPECT_EQ(expected, FormatPadded(value, width, false)) << value << " in " << width;
    }
  }
  EXPECT_EQ("-0000000000042", FormatPadded(-42.0, 14, false)) << "the sign goes first";
  EXPECT_EQ("0000000000042.5", FormatPadded(42.5, 15, false));
}

TEST(FormattingTest, FormatIntegerFillsAndCutsOnTheRight) {
  EXPECT_EQ("1234", FormatInteger(123456, 4));
  EXPECT_EQ("42", FormatInteger(42, 0));
  EXPECT_EQ("-7 ", FormatInteger(-7, 3));
}

TEST(FormattingTest, FixedWidthAmounts) {
  EXPECT_EQ("00012.50", FormatPadded(12.5, 8, true));
  EXPECT_EQ("00042", FormatPadded(42.0, 5, false));
  EXPECT_EQ("0001.5", FormatPadded(1.5, 6, false));
  EXPECT_EQ("-0012.50", FormatPadded(-12.5, 8, true));
  EXPECT_EQ("1e+006", FormatPadded(1000000.0, 5, false));
}

TEST(FormattingTest, DollarsParseToWholeCentsOnce) {
  struct Case {
    const char* text;
    bool parses;
    int64_t cents;
  };
  const Case cases[] = {
      {"1234.56", true, 123456},
      {".05", true, 5},
      {"0.00", true, 0},
      {"000000000000000000000000000012.30", true, 1230},  // leading zeros are no digits
      {"9999999999999.99", true, 999999999999999},
      {"9999999999999999.99", true, 999999999999999999},  // 16 digits: read without a check
      {"00000000000000001.25", true, 125},                // 17 digits, checked on the way
      {"99999999999999999.99", true, kMostCents},
      {"92233720368547758.07", true, kMostCents},
      {"92233720368547758.08", true, kMostCents},  // past 64 bits: the most
      {"99999999999999999999.99", true, kMostCents},
      {"12.3", false, 0},
      {"12.345", false, 0},
      {"1,234.56", false, 0},
      {"+1.00", false, 0},  // the caller's sign is taken off before
      {"", false, 0},
  };
  for (const Case& c : cases) {
    int64_t cents = -1;
    EXPECT_EQ(c.parses, DollarsToCents(c.text, cents)) << c.text;
    EXPECT_EQ(c.parses ? c.cents : -1, cents) << c.text;
  }
}

TEST(FormattingTest, CentsPrintAsDollarsAndDigits) {
  EXPECT_EQ("1234.56", CentsAsDollars(123456));
  EXPECT_EQ("0.05", CentsAsDollars(5));
  EXPECT_EQ("0.00", CentsAsDollars(0));
  EXPECT_EQ("92233720368547758.07", CentsAsDollars(kMostCents));
  EXPECT_EQ("00012.50", ZeroFilledDollars(1250, 8));
  EXPECT_EQ("001250", ZeroFilledCents(1250, 6));
  EXPECT_EQ("123456", ZeroFilledCents(1234567, 6)) << "a figure too long for its field is cut";
  EXPECT_EQ("1250", CentsDigits(1250));
  EXPECT_EQ("12", CentsDigits(1250, 2));
  EXPECT_TRUE(CentsFit(99999999999, 11));
  EXPECT_FALSE(CentsFit(100000000000, 11));
  EXPECT_TRUE(CentsFit(kMostCents, 19));
  EXPECT_EQ(kMostCents, AddCents(kMostCents - 1, 2)) << "a sum stops at the most";
  EXPECT_EQ(900000000000999, AddCents(900000000000000, 999)) << "every cent is kept";
}

// The layouts append their fields in one step; each must give exactly the
// bytes of the helpers it stands for, whatever the text holds.
TEST(FormattingTest, AppendingAFieldGivesTheBytesOfTheHelpers) {
  const std::string texts[] = {
      "",
      "   ",
      "  Smith, John  ",
      ",lead and trail,",
      "Line\r\nBreak Ltd",
      "exactly8",
      "01234567\rfedcba9876543210",  // a line break after 8 bytes
      "a\rb",                        // shorter than 8, a break inside
      "0123456789a,b@c\nd",          // breaks in the last part of 8
      "0123456789abcdefghij,klmnop@qrstuvwxyz\n",
      "tab\tinside\t",
      "\xA0high bytes\xA0",
      "@@@ at signs @@@",
      "  T\xC4\x81maki, M\xC4\x81ori \xE2\x82\xAC\xF0\x9F\x98\x80 ",  // UTF-8
      "\xC4\x81\xC4\x81\xC4\x81\xC4\x81\xC4\x81\xC4\x81 \xC4\xFF"};   // not UTF-8
  for (const std::string& text : texts) {
    for (int n : {0, 1, 4, 8, 12, 20, 50}) {
      for (char separator : {'\0', ',', '@'}) {
        SCOPED_TRACE("\"" + text + "\" cut to " + std::to_string(n) + ", separator " +
                     std::to_string(separator));
        // The helpers one at a time, each on a text of its own.
        const std::string scrubbed = ScrubField(text, separator);
        const std::string trimmed = TrimLeft(TrimRight(scrubbed));
        const std::string cut = Left(trimmed, n);
        std::string r = "x,";
        AppendTrimmed(r, text, n, separator);
        EXPECT_EQ("x," + cut, r);
        r = "x,";
        AppendPadded(r, text, n, separator);
        EXPECT_EQ("x," + PadRight(cut, n, ' '), r);
        r = "x,";
        AppendCut(r, text, n, separator);
        EXPECT_EQ("x," + Left(scrubbed, n), r);
      }
      const std::string cut_first = Left(ScrubField(text), n);
      const std::string trimmed = TrimLeft(TrimRight(cut_first));
      std::string r = "x,";
      AppendCutThenTrimmed(r, text, n);
      EXPECT_EQ("x," + PadRight(trimmed, n, ' '), r) << text << " cut first to " << n;
    }
  }
}

// Which texts count as UTF-8: the shortest form of every character up to
// U+10FFFF, nothing else.
TEST(FormattingTest, ValidUtf8IsTheShortestFormOfEveryCharacter) {
  struct Case {
    const char* bytes;
    bool valid;
    const char* what;
  };
  const Case cases[] = {
      {"", true, "empty"},
      {"plain ASCII \x7F", true, "ASCII"},
      {"M\xC4\x81ori", true, "two bytes"},
      {"\xE2\x82\xAC", true, "three bytes"},
      {"\xF0\x9F\x98\x80", true, "four bytes"},
      {"\xF4\x8F\xBF\xBF", true, "U+10FFFF"},
      {"\xEF\xBB\xBF"
       "abc",
       true, "a byte order mark"},
      {"caf\xE9", false, "Latin-1"},
      {"\x81", false, "a lone continuation byte"},
      {"\xC4", false, "a character cut short at the end"},
      {"\xE2\x82x", false, "a character cut short inside"},
      {"\xC0\x80", false, "an overlong NUL"},
      {"\xE0\x9F\xBF", false, "an overlong three-byte form"},
      {"\xF0\x8F\xBF\xBF", false, "an overlong four-byte form"},
      {"\xED\xA0\x80", false, "a surrogate"},
      {"\xF4\x90\x80\x80", false, "past U+10FFFF"},
      {"\xF5\x80\x80\x80", false, "a lead byte no character has"},
      {"\xFF", false, "0xFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.valid, IsValidUtf8(c.bytes, std::strlen(c.bytes))) << c.what;
  }
}

// A cut never leaves part of a character of valid UTF-8 on either side; other
// text is cut at the byte.
TEST(FormattingTest, CutsKeepWholeCharactersOfValidUtf8) {
  struct Case {
    const char* text;
    int n;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {"abcdef", 2, "ab", "ef"},
      {"ab", 5, "ab", "ab"},
      {"M\xC4\x81ori", 2, "M", "ri"},
      {"M\xC4\x81ori", 3, "M\xC4\x81", "ori"},
      {"M\xC4\x81ori", 4, "M\xC4\x81o", "ori"},
      {"\xC4\x81"
       "1",
       2, "\xC4\x81", "1"},
      {"a\xE2\x82\xAC", 2, "a", ""},
      {"a\xE2\x82\xAC", 3, "a", "\xE2\x82\xAC"},
      {"\xF0\x9F\x98\x80z", 3, "", "z"},
      {"\xC4\x81\xFF", 1, "\xC4", "\xFF"},  // not UTF-8: the byte cut
      {"\xFF\xC4\x81", 2, "\xFF\xC4", "\xC4\x81"},
      {"\xC4\x81", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " cut to " + std::to_string(c.n));
    const std::string text = c.text;
    EXPECT_EQ(c.left, Left(text, c.n));
    EXPECT_EQ(c.left, Left(std::string(text), c.n));
    EXPECT_EQ(std::strlen(c.left), CutLength(text.data(), text.size(), c.n));
    EXPECT_EQ(c.right, Right(text, c.n));
  }
}

}  // namespace
}  // namespace vekturo
