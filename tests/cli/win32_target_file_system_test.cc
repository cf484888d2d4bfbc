// What the Windows form of the tool's file operations must survive: a run
// killed between moving the batch file it replaces aside and moving the
// finished batch into its name, where the name is empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "batch_target.h"
#include "target_file_system.h"

namespace vekbatch {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Stages a new batch for `batch` as a run does and dies between the moves.
void ReplaceAndDieBetweenTheMoves(const fs::path& batch) {
  std::unique_ptr<TargetFileSystem> files = MakePlatformTargetFileSystem();
  std::error_code error;
  std::unique_ptr<HeldFolder> staging =
      files->MakeStagingFolder(batch.parent_path() / ".vekbatch-9", "lock", &error);
  if (staging == nullptr || !staging->CreateFile("pay.txt", &error)) std::_Exit(1);
  std::ofstream(staging->path() / "pay.txt", std::ios::binary) << "the new batch\r\n";
  std::string reason;
  std::unique_ptr<HeldBatchFile> held = files->Hold(batch, &reason);
  if (held == nullptr) std::_Exit(1);
  SetBetweenMovesForTesting([] { std::_Exit(3); });
  ReplaceHeldFile(*held, staging->path() / "pay.txt", batch, &reason);
  std::_Exit(0);
}

TEST(Win32TargetFileSystemDeathTest, ARunKilledBetweenTheMovesLosesNoBatch) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  const fs::path folder = fs::temp_directory_path() / "vekbatch-killed-between-moves";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path batch = folder / "pay.txt";
  std::ofstream(batch, std::ios::binary) << "the clerk's batch\r\n";

  EXPECT_EXIT(ReplaceAndDieBetweenTheMoves(batch), ::testing::ExitedWithCode(3), "");
  EXPECT_FALSE(fs::exists(batch)) << "killed where the name is empty";

  // The next run writing in the folder puts the clerk's batch back.
  TargetRequest request;
  request.folder = folder.string();
  request.file_option = "other";
  request.file_name = "other.txt";
  request.payments_path = (folder / "payments.csv").string();
  std::ostringstream err;
  {
    BatchTarget target;
    ASSERT_TRUE(target.Prepare(request, err)) << err.str();
  }
  EXPECT_EQ("the clerk's batch\r\n", Read(batch));
  EXPECT_FALSE(fs::exists(folder / ".vekbatch-9"));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace vekbatch
