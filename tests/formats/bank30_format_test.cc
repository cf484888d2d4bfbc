/*
 * Checks the 120-character lines of layout 30 by driving the Vek calls as a caller would:
 * properties are set, then header, details and trailer are written in that order. Expected lines
 * are built field by field, or come from a golden file, and are compared with the bytes read back
 * from disk. Properties and running totals live in one global batch context, so some tests put
 * totals there directly to reach limits that would otherwise take thousands of payments. One test
 * goes round the interface and calls the writer itself.
 */
#include "formats/bank30_format.h"

#include <gtest/gtest.h>

#include "formats/layout_table.h"
#include "interface/batch_context.h"
#include "output/file_system.h"
#include "records/batch_totals.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::ReadFile;
using testing::ReadGolden;
using testing::Records;

constexpr const char* kOriginator = "30-2900-1234560-00";
constexpr const char* kSmallBatch = "bank30/small_batch.txt";  // golden file

// One fixed-width line from its fields, each checked against its width.
std::string Line(std::initializer_list<std::pair<std::string, std::size_t>> fields) {
  // The width checks are non-fatal, so a mistyped expectation is reported by field and the test
  // still runs on to its comparison. The returned string is 122 bytes, 120 characters plus CR LF,
  // which matches what Records yields because its records keep their line ends.
  std::string line;
  for (const auto& field : fields) {
    EXPECT_EQ(field.second, field.first.size()) << "field \"" << field.first << "\"";
    line += field.first;
  }
  EXPECT_EQ(120u, line.size());
  return line + "\r\n";
}

std::string Blank(std::size_t n) { return std::string(n, ' '); }

std::string DetailLine(const std::string& name35, const std::string& account,
                       const std::string& code, const std::string& cents) {
  // Counting from 0, the name starts at 2, the account at 37, the code at 56 and the cents at 58.
  // The three 12-wide blanks hold texts that stay empty unless a test sets them; the last of the
  // three is the other party's reference.
  return Line({{"D ", 2},
               {name35, 35},
               {account, 16},
               {Blank(3), 3},
               {code, 2},
               {cents, 15},
               {Blank(12), 12},
               {Blank(12), 12},
               {Blank(12), 12},
               {Blank(11), 11}});
}

std::string TrailerLine(const std::string& hash, const std::string& cents,
                        const std::string& count) {
  // Counting from 0, the hash is at 1 to 4, the cents at 5 to 19 and the count at 20 to 23; blanks
  // fill the rest up to 119. The damage test below changes single bytes by these offsets.
  return Line({{"T", 1}, {hash, 4}, {cents, 15}, {count, 4}, {Blank(96), 96}});
}

class Bank30FormatTest : public testing::BatchTest {
 protected:
  testing::BatchSpec Batch() { return testing::SmallBatch(kOriginator, "wages"); }

  // "T" starts the file afresh and "F" continues an existing one. The name "one" ends up on disk
  // as one.txt. A failing ASSERT here leaves only this helper, not the test that called it.
  void StartOneFile(const char* new_file = "T") {
    Set(VEK_PROP_CREATE_NEW_FILE, new_file);
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    Set(VEK_PROP_FILE_NAME, "one");
    ASSERT_EQ(VEK_OK, VekAddHeader());
  }
  // The default account is written as 1231400123452000, its two-digit suffix widened to three, and
  // adds 3452 to the hash: the last four digits of its base number 0123452. The hash figures in
  // the tests below rest on this.
  void SetPayment(const char* amount, const char* account = "12-3140-0123452-00") {
    Set(VEK_PROP_AMOUNT, amount);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, account);
  }
};

TEST_F(Bank30FormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

// Equality with the golden file can hold only because a continued run writes over the old trailer
// instead of adding after it.
TEST_F(Bank30FormatTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank30FormatTest, EmptyExistingFileGetsAHeader) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank30FormatTest, HeaderMovesPastDatesForwardAndStampsTheTime) {
  testing::FixedClock clock(2090, 1, 2, 3, 4, 5);
  Set(VEK_PROP_PROCESS_DATE, "20891231", VEK_BAD_DATE);  // in the past, kept all the same
  Set(VEK_PROP_ORIGINATOR_PARTICULARS, "  Payroll for June 2090 ");
  StartOneFile();
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  // The particulars lose their leading blanks first and are then cut to 12 characters, which
  // leaves "Payroll for " with its own trailing blank.
  EXPECT_EQ(Line({{"H ", 2},
                  {"20900102", 8},
                  {"20900102030405", 14},
                  {"NZHSBC", 6},
                  {"Payroll for ", 12},
                  {"EDI", 3},
                  {Blank(75), 75}}),
            Records(ReadFile(OutputPath()))[0]);
  // The moved date is also stored back into the properties, so a caller reads the date that was
  // really written.
  EXPECT_EQ("20900102", Get(VEK_PROP_PROCESS_DATE));
  EXPECT_EQ("20900102", Get(VEK_PROP_DUE_DATE));
}

TEST_F(Bank30FormatTest, TrailerTotalIsTheSumOfTheCentsWrittenHoweverLarge) {
  // Near the 15 digits of the total, a dollar sum in binary drifts by a
  // fraction of a cent with each small payment added.
  StartOneFile();
  SetPayment("9000000000000.00");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  for (int i = 0; i < 999; ++i) {
    SetPayment("0.01");
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  // 3452 from each of the 1000 accounts: 3452000.
  EXPECT_EQ(TrailerLine("2000", "900000000000999", "1000"), Records(ReadFile(OutputPath())).back());
}

TEST_F(Bank30FormatTest, DetailFieldsFollowTheTable) {
  const std::string smith = "Smith Ltd" + Blank(26);
  const struct {
    const char* name;
    const char* amount;
    const char* code;
    const char* account;
    std::string line;
    const char* why;
  } cases[] = {
      {"   Smith Ltd", "12.34", "50", "12-3140-0123452-00",
       DetailLine(smith, "1231400123452000", "50", "000000000001234"), "leading blanks go"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", "1234.56", "52", "12-3140-0123452-00",
       DetailLine("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678", "1231400123452000", "52",
                  "000000000123456"),
       "40 characters keep their first 35"},
      {"Smith Ltd", "0.01", "0", "01-0902-1234560-00",
       DetailLine(smith, "0109021234560000", "00", "000000000000001"),
       "code written with two digits"},
      {"Smith Ltd", "9999999999999.99", "0052", "08-6523-1954520-001",
       DetailLine(smith, "0865231954520001", "52", "999999999999999"),
       "the largest amount, 15 digits"},
  };
  // Each pass creates the same file again, so record 1, between header and trailer, is the detail
  // of the current case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Set(VEK_PROP_TRANSACTION_CODE, c.code);
    StartOneFile();
    SetPayment(c.amount, c.account);
    Set(VEK_PROP_OTHER_PARTY_NAME, c.name);
    ASSERT_EQ(VEK_OK, VekAddDetail());
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    EXPECT_EQ(c.line, Records(ReadFile(OutputPath()))[1]);
  }
}

TEST_F(Bank30FormatTest, TrailerFieldsFollowTheTable) {
  const struct {
    double hash;
    int64_t total;  // cents
    int16_t count;
    std::string line;
  } cases[] = {
      {0.0, 0, 0, TrailerLine("0000", "000000000000000", "0000")},
      {123.0, 123456, 7, TrailerLine("0123", "000000000123456", "0007")},
      {45678.0, 29, 9999, TrailerLine("5678", "000000000000029", "9999")},
  };
  for (const auto& c : cases) {
    StartOneFile();
    // The totals are set after the header and without any detail, so only the trailer's formatting
    // is tested. A hash too long for its field keeps its last four digits: 45678 becomes 5678.
    BatchTotals& totals = BatchContext::Global().Totals();
    totals.SetHashTotal(c.hash);
    totals.SetTotalCents(c.total);
    totals.SetCount(c.count);
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    EXPECT_EQ(c.line, Records(ReadFile(OutputPath())).back());
  }
}

TEST_F(Bank30FormatTest, TotalIsWholeCentsWhateverTheSummationNoise) {
  StartOneFile();
  SetPayment("0.10", "01-0902-1234560-00");
  // The payment's properties survive VekAddDetail, so one SetPayment serves all 100 details. Each
  // adds 10 whole cents, giving 1000, although 0.10 has no exact binary form.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(VEK_OK, VekAddDetail());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::vector<std::string> records = Records(ReadFile(OutputPath()));
  ASSERT_EQ(102u, records.size());
  // 100 x 4560 = 456000: its last four digits.
  EXPECT_EQ(TrailerLine("6000", "000000000001000", "0100"), records.back());
}

TEST_F(Bank30FormatTest, ValuesThatDoNotFitAreRefusedBeforeWriting) {
  StartOneFile();
  SetPayment("10000000000000.00");  // 16 digits of cents
  const std::string before = ReadFile(OutputPath());
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail());
  // This payment alone fills the total to 999999999999999 cents, so one cent more would make
  // 1000000000000000, which has 16 digits.
  SetPayment("9999999999999.99");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  const std::string one_payment = ReadFile(OutputPath());
  SetPayment("0.01");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the total would need 16 digits";
  BatchTotals& totals = BatchContext::Global().Totals();
  // Clearing the total leaves the count as the sole reason for the next refusal: 9999 + 1 needs
  // five digits.
  totals.SetTotalCents(0);
  totals.SetCount(9999);
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the count would need 5 digits";
  EXPECT_EQ(one_payment, ReadFile(OutputPath()));
  // Exactly one 122-byte line was added since the header, so none of the three refused payments
  // left bytes behind. The hash below likewise holds the one accepted account.
  EXPECT_EQ(before.size() + 122, one_payment.size());
  EXPECT_EQ(3452.0, totals.HashTotal());
}

TEST_F(Bank30FormatTest, AccountWithLettersIsRefusedBeforeAnyByte) {
  // The interface never gets this far (an accepted account is all digits and
  // an empty one is refused first); the writer still refuses to put letters
  // into the line.
  StartOneFile();
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-012345x-00", VEK_BAD_CHECK_DIGIT);
  std::unique_ptr<FileSystem> file_system = MakePlatformFileSystem();
  const std::string path = folder_.File("letters.txt");
  std::unique_ptr<FileStream> stream = file_system->Create(path);
  ASSERT_TRUE(stream);
  // The writer gets a new, empty stream and no header call, so a size of 0 afterwards shows that
  // WriteDetail refused before writing anything.
  Bank30Format writer(*FindLayout("30"), BatchContext::Global().Records(), stream.get());
  EXPECT_EQ(VEK_BAD_CHECK_DIGIT, writer.WriteDetail());
  EXPECT_EQ(0u, stream->Size());
  EXPECT_EQ(0, BatchContext::Global().Totals().Count());
}

TEST_F(Bank30FormatTest, FailedDetailChangesNeitherFileNorTotals) {
  testing::ExpectFailedThirdPaymentLeavesNoTrace(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank30FormatTest, ContinuingReadsTheTotalsOfTheOldTrailer) {
  const std::string header = Records(ReadGolden(kSmallBatch))[0];
  // The old trailer claims seven payments though the file holds no detail lines. It is still
  // accepted, because the totals are taken from the trailer and not recounted: hash 123 + 3452 =
  // 3575, cents 123456 + 100 = 123556, count 7 + 1 = 8.
  testing::WriteFile(folder_.File("one.txt"),
                     header + TrailerLine("0123", "000000000123456", "0007"));
  StartOneFile("F");
  SetPayment("1.00");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ(header + DetailLine(Blank(35), "1231400123452000", "50", "000000000000100") +
                TrailerLine("3575", "000000000123556", "0008"),
            ReadFile(OutputPath()));
}

TEST_F(Bank30FormatTest, DamagedOrForeignFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kSmallBatch);
  const std::string trailer = Records(golden).back();
  // Without its trailer the file is still made of whole 122-byte lines, so its length alone cannot
  // reveal the damage; the last line has to be examined.
  const std::string body = golden.substr(0, golden.size() - trailer.size());
  std::string letters = trailer;
  letters[9] = 'x';
  std::string no_line_end = trailer;
  no_line_end.replace(120, 2, "  ");
  std::string text_after = trailer;
  text_after[60] = 'x';
  const struct {
    std::string bytes;
    const char* why;
  } damaged[] = {
      {golden.substr(0, golden.size() - 1), "not whole lines"},
      {golden + "\r\n", "not whole lines"},
      {body, "last line is a detail"},
      {body + letters, "letters in the total"},
      {body + no_line_end, "no CR LF"},
      {body + text_after, "text after the count"},
      {trailer, "a trailer without a header"},
      {ReadGolden("bank01/small_batch.txt"), "another bank's file"},
      {std::string(244, 'T'), "a foreign file of the right size"},
  };
  const testing::BatchSpec continuing = testing::EmptyBatch(kOriginator, "one");
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.why);
    testing::ExpectContinuationRefused(continuing, folder_.Path(), c.bytes);
  }
}

TEST_F(Bank30FormatTest, LineBreaksInTextsBecomeSpaces) {
  Set(VEK_PROP_ORIGINATOR_PARTICULARS, "A\r\nB");
  StartOneFile();
  SetPayment("1.00");
  Set(VEK_PROP_OTHER_PARTY_NAME, "Evil\r\nT0000");
  // CR and LF each become one space inside a text, but at its start they vanish like other leading
  // blanks, so the field begins with "D x".
  Set(VEK_PROP_OTHER_PARTY_REFERENCE, "\r\nD x");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::vector<std::string> records = Records(ReadFile(OutputPath()));
  // Three records show that "T0000" in the name did not start a line of its own, where it could
  // pass for a trailer.
  ASSERT_EQ(3u, records.size());
  // The particulars start at 30, after fields of 2, 8, 14 and 6 characters.
  EXPECT_EQ("A  B" + Blank(8), records[0].substr(30, 12));
  EXPECT_EQ(Line({{"D ", 2},
                  {"Evil  T0000" + Blank(24), 35},
                  {"1231400123452000", 16},
                  {Blank(3), 3},
                  {"50", 2},
                  {"000000000000100", 15},
                  {Blank(12), 12},
                  {Blank(12), 12},
                  {"D x" + Blank(9), 12},
                  {Blank(11), 11}}),
            records[1]);
}

}  // namespace
}  // namespace vekturo
