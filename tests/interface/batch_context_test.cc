// How a batch moves from call to call: files created, continued, finished and
// put back after a failed record.
#include "interface/batch_context.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "support/batch_writer.h"
#include "support/faulty_file_system.h"
#include "support/layout_checks.h"
#include "support/test_support.h"
#include "support/web_assembly_limits.h"

namespace vekturo {
namespace {

using testing::Operation;
using testing::ReadFile;
using testing::Records;

// The originating account also chooses the record layout. With this one the header starts with
// "1,", a payment with "2," and the trailer with "3,", which the literals below rely on.
constexpr const char* kOriginator = "01-0902-1234560-00";

class BatchContextTest : public testing::BatchTest {
 protected:
  // Only sets properties; the file is first touched by VekAddHeader. "T" starts the file anew, "F"
  // continues one that is there. The values stay set, so one call can serve several headers in a
  // row.
  void StartBatch(const char* new_file = "T") {
    Set(VEK_PROP_CREATE_NEW_FILE, new_file);
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    Set(VEK_PROP_FILE_NAME, "pay");
  }
  // The payment also stays set after VekAddDetail, so calling that again writes the same payment
  // once more.
  void SetPayment(const char* amount) {
    Set(VEK_PROP_AMOUNT, amount);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
  }
  std::string File() { return ReadFile(folder_.File("pay.txt")); }
};

TEST_F(BatchContextTest, NoFileIsOpenAfterTheTrailer) {
  StartBatch();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  SetPayment("1.00");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail());
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddTrailer());
  // Header, payment and trailer make three; a refused call that still wrote would add a fourth.
  EXPECT_EQ(3u, Records(File()).size()) << "nothing written after the trailer";
}

TEST_F(BatchContextTest, EachFileHasItsOwnTotals) {
  StartBatch();
  for (const char* amount : {"5.00", "7.00"}) {
    ASSERT_EQ(VEK_OK, VekAddHeader());
    SetPayment(amount);
    ASSERT_EQ(VEK_OK, VekAddDetail());
    ASSERT_EQ(VEK_OK, VekAddTrailer());
  }
  // 7.00 is 700 cents in one payment, and the last field is branch 3140 followed by 0123452 from
  // the account. Totals carried over from the first file would give 1200, 2 and 62800246904
  // instead.
  EXPECT_EQ("3,700,1,31400123452\r\n", Records(File()).back())
      << "the second file counts only its own payment";
}

TEST_F(BatchContextTest, ContinuingAMissingFileCreatesIt) {
  StartBatch("F");
  ASSERT_EQ(VEK_OK, VekAddHeader());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  // A batch without payments still gets its trailer, with zero totals and the account sum filled
  // to eleven digits.
  EXPECT_EQ("1,,,,,,20900615,20900615,\r\n3,0,0,00000000000\r\n", File());
}

TEST_F(BatchContextTest, FileTooLargeToMeasureIsNotContinued) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoLargeFiles);
  // A file of 4 GiB must not pass for an empty one and get a new header over
  // its first record.
  const std::string first_record = "2,1231400123452000,50,100,,,,,,,,,\r\n";
  {
    std::unique_ptr<FileStream> file = MakePlatformFileSystem()->Create(folder_.File("pay.txt"));
    ASSERT_NE(nullptr, file);
    ASSERT_EQ(0, file->Write(first_record));
    ASSERT_EQ(0, file->Seek(0, INT32_MAX));
    ASSERT_EQ(0, file->Seek(2, INT32_MAX));
    ASSERT_EQ(0, file->Write("\r\n"));
    // Closed before the batch starts, because a file held by another writer is refused with a
    // different code.
    ASSERT_EQ(0, file->Close());
  }
  StartBatch("F");
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddHeader());
  SetPayment("1.00");
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail());
  std::ifstream file(folder_.File("pay.txt"), std::ios::binary);
  std::string start(first_record.size(), '\0');
  file.read(&start[0], static_cast<std::streamsize>(start.size()));
  EXPECT_EQ(first_record, start);
  file.seekg(0, std::ios::end);
  // 4 GiB is 2 to the power 32, whose low 32 bits are all zero, so a size kept in 32 bits would
  // read as 0.
  EXPECT_EQ(std::streamoff{1} << 32, static_cast<std::streamoff>(file.tellg()));
}

TEST_F(BatchContextTest, FileThatCannotBeCreatedGives12) {
  Set(VEK_PROP_OUTPUT_FOLDER, folder_.File("missing-folder"));
  StartBatch();
  EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekAddHeader());
  SetPayment("1.00");
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail());
}

TEST_F(BatchContextTest, StartingAgainClosesTheOpenFile) {
  // An open file is closed, not left locked, when the batch starts over or is
  // discarded.
  StartBatch();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  // The second header comes without a trailer in between, so it has to let go of the first file
  // before it can create the same name again.
  ASSERT_EQ(VEK_OK, VekAddHeader());
  VekResetAllProperties();
  std::unique_ptr<FileSystem> file_system = MakePlatformFileSystem();
  // Create gives null while another writer holds the file, so a stream here shows the reset
  // released it.
  EXPECT_NE(nullptr, file_system->Create(folder_.File("pay.txt")));
}

TEST_F(BatchContextTest, FailedDetailLeavesFileAndTotalsAsTheyWere) {
  testing::FaultInjection faults;
  StartBatch();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  SetPayment("5.00");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  const std::string before = File();
  // A short write is the harder case: part of the record may already be in the file and has to be
  // taken off again.
  for (bool short_write : {false, true}) {
    faults.Arm(Operation::kWrite, 1, short_write);
    EXPECT_EQ(VEK_WRITE_FAILED, VekAddDetail());
    // Shows that the error came from the planted fault and not from some other refusal.
    EXPECT_TRUE(faults.Plan().fired);
    EXPECT_EQ(before, File()) << (short_write ? "short write" : "failed write");
  }
  // Arming with 0 lets every write through again.
  faults.Arm(Operation::kWrite, 0);
  ASSERT_EQ(VEK_OK, VekAddDetail()) << "the same call succeeds once the disk does";
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  // Two payments of 500 cents give 1000, and 31400123452 twice gives 62800246904. Had the two
  // failed calls been counted, the trailer would say 2000 and 4.
  EXPECT_EQ("3,1000,2,62800246904\r\n", Records(File()).back());
}

TEST_F(BatchContextTest, FailedTrailerCanBeWrittenAgain) {
  testing::FaultInjection faults;
  StartBatch();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  SetPayment("5.00");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  const std::string before = File();
  faults.Arm(Operation::kWrite, 1, true);
  // Unlike a failed close, a failed trailer write keeps the file open and its totals intact, so
  // the second call can write the same trailer.
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddTrailer());
  EXPECT_EQ(before, File());
  faults.Arm(Operation::kWrite, 0);
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ("3,500,1,31400123452\r\n", Records(File()).back());
}

TEST_F(BatchContextTest, FailedCloseIsReported) {
  testing::FaultInjection faults;
  StartBatch();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  faults.Arm(Operation::kClose, 1);
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddTrailer());
  // The file counts as closed even though closing it failed, so the trailer cannot be tried again.
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddTrailer());
}

TEST_F(BatchContextTest, RecordWrittenOverTheOldTrailerGivesItBack) {
  // Continuing a file overwrites its trailer; a failed first record must not
  // leave the file without it.
  testing::ExpectFailedThirdPaymentLeavesNoTrace(testing::SmallBatch(kOriginator, "pay"),
                                                 folder_.Path(), "bank01/small_batch.txt");
}

TEST_F(BatchContextTest, FailedHeaderCanBeWrittenAgain) {
  testing::FaultInjection faults;
  StartBatch();
  faults.Arm(Operation::kWrite, 1);
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddHeader());
  EXPECT_EQ("", File());
  faults.Arm(Operation::kWrite, 0);
  SetPayment("5.00");
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail()) << "no payment goes into a file without its header";
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddTrailer());
  EXPECT_EQ("", File());
  ASSERT_EQ(VEK_OK, VekAddHeader());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  // Header and trailer only: the payment set earlier was refused and is not written later by
  // itself.
  EXPECT_EQ(2u, Records(File()).size());
}

}  // namespace
}  // namespace vekturo
