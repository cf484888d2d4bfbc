// VekReadFile names its file as the writer does and reaches it through the
// file layer: the path properties 2 and 1 give reads back on every platform,
// a file that may not be written or that a writer holds still reads, and
// anything but a regular file is refused at once, never waited on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/test_support.h"
#include "support/web_assembly_limits.h"
#include "vekturo.h"

namespace vekturo {
namespace {

constexpr const char* kNotRegular = "the file is not a regular file";

class ReadPathTest : public testing::BatchTest {
 protected:
  // A finished bank 12 batch of one payment, named by folder `folder` and
  // file name "wages"; its path as properties 2 and 1 give it.
  std::string WriteBatch(const std::string& folder) {
    Set(VEK_PROP_OUTPUT_FOLDER, folder);
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, "12-3140-0123452-00");
    Set(VEK_PROP_FILE_NAME, "wages");
    EXPECT_EQ(VEK_OK, VekAddHeader());
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "01-0902-0068389-00");
    Set(VEK_PROP_AMOUNT, "12.34");
    EXPECT_EQ(VEK_OK, VekAddDetail());
    EXPECT_EQ(VEK_OK, VekAddTrailer());
    return Get(VEK_PROP_OUTPUT_FOLDER) + Get(VEK_PROP_FILE_NAME);
  }
};

TEST_F(ReadPathTest, ThePathOfTheFolderAndNamePropertiesReads) {
  // Property 2 ends with a backslash, the form the library stores: on POSIX
  // the reader must take it as the writer does, as "/".
  std::filesystem::create_directory(folder_.File("out"));
  const std::string path = WriteBatch(folder_.File("out"));
  ASSERT_NE(std::string::npos, path.find("out\\wages.csv")) << path;
  ASSERT_EQ(VEK_OK, VekReadFile(path.c_str())) << VekGetReadProperty(0, VEK_PROP_PROBLEM);
  EXPECT_EQ(1, VekGetReadCount());
  EXPECT_STREQ("12.34", VekGetReadProperty(1, VEK_PROP_AMOUNT));
}

TEST_F(ReadPathTest, AFileThatMayNotBeWrittenReads) {
  WriteBatch(folder_.Path());
  const std::string path = OutputPath();
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  EXPECT_EQ(VEK_OK, VekReadFile(path.c_str())) << VekGetReadProperty(0, VEK_PROP_PROBLEM);
  std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

TEST_F(ReadPathTest, AFileAWriterHoldsReadsAndTheWriterKeepsIt) {
  // The reader takes no writer's lock: the batch being written is read as it
  // stands (unfinished), and the writer goes on to finish it.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "01-0902-0068389-00");
  Set(VEK_PROP_FILE_NAME, "held");
  ASSERT_EQ(VEK_OK, VekAddHeader());
  EXPECT_EQ(VEK_WRITE_FAILED, VekReadFile(OutputPath().c_str()));
  EXPECT_STREQ("line 2: the trailer is missing: the file is unfinished",
               VekGetReadProperty(0, VEK_PROP_PROBLEM));
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
  Set(VEK_PROP_AMOUNT, "1.00");
  EXPECT_EQ(VEK_OK, VekAddDetail());
  EXPECT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ(VEK_OK, VekReadFile(OutputPath().c_str()));
}

TEST_F(ReadPathTest, AFolderIsRefusedAsNoRegularFile) {
  EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekReadFile(folder_.Path().c_str()));
  EXPECT_STREQ(kNotRegular, VekGetReadProperty(0, VEK_PROP_PROBLEM));
}

#ifndef _WIN32
TEST_F(ReadPathTest, AFifoIsRefusedAtOnceWithoutWaitingForItsWriter) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFifos);
  // Opened for reading in the ordinary way, a FIFO with no writer would keep
  // VekReadFile waiting for ever.
  const std::string fifo = folder_.File("pay.csv");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  std::future<int16_t> read =
      std::async(std::launch::async, [&fifo] { return VekReadFile(fifo.c_str()); });
  ASSERT_EQ(std::future_status::ready, read.wait_for(std::chrono::seconds(10)))
      << "VekReadFile waits on the FIFO";
  EXPECT_EQ(VEK_CANNOT_CREATE_FILE, read.get());
  EXPECT_STREQ(kNotRegular, VekGetReadProperty(0, VEK_PROP_PROBLEM));
}
#else
TEST_F(ReadPathTest, ADeviceIsRefusedAsNoRegularFile) {
  EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekReadFile("NUL"));
  EXPECT_STREQ(kNotRegular, VekGetReadProperty(0, VEK_PROP_PROBLEM));
}
#endif

}  // namespace
}  // namespace vekturo
