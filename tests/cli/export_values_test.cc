#include "export_values.h"

#include <gtest/gtest.h>

#include <string>

namespace vekbatch {
namespace {

// Each form an export writes gives the amount the library takes, and no
// other form gives one: a comma is a thousands separator only between
// groups of three, never a decimal point.
TEST(ExportValuesTest, AmountsAreReadInTheFormsExportsWriteAndNoOthers) {
  const struct {
    const char* text;
    bool in_cents;
    const char* amount;  // "" where refused
  } cases[] = {
      {"1845.20", false, "1845.20"},
      {" 1845.2 ", false, "1845.20"},
      {"$1,845.20", false, "1845.20"},
      {"4,318.50", false, "4318.50"},
      {"$12,345,678.09", false, "12345678.09"},
      {"$0.5", false, "0.50"},
      {"-$5.00", false, "-5.00"},  // the library refuses it as negative
      {"+7.10", false, "7.10"},
      {"184520", true, "1845.20"},
      {"5", true, "0.05"},
      {"0", true, "0.00"},
      {"1845.20", true, "1845.20"},  // a point still means dollars
      {"184520", false, ""},
      {"$1,845", true, ""},
      {"1845,20", false, ""},
      {"1.845,20", false, ""},
      {"18,45.20", false, ""},
      {"1,8450.20", false, ""},
      {",845.20", false, ""},
      {"1845.200", false, ""},
      {"1845.", false, ""},
      {"$$5.00", false, ""},
      {"5.00$", false, ""},
      {"1 845.20", false, ""},
      {"NZ$5.00", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const AmountRead read = ReadAmount(c.text, c.in_cents);
    EXPECT_EQ(c.amount, read.amount);
    EXPECT_EQ(*c.amount == '\0', !read.problem.empty());
  }
  EXPECT_EQ("", ReadAmount("  ", false).problem);  // no amount: the library's own refusal
}

TEST(ExportValuesTest, AWholeNumberNamesBothReadings) {
  const std::string problem = ReadAmount("184520", false).problem;
  EXPECT_NE(std::string::npos, problem.find("--amounts-in-cents"));
  EXPECT_NE(std::string::npos, problem.find("184520.00"));
  EXPECT_NE(std::string::npos, ReadAmount("1.845,20", false).problem.find("($1,845.20)"));
}

TEST(ExportValuesTest, ASpreadsheetsDamageIsNamed) {
  const struct {
    const char* text;
    const char* word;  // "" for no damage
  } cases[] = {
      {"1.23052E+15", "scientific notation"},
      {"1.23052e15", "scientific notation"},
      {"1E+15", "scientific notation"},
      {"'0109020260186000", "'"},
      {"=\"0109020260186000\"", "formula"},
      {" '1845.20", "'"},
      {"01-0902-0260186-00", ""},
      {"0109020260186000", ""},
      {"E15", ""},
      {"12-3140-0123452-00", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string damage = SpreadsheetDamage(c.text);
    if (*c.word == '\0')
      EXPECT_EQ("", damage);
    else
      EXPECT_NE(std::string::npos, damage.find(c.word));
  }
  EXPECT_NE(std::string::npos, ReadAmount("1.8452E+03", false).problem.find("scientific"));
}

}  // namespace
}  // namespace vekbatch
