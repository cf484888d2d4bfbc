// The number texts must be the same bytes in every build: the WebAssembly
// build writes them with printf and reads them with strtod, the others with
// the standard library's to_chars and from_chars.
#include "helpers/float_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace vekturo {
namespace {

// Texts as the native build (to_chars) writes them: ties of the binary value,
// values just below a rounding step, the largest amounts and the extremes.
struct TextCase {
  double value;
  int digits;
  const char* scientific;
  const char* fixed;
};
constexpr TextCase kTextCases[] = {
    {0.0, 2, "0.00e+00", "0.00"},
    {-0.0, 2, "-0.00e+00", "-0.00"},
    {2.005, 2, "2.00e+00", "2.00"},  // 2.00499999999999989...
    {0.125, 2, "1.25e-01", "0.12"},  // an exact tie: to even
    {0.375, 2, "3.75e-01", "0.38"},
    {1234.565, 2, "1.23e+03", "1234.57"},  // 1234.56500000000005...
    {99999999999.995, 2, "1.00e+11", "99999999999.99"},
    {123456789012.345, 11, "1.23456789012e+11", "123456789012.34500122070"},
    {1e-7, 11, "1.00000000000e-07", "0.00000010000"},
    {5e-324, 3, "4.941e-324", "0.000"},
    {1.7976931348623157e308, 0, "2e+308", nullptr},
    {9007199254740993.0, 0, "9e+15", "9007199254740992"},
};

TEST(FloatTextTest, TextsAreThoseOfTheNativeBuild) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.scientific);
    EXPECT_EQ(c.scientific, ScientificText(c.value, c.digits));
    EXPECT_EQ(c.scientific, ScientificTextWithPrintf(c.value, c.digits));
    if (c.fixed == nullptr) continue;
    EXPECT_EQ(c.fixed, FixedText(c.value, c.digits));
    EXPECT_EQ(c.fixed, FixedTextWithPrintf(c.value, c.digits));
  }
  const std::string largest = FixedTextWithPrintf(1.7976931348623157e308, 2);
  EXPECT_EQ(FixedText(1.7976931348623157e308, 2), largest);
  EXPECT_EQ(312u, largest.size()) << "309 digits, the point and two decimals";
}

TEST(FloatTextTest, PrintfAndToCharsAgreeOnManyValues) {
  // Amounts in cents, amounts with noise in their last bits, and any bits.
  std::mt19937_64 random(20270101);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    double value = 0;
    if (i % 3 == 0) {
      value = static_cast<double>(bits % 100000000000000) / 100.0;
    } else if (i % 3 == 1) {
      value = std::nextafter(static_cast<double>(bits % 10000000) / 1000.0, 1e300);
    } else {
      std::memcpy(&value, &bits, sizeof value);
      if (!std::isfinite(value)) continue;
    }
    const int digits = static_cast<int>(bits >> 60);
    ASSERT_EQ(ScientificText(value, digits), ScientificTextWithPrintf(value, digits)) << value;
    if (std::fabs(value) < 1e20) {
      ASSERT_EQ(FixedText(value, digits), FixedTextWithPrintf(value, digits)) << value;
    }
    const std::string text = ScientificText(std::fabs(value), 16);
    double parsed = 0;
    double parsed_by_strtod = 0;
    ASSERT_EQ(ParseDecimal(text.data(), text.data() + text.size(), &parsed),
              ParseDecimalWithStrtod(text.data(), text.data() + text.size(), &parsed_by_strtod));
    ASSERT_EQ(parsed, parsed_by_strtod) << text;
  }
}

TEST(FloatTextTest, ParsingRoundsOnceAndKnowsItsRange) {
  struct ParseCase {
    const char* text;
    bool in_range;
    double value;
  };
  const ParseCase cases[] = {
      {"1234.56", true, 1234.56},
      {"0.1", true, 0.1},
      {"9007199254740993", true, 9007199254740992.0},  // a tie: to even
      {"2.4703282292062328e-324", true, 4.9406564584124654e-324},
      {"1e-400", false, 0},
      {"1e309", false, 0},
      {"12.", true, 12.0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    for (auto parse : {ParseDecimal, ParseDecimalWithStrtod}) {
      double value = -1;
      EXPECT_EQ(c.in_range, parse(c.text, c.text + std::strlen(c.text), &value));
      EXPECT_EQ(c.in_range ? c.value : -1, value) << "out of range leaves the value";
    }
  }
}

TEST(FloatTextTest, PrintfFormsIgnoreTheCallersLocale) {
  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (german == nullptr) german = std::setlocale(LC_ALL, "German_Germany.1252");
  if (german == nullptr) GTEST_SKIP() << "no German locale here";
  EXPECT_EQ("1234.50", FixedTextWithPrintf(1234.5, 2));
  EXPECT_EQ("1.2345e+03", ScientificTextWithPrintf(1234.5, 4));
  double value = 0;
  const std::string text = "12.34";
  EXPECT_TRUE(ParseDecimalWithStrtod(text.data(), text.data() + text.size(), &value));
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(12.34, value);
}

}  // namespace
}  // namespace vekturo
