/*
 * Tests a layout of 182-byte lines, one per payment, in .dbk files without header or trailer
 * records. VekAddHeader still has to come first, since it checks the originating account, moves
 * past dates and opens the file. With no trailer to read totals from, continuing a file means
 * checking what is there and appending to it. The tests drive the global properties through the
 * Vek calls and compare status codes and bytes with golden files or fixed columns.
 */
#include <gtest/gtest.h>

#include "helpers/formatting.h"
#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::ReadFile;
using testing::ReadGolden;
using testing::Records;

// Written in 18 digits as 030123012345600000: the account number is widened to eight digits and
// the suffix to four.
constexpr const char* kOriginator = "03-0123-1234560-00";
constexpr const char* kSmallBatch = "bank03/small_batch.dbk";  // golden file
constexpr const char* kPayee = "03-0123-0456788-001";

class Bank03FormatTest : public testing::BatchTest {
 protected:
  // The base name "wages" must agree with the path that WrittenFile reads.
  testing::BatchSpec Batch() { return testing::SmallBatch(kOriginator, "wages"); }
  std::string WrittenFile() { return ReadFile(folder_.File("wages.dbk")); }

  // Names the file "one.dbk" for the originating account; VekAddHeader not yet called.
  void PrepareFile(bool continue_file = false) {
    // Set on each call, so a test does not depend on the mode an earlier step left behind.
    Set(VEK_PROP_CREATE_NEW_FILE, continue_file ? "F" : "T");
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    // Comes after the account, from which the .dbk extension follows.
    Set(VEK_PROP_FILE_NAME, "one");
  }
  // A fatal assertion ends just this helper; the calling test goes on.
  void Pay(const char* amount, const char* account = kPayee) {
    Set(VEK_PROP_AMOUNT, amount);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, account);
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
};

TEST_F(Bank03FormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank03FormatTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank03FormatTest, ContinuingAppendsAfterTheLastByte) {
  testing::WriteBatch(Batch(), folder_.Path(), 0, 1, false);
  const std::string old = WrittenFile();
  // Writes the payment at index 1, the end index 2 being excluded, so the file grows by exactly
  // one line: 180 characters plus CR LF.
  testing::WriteBatch(Batch(), folder_.Path(), 1, 2, true);
  const std::string file = WrittenFile();
  ASSERT_EQ(old.size() + 182, file.size());
  EXPECT_EQ(old, file.substr(0, old.size()));
  EXPECT_EQ("D000000", file.substr(old.size(), 7));
}

// Lines appended to a file that is not this layout's, or that was cut short,
// would be lost in it or joined to a broken line: such a file is refused.
TEST_F(Bank03FormatTest, DamagedOrForeignFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kSmallBatch);
  const std::string body = golden.substr(0, golden.size() - 182);
  std::string no_kind = golden;
  // The kind, DC or DD, sits at offset 27 of a line, after the two-digit code at 25. Counting back
  // 182 bytes from the end finds the start of the last line.
  no_kind.replace(no_kind.size() - 182 + 27, 2, "XX");
  // Several entries keep the right total size, such as the line of 180 blanks and the reversed
  // line end, so checking for a multiple of 182 would not be enough.
  const std::string damaged[] = {
      "whatever was there\r\n",
      golden.substr(0, golden.size() - 2),  // no line end
      golden.substr(1),                     // a byte missing
      body + std::string(180, ' ') + "\r\n",
      no_kind,  // neither DC nor DD
      body + golden.substr(body.size(), 180) + "\n\r",
      ReadGolden("bank15/small_batch.tsb"),  // another layout's lines
  };
  const testing::BatchSpec continuing = testing::EmptyBatch(kOriginator, "one");
  for (const std::string& bytes : damaged) {
    // Shows at most the last 60 bytes. The comparison prevents an unsigned underflow for shorter
    // input such as the first entry.
    SCOPED_TRACE(bytes.substr(bytes.size() > 60 ? bytes.size() - 60 : 0));
    testing::ExpectContinuationRefused(
        continuing, folder_.Path(), bytes,
        {{VEK_PROP_AMOUNT, "1.00"}, {VEK_PROP_OTHER_PARTY_ACCOUNT, kPayee}});
  }
}

TEST_F(Bank03FormatTest, HeaderAndTrailerWriteNothing) {
  VekSetProperty(VEK_PROP_PROCESS_DATE, "20900601");  // before the test clock's today
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  // The header call has its effects on the properties checked below, while the file stays empty.
  EXPECT_EQ("", ReadFile(OutputPath()));
  EXPECT_EQ("Direct Credits", Get(VEK_PROP_BATCH_DESCRIPTION));
  EXPECT_EQ("20900615", Get(VEK_PROP_PROCESS_DATE));
  Pay("1.00");
  Pay("2.00");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::vector<std::string> lines = Records(ReadFile(OutputPath()));
  // Two payments give two lines, so the trailer added none.
  ASSERT_EQ(2u, lines.size());
  for (const std::string& line : lines) EXPECT_EQ(182u, line.size());
}

// The code is normalized to two digits, "052" to 52 and an empty one to 00. Codes 50 and 52 are
// followed by DC and 00 by DD.
TEST_F(Bank03FormatTest, TransactionCodeIsWrittenWithTwoDigitsAndItsKind) {
  const struct {
    const char* stored;
    const char* field;
  } cases[] = {
      {"50", "50DC"}, {"52", "52DC"}, {"00", "00DD"}, {"0", "00DD"}, {"052", "52DC"}, {"", "00DD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("transaction code \"") + c.stored + "\"");
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    Set(VEK_PROP_TRANSACTION_CODE, c.stored);
    PrepareFile();
    ASSERT_EQ(VEK_OK, VekAddHeader());
    Pay("1.00");
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    // The file is a single line, so its columns can be taken from the whole content.
    const std::string line = ReadFile(OutputPath());
    ASSERT_EQ(182u, line.size()) << "the code never moves a column";
    EXPECT_EQ(c.field, line.substr(25, 4));
  }
}

TEST_F(Bank03FormatTest, FieldsOfTheWorkedExamples) {
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  // The name is put in capitals and filled to 20 characters: 12 of text and 8 blanks.
  Set(VEK_PROP_OTHER_PARTY_NAME, "  smith & co");
  Pay("12.34");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::string line = ReadFile(OutputPath());
  EXPECT_EQ("030123004567880001", line.substr(7, 18));
  EXPECT_EQ("000000000001234", line.substr(29, 15));
  EXPECT_EQ("  SMITH & CO" + Spaces(8), line.substr(44, 20)) << "leading blanks stay";
  EXPECT_EQ("030123012345600000", line.substr(100, 18)) << "the originating account";
}

TEST_F(Bank03FormatTest, AmountThatDoesNotFitIsRefusedBeforeWriting) {
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  // The amount column is 15 wide but just 12 digits of cents are accepted, hence the three leading
  // zeros expected below. One cent more would need 13 digits and is refused.
  Pay("9999999999.99");  // 12 digits of cents
  const std::string before = ReadFile(OutputPath());
  EXPECT_EQ("000999999999999", before.substr(29, 15));
  Set(VEK_PROP_AMOUNT, "10000000000.00");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "13 digits of cents";
  EXPECT_EQ(before, ReadFile(OutputPath()));
}

TEST_F(Bank03FormatTest, NoOriginatingAccountIsRefusedBeforeTheFileIsTouched) {
  PrepareFile();
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "");
  // Makes sure that emptying the account did not rename the file; otherwise the check below would
  // watch the wrong path.
  ASSERT_EQ("one.dbk", Get(VEK_PROP_FILE_NAME));
  testing::ExpectHeaderRefusedTouchingNoFile(VEK_NO_ORIGINATOR_ACCOUNT, OutputPath(), "keep me");
}

// Every line carries the originating account, which can be emptied after the
// header; and VekAddDetail's check for the payee's account is not relied on.
TEST_F(Bank03FormatTest, LineWithoutItsAccountsIsNotWritten) {
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  Pay("1.00");
  const std::string before = ReadFile(OutputPath());
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "");
  EXPECT_EQ(VEK_NO_ORIGINATOR_ACCOUNT, VekAddDetail());
  // Restores the originating account, so the next refusal can come from the payee's account alone.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "03-0123-0456789-001", VEK_BAD_CHECK_DIGIT);
  // Calls the context directly to get past the check in VekAddDetail and reach the layout's own.
  EXPECT_EQ(VEK_NO_OTHER_PARTY_ACCOUNT, BatchContext::Global().AddDetailRecord());
  EXPECT_EQ(before, ReadFile(OutputPath()));
}

// A line that fails to reach the disk leaves the file as it was (no part of
// the line stays behind), so the batch can go on.
TEST_F(Bank03FormatTest, FailedPaymentLeavesTheFileAsItWas) {
  testing::ExpectFailedThirdPaymentLeavesNoTrace(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank03FormatTest, EmptyExistingFileGetsWhatANewFileGets) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

}  // namespace
}  // namespace vekturo
