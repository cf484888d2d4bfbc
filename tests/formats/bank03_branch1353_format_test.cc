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

constexpr const char* kOriginator = "03-1353-1234560-00";
constexpr const char* kSmallBatch = "bank03_branch1353/small_batch.aba";  // golden file
constexpr const char* kPayee = "03-0123-0456788-001";

class Bank03Branch1353FormatTest : public testing::BatchTest {
 protected:
  testing::BatchSpec Batch() { return testing::SmallBatch(kOriginator, "wages"); }

  // Names the file "one.aba" for the originating account; VekAddHeader not yet called.
  void PrepareFile(bool continue_file = false) {
    Set(VEK_PROP_CREATE_NEW_FILE, continue_file ? "F" : "T");
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    Set(VEK_PROP_FILE_NAME, "one");
  }
  void Pay(const char* amount, const char* account = kPayee) {
    Set(VEK_PROP_AMOUNT, amount);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, account);
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
};

TEST_F(Bank03Branch1353FormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

// Header and trailer take 122 bytes, a payment 140: a file with payments in it
// is continued wherever the batch was split.
TEST_F(Bank03Branch1353FormatTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank03Branch1353FormatTest, HeaderAndTrailerOnlyFileIsContinuedFromItsTrailer) {
  const std::string header = Records(ReadGolden(kSmallBatch))[0];
  const std::string trailer = "7000-000" + Spaces(12) + "0000001300" + "0000001300" + "0000000000" +
                              Spaces(24) + "000002" + Spaces(40) + "\r\n";
  ASSERT_EQ(122u, trailer.size());
  testing::WriteFile(folder_.File("one.aba"), header + trailer);
  PrepareFile(true);
  ASSERT_EQ(VEK_OK, VekAddHeader());
  EXPECT_EQ(2, BatchContext::Global().Totals().Count());
  EXPECT_EQ(1300, BatchContext::Global().Totals().TotalCents());
  Pay("1.00");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::string file = ReadFile(OutputPath());
  ASSERT_EQ(122u + 140 + 122, file.size());
  EXPECT_EQ(header, file.substr(0, 122));
  EXPECT_EQ("1030-123", file.substr(122, 8)) << "the payment starts at byte 122";
  EXPECT_EQ("7000-000" + Spaces(12) + "0000001400" + "0000001400", file.substr(262, 40));
  EXPECT_EQ("000003", file.substr(262 + 74, 6));
}

TEST_F(Bank03Branch1353FormatTest, TransactionCodeChoosesTheHeaderWordAndTheDetailCode) {
  const struct {
    const char* stored;
    const char* word;
    const char* code;
  } cases[] = {
      {"50", "PAYMENTS    ", "50"}, {"52", "WAGES       ", "53"},  {"00", "WAGES       ", "00"},
      {"0", "WAGES       ", "00"},  {"050", "PAYMENTS    ", "50"}, {"0052", "WAGES       ", "53"},
      {"", "WAGES       ", "00"},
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
    const std::vector<std::string> records = Records(ReadFile(OutputPath()));
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(c.word, records[0].substr(62, 12));
    EXPECT_EQ(c.code, records[1].substr(18, 2));
    EXPECT_EQ(140u, records[1].size()) << "the code never moves a column";
  }
}

TEST_F(Bank03Branch1353FormatTest, FieldsOfTheWorkedExamples) {
  testing::FixedClock clock(2030, 1, 1);
  Set(VEK_PROP_DUE_DATE, "20310705");
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  Pay("12.34");
  Pay("0.66");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::vector<std::string> records = Records(ReadFile(OutputPath()));
  ASSERT_EQ(4u, records.size());
  EXPECT_EQ("050731", records[0].substr(74, 6));
  EXPECT_EQ("030-123", records[1].substr(1, 7));
  EXPECT_EQ("045678801", records[1].substr(8, 9));
  EXPECT_EQ("0000001234", records[1].substr(20, 10));
  EXPECT_EQ("0000001300", records[3].substr(20, 10));
  EXPECT_EQ("0000001300", records[3].substr(30, 10));
  EXPECT_EQ("000002", records[3].substr(74, 6));
}

TEST_F(Bank03Branch1353FormatTest, ValuesThatDoNotFitAreRefusedBeforeWriting) {
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  Pay("99999999.99");  // 10 digits of cents
  const std::string before = ReadFile(OutputPath());
  Set(VEK_PROP_AMOUNT, "100000000.00");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "11 digits of cents";
  Set(VEK_PROP_AMOUNT, "0.01");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the total would need 11 digits";
  EXPECT_EQ(before, ReadFile(OutputPath()));
  EXPECT_EQ(1, BatchContext::Global().Totals().Count());

  BatchContext::Global().Totals().SetTotalCents(0);
  BatchContext::Global().Totals().SetCount(9998);
  ASSERT_EQ(VEK_OK, VekAddDetail()) << "payment 9999 still fits";
  const std::string full = ReadFile(OutputPath());
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the count would pass 9999";
  EXPECT_EQ(full, ReadFile(OutputPath()));
}

// The layout never writes the originating account, so a failed set of it (the
// branch still reads 1353) does not stop the batch.
TEST_F(Bank03Branch1353FormatTest, OriginatingAccountIsNotNeeded) {
  PrepareFile();
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "03-1353-1234561-00", VEK_BAD_CHECK_DIGIT);
  EXPECT_EQ(VEK_OK, VekAddHeader());
  Pay("1.00");
  EXPECT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ(122u + 140 + 122, ReadFile(OutputPath()).size());
}

// VekAddDetail refuses a payment without a valid account before the layout
// sees it; the layout does not rely on that.
TEST_F(Bank03Branch1353FormatTest, PaymentWithoutAValidAccountIsNotWritten) {
  PrepareFile();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  const std::string before = ReadFile(OutputPath());
  Set(VEK_PROP_AMOUNT, "1.00");
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "03-0123-0456789-001", VEK_BAD_CHECK_DIGIT);
  EXPECT_EQ(VEK_NO_OTHER_PARTY_ACCOUNT, BatchContext::Global().AddDetailRecord());
  EXPECT_EQ(before, ReadFile(OutputPath()));
}

// A payment that fails to reach the disk leaves the file as it was (the old
// trailer given back) and the totals unchanged, so the batch can go on.
TEST_F(Bank03Branch1353FormatTest, FailedPaymentChangesNeitherFileNorTotals) {
  testing::ExpectFailedThirdPaymentLeavesNoTrace(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank03Branch1353FormatTest, DamagedFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kSmallBatch);
  const std::vector<std::string> records = Records(golden);
  const std::size_t trailer_at = golden.size() - 122;
  auto changed = [&](std::size_t offset, char c) {
    std::string bytes = golden;
    bytes[trailer_at + offset] = c;
    return bytes;
  };
  const std::string damaged[] = {
      records[0],                             // a header only
      records[0] + records[1] + records[0],   // 384 bytes, ending in a header
      golden.substr(0, golden.size() - 1),    // one byte short
      golden.substr(0, golden.size() - 122),  // no trailer
      changed(0, '1'),                        // not a trailer
      changed(4, '1'),                        // not "000-000"
      changed(25, 'x'),                       // total not a number
      changed(35, '9'),                       // the two totals disagree
      changed(45, '1'),                       // not "0000000000"
      changed(77, 'x'),                       // count not a number
      changed(100, 'x'),                      // not blank at its end
      changed(121, ' '),                      // no line end
      ReadGolden("bank15/small_batch.tsb"),   // another layout
  };
  const testing::BatchSpec continuing = testing::EmptyBatch(kOriginator, "one");
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.substr(bytes.size() > 122 ? bytes.size() - 122 : 0));
    testing::ExpectContinuationRefused(
        continuing, folder_.Path(), bytes,
        {{VEK_PROP_AMOUNT, "1.00"}, {VEK_PROP_OTHER_PARTY_ACCOUNT, kPayee}});
  }
}

TEST_F(Bank03Branch1353FormatTest, EmptyExistingFileGetsAHeader) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

}  // namespace
}  // namespace vekturo
