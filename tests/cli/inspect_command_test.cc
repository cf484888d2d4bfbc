#include "inspect_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vekbatch {
namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file another program writes while inspect reads it: its payments would
// read as empty fields. Inspect says the file changed and exits 1, whatever
// the change: longer, or one byte of a payment.
TEST(InspectCommandTest, AFileChangedWhileItIsReadIsAnError) {
  const std::string golden = ReadBytes(std::string(VEK_GOLDEN_DIR) + "/bank06/small_batch.blk");
  ASSERT_FALSE(golden.empty());
  std::string one_byte = golden;
  one_byte[one_byte.find("Zero Test")] = 'H';
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "vekbatch_inspect_changed.blk";
  for (const std::string& changed : {golden + golden, one_byte}) {
    WriteBytes(path.string(), golden);
    InspectOptions options;
    options.files = {path.string()};
    std::ostringstream out, err;
    EXPECT_EQ(0, RunInspect(options, out, err)) << "unchanged, the file reads whole";
    SetAfterReadForTesting([&](const std::string& read) { WriteBytes(read, changed); });
    for (bool csv : {false, true}) {
      WriteBytes(path.string(), golden);
      options.csv = csv;
      out.str("");
      err.str("");
      EXPECT_EQ(1, RunInspect(options, out, err));
      EXPECT_EQ(path.string() + ": the file changed while it was read\n", err.str());
      EXPECT_EQ(csv ? "account,amount,name,particulars,code,reference\n" : "", out.str())
          << "no payment is shown";
    }
    SetAfterReadForTesting(nullptr);
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vekbatch
