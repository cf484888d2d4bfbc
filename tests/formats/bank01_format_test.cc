/*
 * Checks the bytes written for a bank 01 originator: comma-separated records ended by CR LF, type
 * 1 for the header, 2 for a payment and 3 for the trailer. The small batch is compared with a
 * golden file, while the other tests set properties, make the VekAdd calls and compare single
 * records or status codes. The calls go header, details, trailer, and share one global context, so
 * properties and running totals carry over from one call to the next. Continuation is tested from
 * both sides: a valid trailer gives back its totals, and a damaged one is refused.
 */
#include <gtest/gtest.h>

#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::ReadFile;
using testing::ReadGolden;
using testing::Records;

constexpr const char* kOriginator = "01-0902-1234560-00";
constexpr const char* kSmallBatch = "bank01/small_batch.txt";  // golden file

class Bank01FormatTest : public testing::BatchTest {
 protected:
  testing::BatchSpec Batch() { return testing::SmallBatch(kOriginator, "wages"); }

  // A batch of one payment of `amount` to `account` with `name`.
  void WriteOnePayment(const char* amount, const char* account, const char* name) {
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    Set(VEK_PROP_FILE_NAME, "one");
    ASSERT_EQ(VEK_OK, VekAddHeader());
    Set(VEK_PROP_AMOUNT, amount);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, account);
    Set(VEK_PROP_OTHER_PARTY_NAME, name);
    // No trailer follows, so the batch stays open and its detail properties stay set: a test can
    // change only some of them and call VekAddDetail again.
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
};

TEST_F(Bank01FormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank01FormatTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank01FormatTest, HeaderMovesPastDatesForward) {
  testing::FixedClock clock(2024, 3, 10);
  const struct {
    const char* process;
    const char* due;
    // The due date comes before the process date in the record. With the clock at 10 March, the
    // first case has both dates in the past and both become 20240310; the second has both ahead
    // and keeps them.
    const char* line;
  } cases[] = {
      {"20240301", "20240305", "1,,,,,,20240310,20240310,\r\n"},
      {"20240315", "20240320", "1,,,,,,20240320,20240315,\r\n"},
  };
  for (const auto& c : cases) {
    VekResetAllProperties();
    // The reset clears the output folder too, so it is set again for each case.
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    VekSetProperty(VEK_PROP_PROCESS_DATE, c.process);
    VekSetProperty(VEK_PROP_DUE_DATE, c.due);
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    Set(VEK_PROP_FILE_NAME, "dates");
    ASSERT_EQ(VEK_OK, VekAddHeader());
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    EXPECT_EQ(c.line, Records(ReadFile(OutputPath()))[0]);
    // No description was set, so this is the default.
    EXPECT_EQ("Direct Credits", Get(VEK_PROP_BATCH_DESCRIPTION));
  }
}

TEST_F(Bank01FormatTest, DetailAndTrailerOfTheWorkedExample) {
  WriteOnePayment("12.30", "12-3140-0123452-00", "  Smith Ltd  ");
  // The account is left from the first payment, which is why the trailer counts it twice.
  Set(VEK_PROP_AMOUNT, "0.70");
  Set(VEK_PROP_OTHER_PARTY_NAME, "");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::vector<std::string> records = Records(ReadFile(OutputPath()));
  ASSERT_EQ(4u, records.size());
  EXPECT_EQ("2,1231400123452000,50,1230,Smith Ltd,,,,,,,,\r\n", records[1]);
  // 1230 + 70 cents give 1300 over 2 payments. The hash adds the branch and account digits without
  // bank or suffix: 31400123452 twice is 62800246904.
  EXPECT_EQ("3,1300,2,62800246904\r\n", records[3]);
}

TEST_F(Bank01FormatTest, TransactionCodeIsWrittenWithTwoDigits) {
  Set(VEK_PROP_TRANSACTION_CODE, "0052");
  WriteOnePayment("1.00", "12-3140-0123452-00", "");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ("2,1231400123452000,52,100,,,,,,,,,\r\n", Records(ReadFile(OutputPath()))[1]);
}

TEST_F(Bank01FormatTest, ValuesThatDoNotFitAreRefusedBeforeWriting) {
  WriteOnePayment("999999999.99", "12-3140-0123452-00", "");
  const std::string before = ReadFile(OutputPath());
  Set(VEK_PROP_AMOUNT, "1000000000.00");  // 12 digits of cents
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail());
  Set(VEK_PROP_AMOUNT, "999999999.99");
  // Ten payments of 99999999999 cents make 999999999990, still 12 digits; an eleventh would make
  // 1099999999989.
  for (int i = 0; i < 9; ++i) ASSERT_EQ(VEK_OK, VekAddDetail()) << "total still fits";
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the total would need 13 digits";
  BatchContext::Global().Totals().SetCount(32767);
  // One more cent still fits the total, so only the count can cause this refusal.
  Set(VEK_PROP_AMOUNT, "0.01");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the count would pass 32767";
  // Just the nine accepted payments lengthened the file; the three refused ones wrote nothing.
  EXPECT_EQ(before.size() + 9 * Records(before)[1].size(), ReadFile(OutputPath()).size());
}

TEST_F(Bank01FormatTest, RecordStructureSurvivesAnyText) {
  WriteOnePayment("1.00", "12-3140-0123452-00", "Evil,\r\n3,0,0,00000000000");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::vector<std::string> records = Records(ReadFile(OutputPath()));
  ASSERT_EQ(3u, records.size());
  // The comma, CR and LF each become a space, and the name is then cut at 20 characters, so the
  // text cannot start a record or add a field.
  EXPECT_EQ("2,1231400123452000,50,100,Evil   3 0 0 0000000,,,,,,,,\r\n", records[1]);
}

TEST_F(Bank01FormatTest, DamagedFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kSmallBatch);
  // Records keep their line ends, so the body stops right after the last payment's CR LF.
  const std::string trailer = Records(golden).back();
  const std::string body = golden.substr(0, golden.size() - trailer.size());
  const std::string damaged[] = {
      body,                                       // no trailer at all
      body + "3,133485,4,3065454712\r\n",         // hash of 10 digits
      body + "3,133485,4\r\n",                    // a field missing
      body + "3,13x485,4,30654547122\r\n",        // not a number
      body + "3,0000133485,004,30654547122\r\n",  // padded numbers: a new trailer
      body + "3,133485,04,30654547122\r\n",       // would leave their tail behind
      body + "3,1e+012,0,00000000000\r\n",        // a total in exponent form
      golden.substr(0, golden.size() - 2),        // no line end
      "x",                                        // far too short
      std::string(200, 'x') + "\r\n",             // a long last line
  };
  const testing::BatchSpec continuing = testing::EmptyBatch(kOriginator, "wages");
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.substr(bytes.size() > 40 ? bytes.size() - 40 : 0));
    testing::ExpectContinuationRefused(continuing, folder_.Path(), bytes);
  }
}

TEST_F(Bank01FormatTest, TrailerAloneInItsFileIsContinuedFromTheStart) {
  // The trailer restores the totals and is overwritten from its first byte.
  testing::WriteFile(folder_.File("one.txt"), "3,1300,2,62800246904\r\n");
  // Must be set before the helper, whose VekAddHeader call opens the file to continue.
  Set(VEK_PROP_CREATE_NEW_FILE, "F");
  WriteOnePayment("0.70", "12-3140-0123452-00", "");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  // No header is added to a file that already has content. The restored totals grow by the new
  // payment: 1300 + 70 = 1370, 2 + 1 = 3, and 62800246904 + 31400123452 = 94200370356.
  EXPECT_EQ(
      "2,1231400123452000,50,70,,,,,,,,,\r\n"
      "3,1370,3,94200370356\r\n",
      ReadFile(OutputPath()));
}

TEST_F(Bank01FormatTest, EmptyExistingFileGetsAHeader) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

}  // namespace
}  // namespace vekturo
