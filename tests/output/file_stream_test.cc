// The contract every file layer keeps, judged on the layer this build uses.
#include <gtest/gtest.h>

#include "output/clock.h"
#include "output/file_system.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::ReadFile;

class FileStreamTest : public ::testing::Test {
 protected:
  std::unique_ptr<FileStream> CreateWith(const std::string& bytes) {
    std::unique_ptr<FileStream> stream = file_system_->Create(path_);
    EXPECT_NE(nullptr, stream);
    if (stream && !bytes.empty()) {
      EXPECT_EQ(0, stream->Write(bytes));
    }
    return stream;
  }
  uint32_t Position(FileStream& stream) {
    uint32_t position = 0xDEADBEEF;
    EXPECT_EQ(0, stream.Tell(position));
    return position;
  }

  testing::ScratchFolder folder_;
  std::string path_ = folder_.File("stream.bin");
  std::unique_ptr<FileSystem> file_system_ = MakePlatformFileSystem();
};

TEST_F(FileStreamTest, WritesReadsAndSeeksFromEachOrigin) {
  std::unique_ptr<FileStream> stream = CreateWith("hello world");
  EXPECT_EQ(11u, stream->Size());
  EXPECT_EQ(0, stream->Seek(0, 6));
  EXPECT_EQ(0, stream->WriteLine("there"));
  EXPECT_EQ(13u, Position(*stream));
  EXPECT_EQ(0, stream->Seek(2, -7));
  EXPECT_EQ(6u, Position(*stream));
  EXPECT_EQ(0, stream->Seek(1, 0));
  EXPECT_EQ(0, stream->Write("!"));
  EXPECT_EQ(0, stream->Seek(7, 0)) << "an unknown origin counts as the start";
  char buffer[32] = {};
  uint32_t got = 0;
  EXPECT_EQ(0, stream->Read(sizeof buffer, buffer, got));
  EXPECT_EQ("hello there\r\n!", std::string(buffer, got));
  EXPECT_EQ(0, stream->Close());
  EXPECT_EQ("hello there\r\n!", ReadFile(path_));
}

TEST_F(FileStreamTest, FailuresReturn13AndChangeNothing) {
  std::unique_ptr<FileStream> stream = CreateWith("0123456789");
  EXPECT_EQ(13, stream->Write("")) << "a write of nothing fails";
  char byte = 0;
  uint32_t got = 1;
  EXPECT_EQ(13, stream->Read(1, &byte, got)) << "a read at the end of the file fails";
  EXPECT_EQ(0u, got);
  EXPECT_EQ(0, stream->Seek(0, 4));
  EXPECT_EQ(13, stream->Seek(0, -162)) << "before the start";
  EXPECT_EQ(4u, Position(*stream)) << "a failed seek keeps the position";
  EXPECT_EQ(13, stream->Seek(2, -5));
  EXPECT_EQ(4u, Position(*stream));
  EXPECT_EQ(0, stream->Close());
  EXPECT_EQ(13, stream->Write("x")) << "a closed stream writes nothing";
  EXPECT_EQ(13, stream->Close());
  EXPECT_EQ(0xFFFFFFFFu, stream->Size());
  EXPECT_EQ("0123456789", ReadFile(path_));
}

TEST_F(FileStreamTest, TruncateCutsTheFileBack) {
  std::unique_ptr<FileStream> stream = CreateWith("header\r\nhalf a rec");
  EXPECT_EQ(0, stream->Truncate(8));
  EXPECT_EQ(8u, stream->Size());
  EXPECT_EQ(8u, Position(*stream));
  EXPECT_EQ(0, stream->Write("whole\r\n"));
  EXPECT_EQ(0, stream->Close());
  EXPECT_EQ("header\r\nwhole\r\n", ReadFile(path_));
}

TEST_F(FileStreamTest, OpenKeepsTheBytesAndStartsAtTheBeginning) {
  CreateWith("existing")->Close();
  std::unique_ptr<FileStream> stream = file_system_->Open(path_);
  ASSERT_NE(nullptr, stream);
  EXPECT_EQ(0u, Position(*stream));
  EXPECT_EQ(8u, stream->Size());
  stream->Close();  // others may read an open file, but not write it
  std::unique_ptr<FileStream> created = file_system_->Create(path_);
  ASSERT_NE(nullptr, created) << "create truncates an existing file";
  EXPECT_EQ(0u, created->Size());
}

TEST_F(FileStreamTest, MissingFoldersAndFilesRecordTheSystemError) {
  EXPECT_EQ(0, file_system_->LastErrorCode());
  EXPECT_EQ(nullptr, file_system_->Create(folder_.File("no/such/folder/x.txt")));
  EXPECT_NE(0, file_system_->LastErrorCode());
  EXPECT_EQ(nullptr, file_system_->Open(folder_.File("absent.txt")));
  EXPECT_FALSE(file_system_->Remove(folder_.File("absent.txt")));
  CreateWith("x")->Close();
  EXPECT_TRUE(file_system_->Remove(path_));
  EXPECT_FALSE(testing::FileExists(path_));
}

TEST_F(FileStreamTest, BackslashesInPathsNameFolders) {
  std::string windows_style = folder_.Path();
  windows_style.back() = '\\';
  std::unique_ptr<FileStream> stream = file_system_->Create(windows_style + "pay.txt");
  ASSERT_NE(nullptr, stream);
  stream->Close();
  EXPECT_TRUE(testing::FileExists(folder_.File("pay.txt")));
}

TEST_F(FileStreamTest, StreamOutlivesItsFileSystem) {
  std::unique_ptr<FileStream> stream = CreateWith("x");
  file_system_.reset();
  EXPECT_EQ(0, stream->Write("y"));
  EXPECT_EQ(0, stream->Close());
  EXPECT_EQ(13, stream->Write("z")) << "fails, and records nowhere";
}

TEST_F(FileStreamTest, GetTimeGivesTheClockNotTheFileTime) {
  testing::FixedClock clock(2090, 6, 15, 23, 59, 58);
  std::unique_ptr<FileStream> stream = CreateWith("x");
  int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  ASSERT_EQ(0, stream->GetTime(&year, &month, &day, &hour, &minute, &second));
  EXPECT_EQ(2090, year);
  EXPECT_EQ(6, month);
  EXPECT_EQ(15, day);
  EXPECT_EQ(23, hour);
  EXPECT_EQ(59, minute);
  EXPECT_EQ(58, second);
  EXPECT_EQ(0, stream->GetTime(nullptr, nullptr, &day, nullptr, nullptr, nullptr));
  stream->Close();
  EXPECT_EQ(13, stream->GetTime(&year, nullptr, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace vekturo
