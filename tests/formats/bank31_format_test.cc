/*
 * Tests the bank 31 layout, which has no header or trailer line: each payment is one line of 112
 * fields, each ended by '@', then CR LF. A batch still runs through VekAddHeader, VekAddDetail and
 * VekAddTrailer, and the payment lines carry the header's properties. StartOneFile and AddPayment
 * make the first two calls from property lists, and Fields splits a written line so that tests can
 * look up a field by its number. Other tests compare with a golden file, continue old files at
 * their end or check that damaged ones are refused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::PropertyList;
using testing::ReadFile;
using testing::ReadGolden;
using testing::Records;

constexpr const char* kOriginator = "31-2800-1234560-00";
constexpr const char* kSmallBatch = "bank31/small_batch.txt";  // golden file

// The fields of one line: fields[n] is field n (1 to 112); fields[0] is empty.
std::vector<std::string> Fields(const std::string& line) {
  // The empty first entry makes the index equal the field number, so a full line gives 113
  // entries.
  std::vector<std::string> fields(1);
  std::string field;
  // The last two characters are dropped unseen, so the line must end in CR LF.
  for (char c : line.substr(0, line.size() - 2)) {
    if (c == '@') {
      // A field counts only once its '@' is met: "a@b@" gives "a" and "b", while "a@b" would lose
      // the b.
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  return fields;
}

class Bank31FormatTest : public testing::BatchTest {
 protected:
  testing::BatchSpec Batch() { return testing::SmallBatch(kOriginator, "wages"); }
  std::string WrittenFile() { return ReadFile(folder_.File("wages.txt")); }

  // Opens a new file "one.txt" with the header properties given.
  void StartOneFile(const PropertyList& header) {
    // The account goes before the name, because the layout follows from the account and with it
    // the ending the name gains, here ".txt".
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    testing::SetAll(header);
    Set(VEK_PROP_FILE_NAME, "one");
    ASSERT_EQ("one.txt", Get(VEK_PROP_FILE_NAME));
    ASSERT_EQ(VEK_OK, VekAddHeader());
  }

  // A payment of 1.00 to a bank 31 account, with the properties given on top.
  void AddPayment(const PropertyList& payment) {
    // The reset clears what the last payment left, such as its name. The given properties are set
    // after the defaults so that they win: an amount of "1234.56" replaces the 1.00.
    VekResetDetailProperties();
    testing::SetAll(
        {{VEK_PROP_AMOUNT, "1.00"}, {VEK_PROP_OTHER_PARTY_ACCOUNT, "31-2800-1234560-000"}});
    testing::SetAll(payment);
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }

  // Tries to continue `bytes` as an existing wages.txt.
  int16_t ContinueFile(const std::string& bytes) {
    return testing::ContinueFileHolding(testing::EmptyBatch(kOriginator, "wages"), folder_.Path(),
                                        bytes);
  }
};

TEST_F(Bank31FormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank31FormatTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

// One property value and the text it must give in the line. The field number counts from 1, as in
// Fields.
struct FieldCase {
  int16_t property;
  const char* value;
  int field;
  const char* text;
  const char* why;
};

// Each case is a batch of one payment with one property changed. Field 36 joins particulars, code
// and reference, each pushed to the right in its part: 12 + 12 + 11 = 35 characters. So "AB" has
// 10 blanks before it, and "Reference 1" fills the last 11 after 24 blanks.
TEST_F(Bank31FormatTest, FieldsFollowTheFieldTable) {
  const FieldCase cases[] = {
      {VEK_PROP_TRANSACTION_CODE, "52", 1, "NPR", "code 52"},
      {VEK_PROP_TRANSACTION_CODE, "052", 1, "NPR", "052 has the value 52"},
      {VEK_PROP_TRANSACTION_CODE, "50", 1, "PDC", "code 50"},
      {VEK_PROP_TRANSACTION_CODE, "00", 1, "PDC", "code 00"},
      {VEK_PROP_AMOUNT, "1234.56", 5, "1234.56", "dollars with two decimals"},
      {VEK_PROP_AMOUNT, "0.05", 5, "0.05", "no leading blanks"},
      {VEK_PROP_AMOUNT, "-0.00", 5, "0.00", "zero has no sign"},
      {VEK_PROP_ORIGINATOR_REFERENCE, "  Week 26 pay", 3, "  Week 26 ", "cut to 10, not trimmed"},
      {VEK_PROP_ORIGINATOR_PARTICULARS, " Wages ", 14, "Wages", "trimmed particulars, no code"},
      {VEK_PROP_OTHER_PARTY_NAME, "  Payee Ltd of a long name  ", 20, "Payee Ltd of a long name",
       "trimmed, never cut"},
      {VEK_PROP_OTHER_PARTY_ACCOUNT, "31-2800-1234560-000", 25, "1234560000", "base and suffix"},
      {VEK_PROP_OTHER_PARTY_ACCOUNT, "31-2800-1234560-000", 32, "312800", "bank and branch"},
      {VEK_PROP_OTHER_PARTY_ACCOUNT, "08-6523-1954520-123", 25, "1954520123", "a 3-digit suffix"},
      {VEK_PROP_OTHER_PARTY_ACCOUNT, "08-6523-1954520-123", 32, "086523", "bank 08"},
      {VEK_PROP_OTHER_PARTY_PARTICULARS, "AB", 36, "          AB                       ",
       "right-justified in 12, then 12 and 11 blanks"},
      {VEK_PROP_OTHER_PARTY_REFERENCE, "  Reference 12345 ", 36,
       "                        Reference 1", "trimmed, cut to 11"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.value) + ": " + c.why);
    // Nothing may carry over from the case before. The folder must be set again after the reset
    // and before StartOneFile opens the file.
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    // Properties numbered below VEK_PROP_OTHER_PARTY_NAME are set before the header. The others go
    // through AddPayment, whose reset would wipe out a payment value set any earlier.
    const bool header = c.property < VEK_PROP_OTHER_PARTY_NAME;
    StartOneFile(header ? PropertyList{{c.property, c.value}} : PropertyList{});
    AddPayment(header ? PropertyList{} : PropertyList{{c.property, c.value}});
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    const std::vector<std::string> fields = Fields(ReadFile(OutputPath()));
    ASSERT_EQ(113u, fields.size());
    EXPECT_EQ(c.text, fields[c.field]);
  }
}

// The dollars come from the amount's binary value: past 13 digits before the
// point it no longer holds the caller's cents, and a longer text reads as
// infinity. Such an amount is refused rather than written as other digits.
TEST_F(Bank31FormatTest, AmountThatCannotBeWrittenExactlyIsRefused) {
  StartOneFile({});
  // This payment is accepted, with 13 digits before the point. It also gives the file a line, so a
  // refusal that cut or changed old bytes would show.
  AddPayment({{VEK_PROP_AMOUNT, "9999999999999.99"}});
  const std::string before = ReadFile(OutputPath());
  EXPECT_EQ("9999999999999.99", Fields(before)[5]);
  for (const std::string& amount :
       {std::string("12345678901234567.89"), std::string(400, '9') + ".00"}) {
    SCOPED_TRACE(amount.substr(0, 20));
    Set(VEK_PROP_AMOUNT, amount);
    EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail());
    EXPECT_EQ(before, ReadFile(OutputPath()));
  }
}

TEST_F(Bank31FormatTest, EachPaymentMovesPastDatesForward) {
  clock_.Set({2024, 3, 10});
  Set(VEK_PROP_PROCESS_DATE, "20240301", VEK_BAD_DATE);  // a date in the past is kept
  Set(VEK_PROP_DUE_DATE, "20240305");
  StartOneFile({});
  AddPayment({});
  EXPECT_EQ("20240310", Get(VEK_PROP_PROCESS_DATE));
  EXPECT_EQ("20240310", Get(VEK_PROP_DUE_DATE));
  clock_.Set({2024, 3, 11});  // the batch runs past midnight
  AddPayment({});
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::vector<std::string> lines = Records(ReadFile(OutputPath()));
  ASSERT_EQ(2u, lines.size());
  // Field 7 keeps the 10th in the first line: a later move of the dates does not reach back into
  // lines already written.
  EXPECT_EQ("20240310", Fields(lines[0])[7]);
  EXPECT_EQ("20240311", Fields(lines[1])[7]);
}

TEST_F(Bank31FormatTest, BatchWithoutPaymentsLeavesAnEmptyFile) {
  StartOneFile({});
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ("", ReadFile(OutputPath()));
}

TEST_F(Bank31FormatTest, RecordStructureSurvivesAnyText) {
  // '@' would end a field and CR LF a line, so each of these three characters becomes one space,
  // giving "a b  c" at the same length.
  const std::string evil = "a@b\r\nc";
  StartOneFile({{VEK_PROP_ORIGINATOR_REFERENCE, evil},
                {VEK_PROP_ORIGINATOR_PARTICULARS, evil},
                {VEK_PROP_ORIGINATOR_CODE, evil}});
  AddPayment({{VEK_PROP_OTHER_PARTY_NAME, evil},
              {VEK_PROP_OTHER_PARTY_PARTICULARS, evil},
              {VEK_PROP_OTHER_PARTY_CODE, evil},
              {VEK_PROP_OTHER_PARTY_REFERENCE, evil}});
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::string line = ReadFile(OutputPath());
  EXPECT_EQ(112, std::count(line.begin(), line.end(), '@'));
  ASSERT_EQ(1u, Records(line).size());
  const std::vector<std::string> fields = Fields(line);
  EXPECT_EQ("a b  c", fields[3]);
  // Particulars and code share field 14 with nothing between them.
  EXPECT_EQ("a b  ca b  c", fields[14]);
  EXPECT_EQ("a b  c", fields[20]);
  EXPECT_EQ("      a b  c      a b  c     a b  c", fields[36]);
}

TEST_F(Bank31FormatTest, DamagedOrForeignFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kSmallBatch);
  const std::string last = Records(golden).back();
  const std::string body = golden.substr(0, golden.size() - last.size());
  std::string short_line = last;
  // The final '@' stands just before CR LF, at size - 3. Without it 111 separators are left; one
  // more at size - 2 makes 113.
  short_line.erase(short_line.size() - 3, 1);  // 111 fields
  std::string long_line = last;
  long_line.insert(long_line.size() - 2, "@");  // 113 fields
  std::string not_nzd = last;
  // The last golden line must hold "NZD" and, for the next case, "20900702"; otherwise find
  // returns npos and replace throws. The replacement date is one digit short.
  not_nzd.replace(not_nzd.find("NZD"), 3, "AUD");
  std::string bad_date = last;
  bad_date.replace(bad_date.find("20900702"), 8, "2090072");
  const std::string damaged[] = {
      golden.substr(0, golden.size() - 2),  // no line end
      golden.substr(0, golden.size() - 1),  // CR without LF
      body + short_line,
      body + long_line,
      body + not_nzd,
      body + bad_date,
      body + "X" + last,                          // a foreign first field
      last.substr(0, last.size() - 3) + "x\r\n",  // no final separator
      body + "\r\n",                              // an empty last line
      ReadGolden("bank01/small_batch.txt"),       // another layout
      std::string(600, '@') + "\r\n",             // a long last line
  };
  const testing::BatchSpec continuing = testing::EmptyBatch(kOriginator, "wages");
  for (const std::string& bytes : damaged) {
    // The trace shows the last 60 bytes, or all of a shorter text, because the last line is where
    // these files are mostly changed.
    SCOPED_TRACE(bytes.substr(bytes.size() > 60 ? bytes.size() - 60 : 0));
    testing::ExpectContinuationRefused(continuing, folder_.Path(), bytes);
  }
}

TEST_F(Bank31FormatTest, ContinuedFileWithALongLastLineGrowsAtItsEnd) {
  testing::WriteWholeBatch(Batch(), folder_.Path());
  const std::string name(700, 'N');  // longer than any one read of the last line
  ASSERT_EQ(VEK_OK, ContinueFile(WrittenFile()));
  AddPayment({{VEK_PROP_OTHER_PARTY_NAME, name}});
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::string first = WrittenFile();
  // The file now ends in a line of more than 700 characters, which this second continuation has to
  // accept as a whole line before adding its own. Four lines of the small batch and two new ones
  // make six.
  ASSERT_EQ(VEK_OK, ContinueFile(first));
  AddPayment({});
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::vector<std::string> lines = Records(WrittenFile());
  ASSERT_EQ(6u, lines.size());
  // There is no trailer to replace, so continuing only appends and the old file must be the start
  // of the new one.
  EXPECT_EQ(first, WrittenFile().substr(0, first.size())) << "the old lines stay as they were";
  EXPECT_EQ(name, Fields(lines[4])[20]);
  EXPECT_EQ("", Fields(lines[5])[20]);
}

TEST_F(Bank31FormatTest, EmptyExistingFileIsWrittenAsANewOne) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

}  // namespace
}  // namespace vekturo
