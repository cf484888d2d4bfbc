// A journal beside a batch file is a leftover to put back only when no run
// keeps it: one of a run still writing the file, seen before the put-back or
// begun after it, is named as another run's, and the file and the journal
// are left to that run.
#include "leftover_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "cli_text.h"
#include "header_options.h"
#include "support/web_assembly_limits.h"
#include "target_file_system.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

namespace fs = std::filesystem;

// The first line of a journal whose writer ended before it wrote the rest:
// the library removes it, as the file never changed.
constexpr const char* kTornJournal = "vekturo journal 2\n";
constexpr const char* kAnotherRun = "is being written by another run: try again";

class LeftoverJournalTest : public ::testing::Test {
 protected:
  LeftoverJournalTest() {
    folder_ = fs::temp_directory_path() /
              ("vekbatch-journal-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    batch_ = folder_ / "batch.txt";
    journal_ = folder_ / "batch.txt.vekjournal";
    options_.folder = TextOfPath(folder_);
    options_.from_account = "01-1840-0219931-00";
    options_.process_date = "20490314";
    options_.due_date = "20490315";
    options_.append = true;
    WriteBatch();
    batch_bytes_ = Read(batch_);
  }
  ~LeftoverJournalTest() override {
    SetAfterPutBackForTesting(nullptr);
    VekResetAllProperties();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // A finished batch of one payment, written by the library.
  void WriteBatch() {
    Report ignored(options_.payments_path);
    SetHeader(options_, &ignored);
    VekSetProperty(VEK_PROP_OUTPUT_FOLDER, options_.folder.c_str());
    VekSetProperty(VEK_PROP_FILE_NAME, "batch.txt");
    ASSERT_EQ(VekAddHeader(), VEK_OK) << VekGetProperty(VEK_PROP_PROBLEM);
    VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
    VekSetProperty(VEK_PROP_AMOUNT, "1.00");
    VekSetProperty(VEK_PROP_OTHER_PARTY_NAME, "Payee");
    ASSERT_EQ(VekAddDetail(), VEK_OK) << VekGetProperty(VEK_PROP_PROBLEM);
    ASSERT_EQ(VekAddTrailer(), VEK_OK) << VekGetProperty(VEK_PROP_PROBLEM);
    VekResetAllProperties();
  }
  static void WriteAt(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Runs the put-back as write does before it uses the file: its answer,
  // and what it said in `said`.
  bool PutBack(std::string* said) {
    std::ostringstream err;
    const bool clear = PutBackFromLeftoverJournals(options_, {"batch.txt"}, err);
    *said = err.str();
    return clear;
  }

  WriteOptions options_;
  fs::path folder_;
  fs::path batch_;
  fs::path journal_;
  std::string batch_bytes_;
  std::unique_ptr<TargetFileSystem> files_ = MakePlatformTargetFileSystem();
};

// Whose the journal is, told by the library's lock on the file: held by
// another run, the journal is in use; free, it is a leftover; gone once the
// file is free, its run has finished.
TEST_F(LeftoverJournalTest, TheLockOnTheFileTellsWhoseTheJournalIs) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileLocks);
  struct Row {
    const char* what;
    bool held;
    bool journal;
    JournalWriter writer;
  };
  for (const Row& row : {Row{"held, with a journal", true, true, JournalWriter::kRunning},
                         Row{"free, with a journal", false, true, JournalWriter::kEnded},
                         Row{"free, the journal gone", false, false, JournalWriter::kFinished}}) {
    SCOPED_TRACE(row.what);
    std::error_code ignored;
    fs::remove(journal_, ignored);
    if (row.journal) WriteAt(journal_, kTornJournal);
    std::string reason;
    std::unique_ptr<HeldBatchFile> writer;
    if (row.held) {
      writer = files_->Hold(batch_, &reason);
      ASSERT_NE(writer, nullptr) << reason;
    }
    EXPECT_EQ(WriterOfJournal(batch_), row.writer);
    writer.reset();
    // Asking let go of the file again: another writer may take it.
    EXPECT_NE(files_->Hold(batch_, &reason), nullptr) << reason;
    EXPECT_EQ(fs::exists(journal_), row.journal);
  }
}

// The journal of a continuation still writing the file (its writer holds
// it) is that run's: this run is refused with "another run" and leaves both
// as they are, rather than letting the library judge the journal.
TEST_F(LeftoverJournalTest, AJournalOfARunStillWritingIsAnotherRuns) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileLocks);
  WriteAt(journal_, kTornJournal);
  std::string reason;
  const std::unique_ptr<HeldBatchFile> writer = files_->Hold(batch_, &reason);
  ASSERT_NE(writer, nullptr) << reason;
  std::string said;
  EXPECT_FALSE(PutBack(&said));
  EXPECT_NE(said.find(kAnotherRun), std::string::npos) << said;
  EXPECT_NE(said.find("was left as it was.\n"), std::string::npos) << said;
  EXPECT_EQ(Read(journal_), kTornJournal);
  EXPECT_EQ(Read(batch_), batch_bytes_);
}

// Another writer may take the file as soon as the library has put it back
// and let go: its journal, beside the file when this run looks again, is
// that run's, not a journal the library would not apply.
TEST_F(LeftoverJournalTest, AJournalBegunAfterThePutBackIsAnotherRuns) {
  WriteAt(journal_, kTornJournal);
  const std::string begun = "the journal of a continuation begun since";
  SetAfterPutBackForTesting([&] { WriteAt(journal_, begun); });
  std::string said;
  EXPECT_FALSE(PutBack(&said));
  EXPECT_NE(said.find(kAnotherRun), std::string::npos) << said;
  EXPECT_EQ(said.find("does not apply"), std::string::npos) << said;
  EXPECT_EQ(Read(journal_), begun);
  EXPECT_EQ(Read(batch_), batch_bytes_);
}

// A leftover no run keeps is put back by the library, and the run says so.
TEST_F(LeftoverJournalTest, ALeftoverIsPutBackAndSaidSo) {
  WriteAt(journal_, kTornJournal);
  std::string said;
  EXPECT_TRUE(PutBack(&said));
  EXPECT_EQ(said, TextOfPath(batch_) +
                      ": a continuation of it had not finished: the library put back the batch "
                      "it continued from its journal " +
                      Quoted(TextOfPath(journal_)) + " before this run\n");
  EXPECT_FALSE(fs::exists(journal_));
  EXPECT_EQ(Read(batch_), batch_bytes_);
}

}  // namespace
}  // namespace vekbatch
