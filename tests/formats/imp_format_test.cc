#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/faulty_file_system.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::Operation;
using testing::ReadFile;
using testing::ReadGolden;
using testing::Records;
using testing::SameBytes;

constexpr const char* kOriginator = "30-2900-1234560-00";   // base 1234560: sum 99
constexpr const char* kSmallBatch = "imp/small_batch.imp";  // golden file
constexpr const char* kPayee = "12-3140-0123452-00";
const std::string kPlaceholder = std::string(135, ' ') + "\r\n";

class ImpFormatTest : public testing::BatchTest {
 protected:
  testing::BatchSpec Batch() { return testing::SmallBatch(kOriginator, "wages.imp"); }
  std::string WrittenFile() { return ReadFile(folder_.File("wages.imp")); }

  // Sets up a batch "one.imp" from kOriginator; property 4 "F" when
  // `continue_file`.
  void StartBatch(bool continue_file = false) {
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    Set(VEK_PROP_CREATE_NEW_FILE, continue_file ? "F" : "T");
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    Set(VEK_PROP_FILE_NAME, "one.imp");
  }
  void AddPayment(const char* amount, int16_t expected = VEK_OK) {
    Set(VEK_PROP_AMOUNT, amount);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, kPayee);
    EXPECT_EQ(expected, VekAddDetail()) << "amount " << amount;
  }
  // The file "one.imp" holding `bytes`, continued with no payments.
  std::string ContinueAndFinish(const std::string& bytes) {
    testing::WriteFile(folder_.File("one.imp"), bytes);
    StartBatch(true);
    EXPECT_EQ(VEK_OK, VekAddHeader());
    EXPECT_EQ(VEK_OK, VekAddTrailer());
    return ReadFile(folder_.File("one.imp"));
  }
  // The small batch's header and its first `count` payments, as a run that
  // stops before its trailer leaves them.
  void WriteWithoutTrailer(std::size_t count) {
    const testing::BatchSpec batch = Batch();
    testing::StartRun(batch, folder_.Path(), false);
    ASSERT_EQ(VEK_OK, VekAddHeader());
    for (std::size_t i = 0; i < count; ++i) {
      VekResetDetailProperties();
      testing::SetAll(batch.payments[i]);
      ASSERT_EQ(VEK_OK, VekAddDetail());
    }
    VekResetAllProperties();  // closes the file as it is
  }
};

TEST_F(ImpFormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(ImpFormatTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(ImpFormatTest, UnfinishedFileContinuesWithTheCountAndTotalOfItsDetails) {
  const std::string golden = ReadGolden(kSmallBatch);
  for (std::size_t split = 0; split <= Batch().payments.size(); ++split) {
    SCOPED_TRACE("stopped after payment " + std::to_string(split));
    WriteWithoutTrailer(split);
    ASSERT_EQ(kPlaceholder + golden.substr(137, 137 * split), WrittenFile());
    testing::BatchSpec batch = Batch();
    testing::WriteBatch(batch, folder_.Path(), split, batch.payments.size(), true);
    EXPECT_TRUE(SameBytes(golden, WrittenFile()));
  }
}

TEST_F(ImpFormatTest, EmptyExistingFileGetsAPlaceholder) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(ImpFormatTest, SummaryCountsAndTotalsAcrossRuns) {
  StartBatch();
  Set(VEK_PROP_ORIGINATOR_NAME, "ABC ");
  Set(VEK_PROP_ORIGINATOR_REFERENCE, " DEF");
  ASSERT_EQ(VEK_OK, VekAddHeader());
  EXPECT_EQ(kPlaceholder, ReadFile(OutputPath()));
  AddPayment("10.00");
  AddPayment("2.50");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  std::vector<std::string> records = Records(ReadFile(OutputPath()));
  ASSERT_EQ(3u, records.size());
  EXPECT_EQ("000002", records[0].substr(22, 6));
  EXPECT_EQ("00000000000012.50", records[0].substr(28, 17));
  EXPECT_EQ("ABC  DEF" + std::string(16, ' '), records[0].substr(56, 24))
      << "only the joined text is trimmed";
  EXPECT_EQ(std::string(11, ' ') + "1", records[1].substr(1, 12));
  EXPECT_EQ(std::string(11, ' ') + "2", records[2].substr(1, 12));

  StartBatch(true);
  ASSERT_EQ(VEK_OK, VekAddHeader());
  AddPayment("1.00");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  records = Records(ReadFile(OutputPath()));
  ASSERT_EQ(4u, records.size());
  EXPECT_EQ(std::string(11, ' ') + "3", records[3].substr(1, 12));
  EXPECT_EQ("000003", records[0].substr(22, 6));
  EXPECT_EQ("00000000000013.50", records[0].substr(28, 17));
}

TEST_F(ImpFormatTest, PlaceholderAloneContinuesFromZero) {
  const std::string summary = Records(ContinueAndFinish(kPlaceholder))[0];
  EXPECT_EQ("000000", summary.substr(22, 6));
  EXPECT_EQ("00000000000000.00", summary.substr(28, 17));
}

TEST_F(ImpFormatTest, AmountsAreDollarsWithTwoDecimals) {
  const struct {
    const char* amount;
    const char* field;
  } cases[] = {
      {"0.05", "0000000000000.05"},
      {"1234.56", "0000000001234.56"},
      {"-0.00", "0000000000000.00"},
      {"9999999998765.38", "9999999998765.38"},  // the total: 9999999999999.99
  };
  StartBatch();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  for (const auto& c : cases) AddPayment(c.amount);
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::vector<std::string> records = Records(ReadFile(OutputPath()));
  ASSERT_EQ(5u, records.size());
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(cases[i].field, records[i + 1].substr(17, 16));
}

TEST_F(ImpFormatTest, ValuesThatDoNotFitAreRefusedBeforeWriting) {
  // A finished file of no payments whose summary total is one dollar short of
  // the 13 digits before the point that a total holds to the cent.
  std::string summary = Records(ContinueAndFinish(kPlaceholder))[0];
  summary.replace(28, 17, "09999999999999.00");
  testing::WriteFile(folder_.File("one.imp"), summary);
  StartBatch(true);
  ASSERT_EQ(VEK_OK, VekAddHeader());
  AddPayment("10000000000000.00", VEK_VALUE_DOES_NOT_FIT);  // 14 digits before the point
  AddPayment("1.00", VEK_VALUE_DOES_NOT_FIT);               // so would the total
  EXPECT_EQ(summary, ReadFile(OutputPath()));
  AddPayment("0.50");
  BatchContext::Global().Totals().SetCount(32767);
  const std::string before = ReadFile(OutputPath());
  AddPayment("0.00", VEK_VALUE_DOES_NOT_FIT);  // the count would pass 32767
  EXPECT_EQ(before, ReadFile(OutputPath()));
  BatchContext::Global().Totals().SetCount(1);
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ("09999999999999.50", Records(ReadFile(OutputPath()))[0].substr(28, 17));
}

TEST_F(ImpFormatTest, SummaryTotalIsTheSumOfTheAmountsWrittenHoweverLarge) {
  // Near 13 digits before the point, a dollar sum in binary drifts by a
  // fraction of a cent with each small payment added; so does reading the
  // detail lines of an unfinished file back.
  StartBatch();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  for (int i = 0; i < 9; ++i) AddPayment("999999999999.99");
  for (int i = 0; i < 999; ++i) AddPayment("0.01");
  const std::string unfinished = ReadFile(OutputPath());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::string summary = Records(ReadFile(OutputPath()))[0];
  EXPECT_EQ("001008", summary.substr(22, 6));
  EXPECT_EQ("09000000000009.90", summary.substr(28, 17));
  EXPECT_EQ(summary, Records(ContinueAndFinish(unfinished))[0]);
}

TEST_F(ImpFormatTest, DamagedOrForeignFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kSmallBatch);
  const std::string summary = golden.substr(0, 137);
  const std::string details = golden.substr(137);
  auto changed = [](std::string bytes, std::size_t offset, char c) {
    bytes[offset] = c;
    return bytes;
  };
  const std::string damaged[] = {
      golden + "\r\n",                                 // not whole lines
      golden.substr(0, golden.size() - 137),           // the summary counts one line more
      golden + details.substr(0, 137),                 // and one line fewer
      changed(golden, 25, 'x'),                        // a count that is no number
      changed(golden, 41, ','),                        // nor a total
      changed(golden, 0, '2'),                         // no summary marker
      changed(golden, 135, ' '),                       // no line end
      details,                                         // a detail as the first line
      kPlaceholder + details.substr(137),              // details numbered from 2
      changed(kPlaceholder + details, 137 + 20, 'x'),  // a detail amount that is no number
      changed(kPlaceholder + details, 137 + 13, 'X'),  // no detail marker
      ReadGolden("mt9/small_batch.mt9"),
  };
  const testing::BatchSpec continuing = testing::EmptyBatch(kOriginator, "one.imp");
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(Records(bytes)[0]);
    testing::ExpectContinuationRefused(continuing, folder_.Path(), bytes);
  }
}

TEST_F(ImpFormatTest, FailedWritesLeaveTheFileAndTheCountAsTheyWere) {
  testing::FaultInjection faults;
  StartBatch();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  AddPayment("10.00");
  std::string before = ReadFile(OutputPath());

  faults.Arm(Operation::kWrite, 1, true);
  AddPayment("2.50", VEK_WRITE_FAILED);
  EXPECT_EQ(before, ReadFile(OutputPath()));
  faults.Arm(Operation::kWrite, 0);
  AddPayment("2.50");
  EXPECT_EQ(std::string(11, ' ') + "2", Records(ReadFile(OutputPath()))[2].substr(1, 12))
      << "the failed detail was not counted";

  // The summary goes over the placeholder; a failed one puts the placeholder
  // back and leaves the file open, positioned at its end, for another try.
  before = ReadFile(OutputPath());
  for (Operation op : {Operation::kSeek, Operation::kWrite}) {
    faults.Arm(op, 1, true);
    EXPECT_EQ(VEK_WRITE_FAILED, VekAddTrailer());
    EXPECT_EQ(before, ReadFile(OutputPath()));
  }
  faults.Arm(Operation::kWrite, 0);
  AddPayment("0.50");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::vector<std::string> records = Records(ReadFile(OutputPath()));
  ASSERT_EQ(4u, records.size()) << "the detail after the failed trailers went to the end";
  EXPECT_EQ("000003", records[0].substr(22, 6));
  EXPECT_EQ("00000000000013.00", records[0].substr(28, 17));
}

}  // namespace
}  // namespace vekturo
