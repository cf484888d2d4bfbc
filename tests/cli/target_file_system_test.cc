// vekbatch's hold on a batch file is the library's own lock: while either
// holds the file, the other is refused, and the file keeps its bytes.
#include "target_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
    return WriteAt(folder_ / name, bytes);
  }
  static fs::path WriteAt(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      names.push_back(TextOfPath(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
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

// On Windows too, where the file held may be moved away but not replaced.
TEST_F(TargetFileSystemTest, FileMovedAwayIsNoLongerTheOneHeld) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileIdentity);
  const fs::path batch = Write("batch.txt", "old\r\n");
  std::string reason;
  std::unique_ptr<HeldBatchFile> held = files_->Hold(batch, &reason);
  ASSERT_NE(nullptr, held) << reason;
  fs::rename(batch, folder_ / "moved.txt");
  Write("batch.txt", "theirs\r\n");
  EXPECT_FALSE(held->StillAt(batch));
  EXPECT_FALSE(ReplaceHeldFile(*held, Write("staged.txt", "mine\r\n"), batch, &reason));
  EXPECT_NE(std::string::npos, reason.find("another run")) << reason;
  EXPECT_EQ("theirs\r\n", Read(batch)) << "their batch stays";
  EXPECT_EQ("old\r\n", Read(folder_ / "moved.txt"));
  EXPECT_EQ("mine\r\n", Read(folder_ / "staged.txt"));
}

// A move into place that fails leaves the file as it was, held or not.
TEST_F(TargetFileSystemTest, AFailedMoveLeavesTheFileHeldAsItWas) {
  const fs::path batch = Write("batch.txt", "old\r\n");
  std::string reason;
  std::unique_ptr<HeldBatchFile> held = files_->Hold(batch, &reason);
  ASSERT_NE(nullptr, held) << reason;
  EXPECT_FALSE(ReplaceHeldFile(*held, folder_ / "never-staged.txt", batch, &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ("old\r\n", Read(batch));
  held.reset();
  EXPECT_EQ((std::vector<std::string>{"batch.txt"}), Names(folder_)) << "nothing left beside it";
}

// The run's staging folder: no second run takes its lock or its name, its
// staged file is created once and never through what is at its name, and
// the folder goes with all it holds, the file it replaced too.
TEST_F(TargetFileSystemTest, AStagingFolderIsHeldAndGoesWithAllItHolds) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileLocks);
  const fs::path batch = Write("batch.txt", "old\r\n");
  const fs::path name = folder_ / ".vekbatch-1";
  std::error_code error;
  std::unique_ptr<HeldFolder> staging = files_->MakeStagingFolder(name, "lock", &error);
  ASSERT_NE(nullptr, staging) << error.message();
  EXPECT_TRUE(files_->IsOwnPrivateFolder(name));
  EXPECT_FALSE(files_->LockAbandoned(name / "lock")) << "the run holds it";
  EXPECT_EQ(nullptr, files_->MakeStagingFolder(name, "lock", &error));
  EXPECT_EQ(std::make_error_code(std::errc::file_exists), error);

  ASSERT_TRUE(staging->CreateFile("batch.txt", nullptr, &error)) << error.message();
  EXPECT_FALSE(staging->CreateFile("batch.txt", nullptr, &error)) << "created exclusively";
  const fs::path staged = staging->path() / "batch.txt";
  WriteAt(staged, "new\r\n");
  std::string reason;
  std::unique_ptr<HeldBatchFile> held = files_->Hold(batch, &reason);
  ASSERT_NE(nullptr, held) << reason;
  ASSERT_TRUE(ReplaceHeldFile(*held, staged, batch, &reason)) << reason;
  EXPECT_EQ("new\r\n", Read(batch));
  held.reset();
  staging.reset();
  EXPECT_EQ((std::vector<std::string>{"batch.txt"}), Names(folder_));
}

// A leftover staging folder goes with its files; a folder inside one is no
// staging folder's and stops the removal rather than being emptied, and a
// folder already gone is removed.
TEST_F(TargetFileSystemTest, AStagingFolderGoesWithItsFilesOnly) {
  const fs::path leftover = folder_ / ".vekbatch-2";
  fs::create_directories(leftover / "planted");
  Write(".vekbatch-2/lock", "");
  Write(".vekbatch-2/batch.txt", "staged\r\n");
  Write(".vekbatch-2/planted/keep.txt", "not ours");
  EXPECT_FALSE(RemoveStagingFolder(leftover));
  EXPECT_EQ((std::vector<std::string>{"planted"}), Names(leftover));
  EXPECT_EQ("not ours", Read(leftover / "planted" / "keep.txt"));

  fs::remove_all(leftover / "planted");
  Write(".vekbatch-2/lock", "");
  EXPECT_TRUE(RemoveStagingFolder(leftover));
  EXPECT_TRUE(Names(folder_).empty());
  EXPECT_TRUE(RemoveStagingFolder(leftover));
}

// A lock file whose run ended, as one killed leaves it, is abandoned.
TEST_F(TargetFileSystemTest, ALockNoRunHoldsIsAbandoned) {
  Write("lock", "");
  EXPECT_TRUE(files_->LockAbandoned(folder_ / "lock"));
  EXPECT_FALSE(files_->LockAbandoned(folder_ / "absent"));
}

// A file name in the library's 8-bit texts (here "caf\xE9", the code page
// 1252 that Wine and most Western Windows use) names one file for the tool and
// for every caller that opens files with such texts, as the C runtime and the
// library do; and back from the path it is the same text.
TEST_F(TargetFileSystemTest, ANameInTheLibrarysTextsNamesTheSameFile) {
  const std::string name = "caf\xE9 1.txt";
  const fs::path path = folder_ / PathOfText(name);
  WriteAt(path, "batch\r\n");
  const std::string text = TextOfPath(folder_) + "/" + name;
  std::FILE* file = std::fopen(text.c_str(), "rb");
  ASSERT_NE(nullptr, file) << "the C runtime opens the file the tool made";
  std::fclose(file);
  EXPECT_EQ(name, TextOfPath(path.filename()));
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kUtf8NamesOnly);
  EXPECT_EQ((std::vector<std::string>{name}), Names(folder_));
}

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
