// Where vekbatch write stages a batch, as another local user with write
// access to the batch's folder meets it: a folder no one else may enter, a
// staged file readable by its owner only until it takes the target's place,
// and a folder that stays the one made even when its name is taken over.
#ifndef _WIN32

#include "batch_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/web_assembly_limits.h"

namespace vekbatch {
namespace {

namespace fs = std::filesystem;

class BatchTargetTest : public ::testing::Test {
 protected:
  BatchTargetTest() {
    folder_ = fs::temp_directory_path() /
              ("vekbatch-target-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    umask_ = ::umask(022);
  }
  ~BatchTargetTest() override {
    ::umask(umask_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  TargetRequest Request(bool replace) const {
    TargetRequest request;
    request.folder = folder_.string();
    request.file_option = "pay";
    request.file_name = "pay.txt";
    request.payments_path = (folder_ / "payments.csv").string();
    request.replace = replace;
    return request;
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static mode_t Mode(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(0, ::lstat(path.c_str(), &status)) << path;
    return status.st_mode & 07777;
  }
  // The staging folder by its name beside the batch.
  fs::path StagingFolderByName() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().rfind(".vekbatch-", 0) == 0) return entry.path();
    ADD_FAILURE() << "no staging folder beside the batch";
    return folder_;
  }

  fs::path folder_;
  mode_t umask_ = 022;
};

TEST_F(BatchTargetTest, TheStagingFolderAndFileAreTheOwnersOnlyWhateverTheUmask) {
  // A group folder as payroll teams share it: setgid, with umask 002; and
  // the umask that opens everything to everyone.
  ASSERT_EQ(0, ::chmod(folder_.c_str(), 02775));
  for (const mode_t mask : {mode_t{002}, mode_t{0}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    ::umask(mask);
    BatchTarget target;
    std::ostringstream err;
    ASSERT_TRUE(target.Prepare(Request(true), err)) << err.str();
    const fs::path staging = StagingFolderByName();
    struct stat folder {};
    ASSERT_EQ(0, ::lstat(staging.c_str(), &folder));
    EXPECT_TRUE(S_ISDIR(folder.st_mode)) << "a folder, no link";
    EXPECT_EQ(::geteuid(), folder.st_uid);
    EXPECT_EQ(0700u, folder.st_mode & 0777) << "no one else may enter it or plant a link in it";
    EXPECT_EQ(0600u, Mode(fs::path(target.staging_folder()) / "pay.txt") & 0777)
        << "the staged batch is made before the library writes it, readable by its owner only";
  }
}

TEST_F(BatchTargetTest, TheBatchGetsItsModeOnlyAsItIsMovedIntoPlace) {
  // A replaced batch keeps its own mode; a new one gets the umask's.
  Write(folder_ / "pay.txt", "old batch\r\n");
  ASSERT_EQ(0, ::chmod((folder_ / "pay.txt").c_str(), 0640));
  ::umask(002);
  {
    BatchTarget target;
    std::ostringstream err;
    ASSERT_TRUE(target.Prepare(Request(true), err)) << err.str();
    const fs::path staged = fs::path(target.staging_folder()) / "pay.txt";
    Write(staged, "new batch\r\n");
    EXPECT_EQ(0600u, Mode(staged)) << "while staged";
    ASSERT_TRUE(target.Commit(err)) << err.str();
  }
  EXPECT_EQ("new batch\r\n", Read(folder_ / "pay.txt"));
  EXPECT_EQ(0640u, Mode(folder_ / "pay.txt"));

  fs::remove(folder_ / "pay.txt");
  ::umask(027);
  BatchTarget target;
  std::ostringstream err;
  ASSERT_TRUE(target.Prepare(Request(false), err)) << err.str();
  Write(fs::path(target.staging_folder()) / "pay.txt", "new batch\r\n");
  ASSERT_TRUE(target.Commit(err)) << err.str();
  EXPECT_EQ(0640u, Mode(folder_ / "pay.txt")) << "0666 less the umask 027";
}

TEST_F(BatchTargetTest, AStagingFolderNameTakenOverLeadsToNoPlantedLink) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileIdentity);
  // Another user with write access to the folder renames the staging folder
  // away and makes one of his own of that name, with a link at the staged
  // file's name to a file of the user running the tool.
  const fs::path secret = folder_ / "secret";
  Write(secret, "root only\n");
  auto target = std::make_unique<BatchTarget>();
  std::ostringstream err;
  ASSERT_TRUE(target->Prepare(Request(false), err)) << err.str();
  const fs::path staging = StagingFolderByName();
  ASSERT_EQ(0, ::rename(staging.c_str(), (folder_ / "moved").c_str()));
  ASSERT_EQ(0, ::mkdir(staging.c_str(), 0777));
  ASSERT_EQ(0, ::symlink(secret.c_str(), (staging / "pay.txt").c_str()));

  // The library writes the batch where the tool tells it to.
  Write(fs::path(target->staging_folder()) / "pay.txt", "the batch\r\n");
  ASSERT_TRUE(target->Commit(err)) << err.str();
  EXPECT_EQ("root only\n", Read(secret)) << "written through the planted link";
  EXPECT_EQ("the batch\r\n", Read(folder_ / "pay.txt"));
  target.reset();  // the run ends, and its staging folder goes
  EXPECT_TRUE(fs::is_symlink(staging / "pay.txt")) << "the other user's folder is not emptied";
  EXPECT_FALSE(fs::exists(folder_ / "moved")) << "the run's own folder, renamed, stays behind";
}

}  // namespace
}  // namespace vekbatch

#endif  // _WIN32
