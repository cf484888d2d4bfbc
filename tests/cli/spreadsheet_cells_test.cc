#include "spreadsheet_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace vekbatch {
namespace {

// Each cell as inspect --csv writes it in a text column and in a number
// column (account, amount), and what write reads back from the text column.
struct CellCase {
  std::string held;    // as the batch file holds it
  std::string text;    // written in a text column
  std::string number;  // written in the account or amount column
  const char* why;
};

const CellCase kCellCases[] = {
    {"=HYPERLINK(\"http://x\",\"pay\")", "'=HYPERLINK(\"http://x\",\"pay\")",
     "'=HYPERLINK(\"http://x\",\"pay\")", "a formula"},
    {"@SUM(A1:A9)", "'@SUM(A1:A9)", "'@SUM(A1:A9)", "the older form of a function call"},
    {"+64 21 555", "'+64 21 555", "'+64 21 555", "a phone number a spreadsheet adds up"},
    {"-Kowhai", "'-Kowhai", "'-Kowhai", "a leading minus starts a formula too"},
    {"\t=1+2", "'\t=1+2", "'\t=1+2", "a tab some spreadsheets skip"},
    {"\r=1+2", "'\r=1+2", "'\r=1+2", "a CR some spreadsheets skip"},
    {"-5.00", "'-5.00", "-5.00", "a negative amount stays a number in its column"},
    {"0109020260186000", "0109020260186000", "0109020260186000", "an account"},
    {"1234.56", "1234.56", "1234.56", "an amount"},
    {"-1+2", "'-1+2", "'-1+2", "a sum is no plain number"},
    {"-", "'-", "'-", "a minus alone"},
    {"Smith = J", "Smith = J", "Smith = J", "only the first character counts"},
    {"'Tis paid", "'Tis paid", "'Tis paid", "an apostrophe of its own stays"},
    {"'=1", "''=1", "''=1", "an apostrophe of its own before a formula comes back too"},
    {"", "", "", "an empty cell"},
};

TEST(SpreadsheetCellsTest, FormulasGetAnApostropheAndNumbersStayNumbers) {
  for (const CellCase& c : kCellCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.text, SpreadsheetText(c.held));
    EXPECT_EQ(c.number, SpreadsheetNumber(c.held));
    EXPECT_EQ(c.held, FromSpreadsheetText(c.text)) << "write must read back what the file held";
  }
}

TEST(SpreadsheetCellsTest, AnApostropheBeforeNoFormulaIsPartOfTheText) {
  // A text that begins with an apostrophe of its own is never cut.
  EXPECT_EQ("'", FromSpreadsheetText("'"));
  EXPECT_EQ("'Tis", FromSpreadsheetText("'Tis"));
  EXPECT_EQ("''", FromSpreadsheetText("''"));
}

}  // namespace
}  // namespace vekbatch
