// vekbatch's hold on a batch file is the library's own lock: while either
// holds the file, the other is refused, and the file keeps its bytes.
#include "target_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/web_assembly_limits.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

namespace fs = std::filesystem;

class TargetFileSystemTest : public ::testing::Test {
 protected:
  TargetFileSystemTest() {
    folder_ = fs::temp_directory_path() /
              ("vekbatch-lock-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~TargetFileSystemTest() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::unique_ptr<TargetFileSystem> files_ = MakePlatformTargetFileSystem();
  fs::path folder_;
};

TEST_F(TargetFileSystemTest, OneHolderAtATime) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileLocks);
  const fs::path batch = Write("batch.txt", "finished\r\n");
  std::string reason;
  std::unique_ptr<HeldBatchFile> first = files_->Hold(batch, &reason);
  ASSERT_NE(nullptr, first) << reason;
  EXPECT_TRUE(first->StillAt(batch));
  EXPECT_EQ(nullptr, files_->Hold(batch, &reason));
  EXPECT_NE(std::string::npos, reason.find("another run")) << reason;
  EXPECT_EQ("finished\r\n", Read(batch)) << "readers still read it";
  first.reset();
  EXPECT_NE(nullptr, files_->Hold(batch, &reason)) << reason;
}

TEST_F(TargetFileSystemTest, TheLibraryIsRefusedWhileTheToolHoldsTheFile) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileLocks);
  const fs::path batch = Write("batch.txt", "3,0,0,00000000000\r\n");
  std::string reason;
  std::unique_ptr<HeldBatchFile> held = files_->Hold(batch, &reason);
  ASSERT_NE(nullptr, held) << reason;
  VekResetAllProperties();
  ASSERT_EQ(VEK_OK, VekSetProperty(VEK_PROP_ORIGINATOR_ACCOUNT, "01-0902-1234560-00"));
  ASSERT_EQ(VEK_OK, VekSetProperty(VEK_PROP_OUTPUT_FOLDER, (folder_.string() + "/").c_str()));
  ASSERT_EQ(VEK_OK, VekSetProperty(VEK_PROP_CREATE_NEW_FILE, "F"));
  ASSERT_EQ(VEK_OK, VekSetProperty(VEK_PROP_FILE_NAME, "batch.txt"));
  EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekAddHeader());
  EXPECT_EQ("3,0,0,00000000000\r\n", Read(batch));
  held.reset();
  EXPECT_EQ(VEK_OK, VekAddHeader()) << "released, the file can be continued";
  // And the other way round: the library holds it, the tool is refused.
  EXPECT_EQ(nullptr, files_->Hold(batch, &reason));
  EXPECT_NE(std::string::npos, reason.find("another run")) << reason;
  VekResetAllProperties();
  EXPECT_NE(nullptr, files_->Hold(batch, &reason)) << reason;
}

TEST_F(TargetFileSystemTest, FinishedBatchReplacesTheFileHeldAndLetsGo) {
  const fs::path batch = Write("batch.txt", "old\r\n");
  std::string reason;
  std::unique_ptr<HeldBatchFile> held = files_->Hold(batch, &reason);
  ASSERT_NE(nullptr, held) << reason;
  ASSERT_TRUE(ReplaceHeldFile(*held, Write("staged.txt", "new\r\n"), batch, &reason)) << reason;
  EXPECT_EQ("new\r\n", Read(batch));
  EXPECT_FALSE(fs::exists(folder_ / "staged.txt"));
  EXPECT_NE(nullptr, files_->Hold(batch, &reason)) << "the hold ends with the rename: " << reason;
}

#ifndef _WIN32
// Windows renames over no file that is held open, so only a POSIX file can be
// replaced under its holder.
TEST_F(TargetFileSystemTest, FileRenamedIntoPlaceIsNoLongerTheOneHeld) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileIdentity);
  const fs::path batch = Write("batch.txt", "old\r\n");
  std::string reason;
  std::unique_ptr<HeldBatchFile> held = files_->Hold(batch, &reason);
  ASSERT_NE(nullptr, held) << reason;
  EXPECT_TRUE(held->StillAt(batch));
  // Another run's finished batch takes the name.
  fs::rename(Write("theirs.txt", "theirs\r\n"), batch);
  EXPECT_FALSE(held->StillAt(batch));
  EXPECT_FALSE(ReplaceHeldFile(*held, Write("staged.txt", "mine\r\n"), batch, &reason));
  EXPECT_NE(std::string::npos, reason.find("another run")) << reason;
  EXPECT_EQ("theirs\r\n", Read(batch)) << "their batch stays";
}
#endif

TEST_F(TargetFileSystemTest, RenameIntoEmptyPlaceNeverReplacesAFile) {
  const fs::path there = Write("there.txt", "another run's batch\r\n");
  const fs::path staged = Write("staged.txt", "this run's batch\r\n");
  std::string reason;
  EXPECT_FALSE(files_->RenameIntoEmptyPlace(staged, there, &reason));
  EXPECT_NE(std::string::npos, reason.find("another run")) << reason;
  EXPECT_EQ("another run's batch\r\n", Read(there));
  EXPECT_TRUE(files_->RenameIntoEmptyPlace(staged, folder_ / "empty.txt", &reason)) << reason;
  EXPECT_EQ("this run's batch\r\n", Read(folder_ / "empty.txt"));
  EXPECT_FALSE(fs::exists(staged));
}

TEST_F(TargetFileSystemTest, SyncsReportWhatIsNotThere) {
  std::string reason;
  EXPECT_TRUE(files_->SyncFile(Write("batch.txt", "x"), &reason)) << reason;
  EXPECT_TRUE(files_->SyncFolder(folder_, &reason)) << reason;
  EXPECT_FALSE(files_->SyncFile(folder_ / "absent.txt", &reason));
  EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace vekbatch
