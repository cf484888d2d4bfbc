/*
 * Tests the layout chosen by an originating account starting 15-3900: fixed records of 162 bytes,
 * CR LF included, with a header, one record per payment and a trailer holding count, total and
 * hash total. The tests set properties, call VekAddHeader, VekAddDetail and VekAddTrailer, then
 * cut fields out of the written records by offset. Continuing a file brings the totals back and
 * puts the next payment where the trailer stood. Some tests plant values straight into the totals
 * of BatchContext::Global() to reach limits that would take thousands of payments. Golden, split
 * and damaged-file checks are left to shared helpers.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::ReadGolden;
using testing::Records;

constexpr const char* kOriginator = "15-3900-1234560-00";
constexpr const char* kSmallBatch = "bank15/small_batch.tsb";  // golden file
// Valid accounts whose base numbers end in 2, 7 and 9 (the hash digits).
constexpr const char* kBaseEndingIn2 = "12-3140-0123452-00";
constexpr const char* kBaseEndingIn7 = "01-0902-1234587-00";
constexpr const char* kBaseEndingIn9 = "01-0902-1234579-00";

class Bank15FormatTest : public testing::BatchTest {
 protected:
  testing::BatchSpec Batch() { return testing::SmallBatch(kOriginator, "wages"); }
  // Matches the name given in Batch(); tests that use PrepareFile write "one.tsb" and read it
  // through OutputPath().
  std::string WrittenFile() { return ReadFile(folder_.File("wages.tsb")); }

  // Names the file "one.tsb" for the originating account; VekAddHeader not yet called.
  void PrepareFile(bool continue_file = false) {
    Set(VEK_PROP_CREATE_NEW_FILE, continue_file ? "F" : "T");
    // Set ahead of the name, which then reads back as "one.tsb".
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    Set(VEK_PROP_FILE_NAME, "one");
  }
  // A failed ASSERT_EQ in here ends Pay but not the test that called it. The amount and account
  // stay set afterwards, so a later VekAddDetail can reuse them.
  void Pay(const char* amount, const char* account) {
    Set(VEK_PROP_AMOUNT, amount);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, account);
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
};

TEST_F(Bank15FormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank15FormatTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank15FormatTest, ResumeRestoresTheTrailerAndWritesOverIt) {
  testing::WriteBatch(Batch(), folder_.Path(), 0, 2, false);
  const std::string before = WrittenFile();
  ASSERT_EQ(648u, before.size()) << "header, two payments, trailer";
  // Nothing else needs setting: the folder, account and file name are still those WriteBatch used.
  testing::SetAll({{VEK_PROP_CREATE_NEW_FILE, "F"}});
  ASSERT_EQ(VEK_OK, VekAddHeader());
  const BatchTotals& totals = BatchContext::Global().Totals();
  EXPECT_EQ(2, totals.Count());
  // The first two payments come to 1234.85, and the last digits of their base numbers add up to 2.
  EXPECT_EQ(123485, totals.TotalCents());
  EXPECT_DOUBLE_EQ(2.0, totals.HashTotal());
  testing::SetAll(Batch().payments[2]);
  ASSERT_EQ(VEK_OK, VekAddDetail());
  const std::string after = WrittenFile();
  ASSERT_EQ(648u, after.size()) << "the payment took the old trailer's place";
  // 486 is 3 x 162: the header and two payments stay as they were. The trailer is not written
  // again until VekAddTrailer, so the file now ends in a payment.
  EXPECT_EQ(before.substr(0, 486), after.substr(0, 486));
  // "D0", bank 08, branch 6523, the base number 1954520 padded to eight digits, and the suffix
  // padded to four.
  EXPECT_EQ("D0086523019545200001", after.substr(486, 20));
}

TEST_F(Bank15FormatTest, HeaderCarriesTheDueDateAndItsCheckNumber) {
  const struct {
    int clock_year, clock_month, clock_day;
    const char* due;
    const char* ddmmyy;
    const char* check;
  } cases[] = {
      {2009, 1, 1, "20100315", "150310", "028"},   // 15 + 3 + 10
      {2009, 1, 1, "20101231", "311210", "053"},   // 31 + 12 + 10
      {2010, 3, 15, "20100301", "150310", "028"},  // a past due date moves to today first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.due);
    // Made before the reset and the dates, so the whole case runs on one day.
    testing::FixedClock clock(c.clock_year, c.clock_month, c.clock_day);
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    // The status is left unchecked, as one case gives a date already past; what matters is the
    // date that reaches the header.
    VekSetProperty(VEK_PROP_DUE_DATE, c.due);
    PrepareFile();
    ASSERT_EQ(VEK_OK, VekAddHeader());
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    const std::string header = Records(ReadFile(OutputPath()))[0];
    EXPECT_EQ(c.ddmmyy, header.substr(2, 6));
    EXPECT_EQ(c.check, header.substr(12, 3));
  }
}

// The check number adds day, month and the years since 2000, not the two-digit year printed in the
// header: 2957 counts as 957, so 30 December gives 999 and the next day 1000, one digit too many.
TEST_F(Bank15FormatTest, DateCheckNumberMustFitThreeDigits) {
  const struct {
    const char* process;
    const char* due;
    int16_t status;
  } cases[] = {
      {"29571230", "29571230", VEK_OK},                  // 30 + 12 + 957 = 999
      {"29571231", "29571231", VEK_VALUE_DOES_NOT_FIT},  // 1000
      {"29571231", "29571230", VEK_VALUE_DOES_NOT_FIT},  // the due date moves to the process date
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.process) + " " + c.due);
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    // The process date goes in first because the due date may not fall before it; in the last case
    // that moves the due date on to the 31st, whose sum is refused.
    VekSetProperty(VEK_PROP_PROCESS_DATE, c.process);
    VekSetProperty(VEK_PROP_DUE_DATE, c.due);
    PrepareFile();
    // All cases use the same file name. Without this, the file left by the accepted first case
    // would make a refused header look as if it had created one.
    std::remove(OutputPath().c_str());
    EXPECT_EQ(c.status, VekAddHeader());
    EXPECT_EQ(c.status == VEK_OK, FileExists(OutputPath())) << "a refused header creates no file";
  }
}

TEST_F(Bank15FormatTest, DetailAndTrailerOfTheWorkedExamples) {
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  Pay("1234.50", kBaseEndingIn2);
  Pay("0.05", kBaseEndingIn7);
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  std::vector<std::string> records = Records(ReadFile(OutputPath()));
  ASSERT_EQ(4u, records.size());
  // The amount is in cents, zero-filled to 11 digits from offset 26: 1234.50 becomes 00000123450.
  EXPECT_EQ("00000123450", records[1].substr(26, 11));
  EXPECT_EQ("00000000005", records[2].substr(26, 11));

  VekResetAllProperties();
  Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
  // Asks for a new file under the same name, so the records of the first batch are replaced rather
  // than continued.
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  Pay("1000.00", kBaseEndingIn2);
  Pay("500.00", kBaseEndingIn7);
  Pay("0.75", kBaseEndingIn9);
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  records = Records(ReadFile(OutputPath()));
  ASSERT_EQ(5u, records.size());
  // "T", the count in four digits (0003), then the total in cents in eleven (00000150075). The
  // hash total follows at offset 16.
  EXPECT_EQ("T000300000150075", records[4].substr(0, 16)) << "3 payments totalling 1500.75";
  EXPECT_EQ("0018", records[4].substr(16, 4)) << "2 + 7 + 9";
  for (const std::string& record : records) EXPECT_EQ(162u, record.size());
}

TEST_F(Bank15FormatTest, HashTotalWrapsRoundInFourDigits) {
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  // A payment adds at most 9 to the hash total, so reaching 9995 honestly would take more than
  // 1100 of them. Base digit 7 then takes it to 10002.
  BatchContext::Global().Totals().SetHashTotal(9995.0);
  Pay("1.00", kBaseEndingIn7);
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ("0002", Records(ReadFile(OutputPath())).back().substr(16, 4))
      << "10002 keeps its last four digits";
}

TEST_F(Bank15FormatTest, ValuesThatDoNotFitAreRefusedBeforeWriting) {
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  Pay("999999999.99", kBaseEndingIn2);  // 11 digits of cents
  const std::string before = ReadFile(OutputPath());
  // A copy, not a reference, so it still holds the totals from before the refused payments when
  // they are compared below.
  const BatchTotals totals = BatchContext::Global().Totals();
  Set(VEK_PROP_AMOUNT, "1000000000.00");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "12 digits of cents";
  Set(VEK_PROP_AMOUNT, "0.01");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the total would need 12 digits";
  EXPECT_EQ(before, ReadFile(OutputPath()));
  EXPECT_EQ(totals.Count(), BatchContext::Global().Totals().Count());
  EXPECT_EQ(totals.TotalCents(), BatchContext::Global().Totals().TotalCents());

  // Clearing the total takes the amount limit out of play, so the refusal below can come only from
  // the count, whose field has four digits.
  BatchContext::Global().Totals().SetTotalCents(0);
  BatchContext::Global().Totals().SetCount(9998);
  ASSERT_EQ(VEK_OK, VekAddDetail()) << "payment 9999 still fits";
  const std::string full = ReadFile(OutputPath());
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the count would pass 9999";
  EXPECT_EQ(full, ReadFile(OutputPath()));
}

TEST_F(Bank15FormatTest, NoOriginatingAccountIsRefusedBeforeTheFileIsTouched) {
  const struct {
    const char* account;
    int16_t set_status;
  } cases[] = {
      {"", VEK_OK},                                 // emptied
      {"15-3900-1234561-00", VEK_BAD_CHECK_DIGIT},  // its last set failed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account);
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    PrepareFile();
    // Spoils the account after PrepareFile has used a valid one to name the file; the name keeps
    // its .tsb, so the refusal concerns the account alone.
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, c.account, c.set_status);
    ASSERT_EQ("one.tsb", Get(VEK_PROP_FILE_NAME));
    testing::ExpectHeaderRefusedTouchingNoFile(VEK_NO_ORIGINATOR_ACCOUNT, OutputPath(), "keep me");
  }
}

// VekAddDetail refuses a payment without a valid account first, and a valid
// account holds only digits, so the layout's own refusal is reached only past it.
TEST_F(Bank15FormatTest, BaseNumberEndingInOtherThanADigitIsRefused) {
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  const std::string before = ReadFile(OutputPath());
  Set(VEK_PROP_AMOUNT, "1.00");
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-012345x-00", VEK_BAD_CHECK_DIGIT);
  EXPECT_EQ(VEK_NO_OTHER_PARTY_ACCOUNT, VekAddDetail());
  // Calling AddDetailRecord directly skips the account check in VekAddDetail and reaches the
  // layout, which finds "x" where the hash total needs a digit.
  EXPECT_EQ(VEK_BAD_CHECK_DIGIT, BatchContext::Global().AddDetailRecord());
  EXPECT_EQ(before, ReadFile(OutputPath())) << "not even \"D0\" is written";
  EXPECT_EQ(0, BatchContext::Global().Totals().Count());
}

// A payment that fails to reach the disk leaves the file as it was (the old
// trailer given back) and the totals unchanged, so the batch can go on.
TEST_F(Bank15FormatTest, FailedPaymentChangesNeitherFileNorTotals) {
  testing::ExpectFailedThirdPaymentLeavesNoTrace(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank15FormatTest, DamagedFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kSmallBatch);
  const std::vector<std::string> records = Records(golden);
  const std::string header = records[0];
  const std::string trailer = records.back();
  std::string no_line_end = golden;
  // Two blanks replace CR LF, so the size is still a whole number of records and only a check of
  // the line end can catch it.
  no_line_end.replace(no_line_end.size() - 2, 2, "  ");
  std::string letter_in_count = golden;
  // The trailer is the last 162 bytes and its count takes offsets 1 to 4, so offset 3 falls inside
  // the count.
  letter_in_count[golden.size() - 162 + 3] = 'x';
  std::string text_after_hash = golden;
  // The hash total ends at offset 19, so offset 25 lies in the part that must be blank.
  text_after_hash[golden.size() - 162 + 25] = 'x';
  // The 500 blanks fail on size, since 500 is not a multiple of 162. A header with one payment has
  // a valid size, 324 bytes, but no trailer to take totals from.
  const std::string damaged[] = {
      std::string(500, ' '),                 // not whole records
      header,                                // a header only
      header + records[1],                   // last record a payment
      trailer,                               // a trailer without its header
      golden.substr(0, golden.size() - 1),   // one byte short
      no_line_end,                           // trailer without CR LF
      letter_in_count,                       // not a number
      text_after_hash,                       // trailer not blank after its fields
      ReadGolden("bank01/small_batch.txt"),  // another layout
  };
  const testing::BatchSpec continuing = testing::EmptyBatch(kOriginator, "one");
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.substr(0, 40));
    testing::ExpectContinuationRefused(continuing, folder_.Path(), bytes);
  }
}

// A file of no bytes has no trailer to continue from, so it is treated as new instead of refused
// as damaged.
TEST_F(Bank15FormatTest, EmptyExistingFileGetsAHeader) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

}  // namespace
}  // namespace vekturo
