// The contract every file layer keeps, judged on the layer this build uses.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "output/file_system.h"
#include "support/test_support.h"
#include "support/web_assembly_limits.h"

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
  EXPECT_EQ(0, stream->Write("there\r\n"));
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

TEST_F(FileStreamTest, EveryOperationOnAClosedStreamFails) {
  // A closed stream hands no stale handle to the system (on Windows the
  // "invalid" handle value is also the current process, which some calls accept).
  std::unique_ptr<FileStream> stream = CreateWith("0123456789");
  ASSERT_EQ(0, stream->Close());
  char byte = 0;
  uint32_t got = 0;
  uint32_t position = 0;
  EXPECT_EQ(13, stream->Read(1, &byte, got));
  EXPECT_NE(0, file_system_->LastErrorCode()) << "a failure records the system's code";
  EXPECT_EQ(13, stream->Seek(0, 0));
  EXPECT_EQ(13, stream->Tell(position));
  EXPECT_EQ(13, stream->Truncate(0));
  EXPECT_EQ("0123456789", ReadFile(path_));
}

TEST_F(FileStreamTest, SizeAndPositionFollowEveryChange) {
  // A layer may keep both itself instead of asking the system each time; they
  // must still match the file after every operation that moves them.
  std::unique_ptr<FileStream> stream = CreateWith("0123456789");
  auto expect_at = [&](uint32_t size, uint32_t position, const char* after) {
    EXPECT_EQ(size, stream->Size()) << after;
    EXPECT_EQ(size, ReadFile(path_).size()) << after << ": the file itself";
    EXPECT_EQ(position, Position(*stream)) << after;
  };
  expect_at(10, 10, "a write");
  ASSERT_EQ(0, stream->Seek(0, 4));
  ASSERT_EQ(0, stream->Write("ab"));
  expect_at(10, 6, "a write inside the file");
  char buffer[3] = {};
  uint32_t got = 0;
  ASSERT_EQ(0, stream->Read(3, buffer, got));
  EXPECT_EQ("678", std::string(buffer, got));
  expect_at(10, 9, "a read");
  ASSERT_EQ(0, stream->Seek(2, 6));
  ASSERT_EQ(0, stream->Write("Z"));
  expect_at(16, 16, "a write past the end");
  ASSERT_EQ(0, stream->Seek(1, -3));
  expect_at(16, 13, "a seek from the end");
  ASSERT_EQ(0, stream->Truncate(12));
  expect_at(12, 12, "a cut");
  EXPECT_EQ(13, stream->Read(1, buffer, got)) << "nothing to read after the cut";
  ASSERT_EQ(0, stream->Seek(1, 0));
  ASSERT_EQ(0, stream->Write("\r\n"));
  expect_at(14, 14, "an append after the cut");
  EXPECT_EQ("0123ab6789", ReadFile(path_).substr(0, 10));
  EXPECT_EQ("\r\n", ReadFile(path_).substr(12));
}

TEST_F(FileStreamTest, FileBeyond32BitsHasNoSizeOrPosition) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoLargeFiles);
  // Cut to 32 bits, the size of a 4 GiB file would read 0 and its end would
  // read as its start: the file would pass for an empty one, and a record
  // taken back there would cut the file short.
  std::unique_ptr<FileStream> stream = CreateWith("");
  ASSERT_EQ(0, stream->Seek(0, INT32_MAX));
  ASSERT_EQ(0, stream->Seek(2, INT32_MAX));
  ASSERT_EQ(0xFFFFFFFEu, Position(*stream));
  ASSERT_EQ(0, stream->Write("\r\n"));  // the file's last bytes end at 4 GiB
  EXPECT_EQ(0xFFFFFFFFu, stream->Size());
  uint32_t position = 0;
  EXPECT_EQ(13, stream->Tell(position));
  ASSERT_EQ(0, stream->Close());
  std::unique_ptr<FileStream> opened = file_system_->Open(path_);
  ASSERT_NE(nullptr, opened);
  EXPECT_EQ(0xFFFFFFFFu, opened->Size()) << "an existing file of 4 GiB";
}

TEST_F(FileStreamTest, OthersMayReadTheFileWhileItIsOpen) {
  std::unique_ptr<FileStream> stream = CreateWith("header\r\n");
  EXPECT_EQ("header\r\n", ReadFile(path_));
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

TEST_F(FileStreamTest, SyncKeepsTheBytesAndFailsOnAClosedStream) {
  // Whether the bytes reach the platter cannot be seen from here; what can is
  // that a sync changes nothing, can be repeated, and reports a closed stream.
  std::unique_ptr<FileStream> stream = CreateWith("header\r\n");
  EXPECT_EQ(0, stream->Sync());
  EXPECT_EQ(0, stream->Write("detail\r\n"));
  EXPECT_EQ(0, stream->Sync());
  EXPECT_EQ(16u, Position(*stream)) << "a sync keeps the position";
  EXPECT_EQ("header\r\ndetail\r\n", ReadFile(path_));
  ASSERT_EQ(0, stream->Close());
  EXPECT_EQ(13, stream->Sync());
  EXPECT_TRUE(file_system_->SyncFolder(path_)) << "the folder of an existing file";
#ifndef _WIN32
  // Windows has no folder to sync, so nothing to refuse there.
  EXPECT_FALSE(file_system_->SyncFolder(folder_.File("no/such/folder/x.txt")));
  EXPECT_NE(0, file_system_->LastErrorCode());
#endif
}

TEST_F(FileStreamTest, OneWriterAtATime) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileLocks);
  // A second writer, by Open or by Create, is refused at once while the first
  // holds the file, and the file keeps its bytes; readers still read it. Once
  // the first is closed the file can be opened again.
  std::unique_ptr<FileStream> first = CreateWith("finished batch\r\n");
  std::unique_ptr<FileSystem> other = MakePlatformFileSystem();
  EXPECT_EQ(nullptr, other->Open(path_));
  EXPECT_NE(0, other->LastErrorCode());
  EXPECT_NE(kFileNotFoundError, other->LastErrorCode()) << "the file is there";
  EXPECT_EQ(nullptr, other->Create(path_)) << "nor may a second writer empty it";
  EXPECT_EQ(nullptr, file_system_->Open(path_)) << "the same file system is no exception";
  EXPECT_EQ("finished batch\r\n", ReadFile(path_));
  EXPECT_EQ(0, first->Write("more\r\n")) << "the first writer keeps writing";
  ASSERT_EQ(0, first->Close());
  std::unique_ptr<FileStream> second = other->Open(path_);
  ASSERT_NE(nullptr, second) << "a closed stream lets the next writer in";
  EXPECT_EQ(22u, second->Size()) << "the first writer's bytes";
  EXPECT_EQ(nullptr, file_system_->Create(path_));
  second.reset();
  EXPECT_NE(nullptr, file_system_->Create(path_)) << "a released stream lets go of the file";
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

TEST_F(FileStreamTest, PathTooLongForTheSystemIsRefusedNotCut) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoPathLimit);
  // Cut to its length modulo 65536, this path would name the short file
  // "aaaaaaaa" beside it, which must keep its bytes.
  const std::string existing = folder_.File("aaaaaaaa");
  testing::WriteFile(existing, "keep");
  const std::string too_long = folder_.File(std::string(65536 + 8, 'a'));
  EXPECT_EQ(nullptr, file_system_->Create(too_long));
  EXPECT_NE(0, file_system_->LastErrorCode());
  EXPECT_EQ(nullptr, file_system_->Open(too_long));
  EXPECT_EQ(nullptr, file_system_->OpenToRead(too_long, true));
  EXPECT_FALSE(file_system_->Remove(too_long));
  EXPECT_EQ("keep", ReadFile(existing));
}

TEST_F(FileStreamTest, BackslashesInPathsNameFolders) {
  std::string windows_style = folder_.Path();
  windows_style.back() = '\\';
  std::unique_ptr<FileStream> stream = file_system_->Create(windows_style + "pay.txt");
  ASSERT_NE(nullptr, stream);
  stream->Close();
  EXPECT_TRUE(testing::FileExists(folder_.File("pay.txt")));
}

TEST_F(FileStreamTest, OpenToReadReadsAFileAWriterHolds) {
  // The reader sees the bytes of a batch being written, and the writer keeps
  // writing: VekReadFile may check a file another process is writing.
  std::unique_ptr<FileStream> writer = CreateWith("header\r\n");
  std::unique_ptr<FileStream> reader = file_system_->OpenToRead(path_, true);
  ASSERT_NE(nullptr, reader);
  EXPECT_EQ(8u, reader->Size());
  EXPECT_EQ(0u, Position(*reader));
  EXPECT_EQ(0, writer->Write("detail\r\n"));
  ASSERT_EQ(0, writer->Close());
  char buffer[32] = {};
  uint32_t got = 0;
  EXPECT_EQ(0, reader->Seek(0, 8));
  EXPECT_EQ(0, reader->Read(sizeof buffer, buffer, got));
  EXPECT_EQ("detail\r\n", std::string(buffer, got));
  EXPECT_EQ(13, reader->Truncate(0));
  EXPECT_EQ("header\r\ndetail\r\n", ReadFile(path_));
}

TEST_F(FileStreamTest, OpenToReadOpensAFileThatMayNotBeWritten) {
  CreateWith("read only")->Close();
  namespace fs = std::filesystem;
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::unique_ptr<FileStream> reader = file_system_->OpenToRead(path_, true);
  EXPECT_NE(nullptr, reader);
  EXPECT_EQ(9u, reader ? reader->Size() : 0u);
  reader.reset();
  fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(FileStreamTest, OpenToReadRefusesAFolderAndADevice) {
  EXPECT_EQ(nullptr, file_system_->OpenToRead(folder_.Path(), true)) << "a folder";
  EXPECT_NE(0, file_system_->LastErrorCode());
#ifndef _WIN32
  const char* device = "/dev/null";
#else
  const char* device = "NUL";
#endif
  EXPECT_EQ(nullptr, file_system_->OpenToRead(device, true));
  EXPECT_NE(0, file_system_->LastErrorCode());
  std::string windows_style = folder_.Path();
  windows_style.back() = '\\';
  CreateWith("x")->Close();
  EXPECT_NE(nullptr, file_system_->OpenToRead(windows_style + "stream.bin", true))
      << "backslashes name folders for reading too";
}

TEST_F(FileStreamTest, StreamOutlivesItsFileSystem) {
  std::unique_ptr<FileStream> stream = CreateWith("x");
  file_system_.reset();
  EXPECT_EQ(0, stream->Write("y"));
  EXPECT_EQ(0, stream->Close());
  EXPECT_EQ(13, stream->Write("z")) << "fails, and records nowhere";
}

TEST_F(FileStreamTest, CreateNewTakesOnlyAFreeNameAndKeepsTheFileToItself) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileLocks);
  // A name that is taken, by a file or by a link that points nowhere, is never
  // created through: the link's target would get the bytes.
  testing::WriteFile(path_, "someone's file");
  EXPECT_EQ(nullptr, file_system_->CreateNew(path_));
  EXPECT_NE(0, file_system_->LastErrorCode());
  EXPECT_EQ("someone's file", ReadFile(path_));
  const std::string fresh = folder_.File("fresh.bin");
  std::unique_ptr<FileStream> stream = file_system_->CreateNew(fresh);
  ASSERT_NE(nullptr, stream);
  EXPECT_EQ(0, stream->Write("journal"));
  // While it is open no one else writes it, nor opens it to read on Windows.
  std::unique_ptr<FileSystem> other = MakePlatformFileSystem();
  EXPECT_EQ(nullptr, other->Open(fresh));
  EXPECT_EQ(nullptr, other->Create(fresh));
  EXPECT_EQ(nullptr, other->CreateNew(fresh));
  FileFacts facts;
  ASSERT_EQ(0, stream->Facts(facts));
  EXPECT_EQ(FileFacts::Kind::kRegular, facts.kind);
  EXPECT_FALSE(facts.others_may_write);
  ASSERT_EQ(0, stream->Close());
  EXPECT_EQ("journal", ReadFile(fresh));
}

TEST_F(FileStreamTest, OpenToReadReadsWithoutHoldingAndFactsNameTheFile) {
  CreateWith("batch bytes")->Close();
  std::unique_ptr<FileStream> reader = file_system_->OpenToRead(path_, false);
  ASSERT_NE(nullptr, reader);
  EXPECT_EQ(11u, reader->Size());
  char buffer[16];
  uint32_t got = 0;
  EXPECT_EQ(0, reader->Read(sizeof buffer, buffer, got));
  EXPECT_EQ("batch bytes", std::string(buffer, got));
  EXPECT_EQ(13, reader->Write("x")) << "opened to read only";
  FileFacts read_facts, at_path;
  ASSERT_EQ(0, reader->Facts(read_facts));
  ASSERT_TRUE(file_system_->Describe(path_, at_path));
  EXPECT_EQ(FileFacts::Kind::kRegular, at_path.kind);
  EXPECT_EQ(read_facts.index, at_path.index);
  EXPECT_EQ(read_facts.device, at_path.device);
  std::unique_ptr<FileStream> writer = file_system_->Open(path_);
  ASSERT_NE(nullptr, writer) << "a reader is no writer";
  FileFacts writer_facts;
  ASSERT_EQ(0, writer->Facts(writer_facts));
  EXPECT_EQ(read_facts.index, writer_facts.index);
  // Another file has another index.
  testing::WriteFile(folder_.File("other.bin"), "x");
  FileFacts other;
  ASSERT_TRUE(file_system_->Describe(folder_.File("other.bin"), other));
  EXPECT_NE(read_facts.index, other.index);
  EXPECT_FALSE(file_system_->Describe(folder_.File("absent.bin"), other));
  EXPECT_EQ(kFileNotFoundError, file_system_->LastErrorCode());
  EXPECT_EQ(nullptr, file_system_->OpenToRead(folder_.File("absent.bin"), true));
}

TEST_F(FileStreamTest, TheFileHeldIsTheFileAtThePath) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileIdentity);
  // Another file renamed into place between the open and the hold: the layer
  // holds the file now at the path, or, when the path keeps changing, fails.
  // Windows refuses to rename over a file held open without delete sharing;
  // then the file opened first stays at the path.
  testing::WriteFile(path_, "old");
  int renames = 0;
  std::error_code error;
  SetBetweenOpenAndHoldForTesting([&](const std::string& path) {
    if (renames++ > 0) return;
    testing::WriteFile(folder_.File("new.bin"), "new");
    std::filesystem::rename(folder_.File("new.bin"), path, error);
  });
  std::unique_ptr<FileStream> stream = file_system_->Open(path_);
  SetBetweenOpenAndHoldForTesting(nullptr);
  ASSERT_NE(nullptr, stream);
  EXPECT_EQ(0, stream->Write("N"));
  ASSERT_EQ(0, stream->Close());
  EXPECT_EQ(error ? "Nld" : "New", ReadFile(path_)) << "the write went to the file at the path";

  int opens = 0;
  SetBetweenOpenAndHoldForTesting([&](const std::string& path) {
    ++opens;
    testing::WriteFile(folder_.File("new.bin"), "again");
    std::filesystem::rename(folder_.File("new.bin"), path, error);
  });
  std::unique_ptr<FileStream> never = file_system_->Create(path_);
  SetBetweenOpenAndHoldForTesting(nullptr);
  if (!error) {
    EXPECT_EQ(nullptr, never) << "a path that keeps changing is given up";
    EXPECT_NE(0, file_system_->LastErrorCode());
    EXPECT_GT(opens, 1);
    EXPECT_LT(opens, 20) << "a bounded number of tries";
    EXPECT_EQ("again", ReadFile(path_)) << "no file it did not hold was emptied";
  }
}

#ifndef _WIN32
TEST_F(FileStreamTest, LinksFifosAndModesOnPosix) {
  // A dangling link at a new file's name: nothing is created where it points.
  const std::string target = folder_.File("target.bin");
  ASSERT_EQ(0, ::symlink(target.c_str(), path_.c_str()));
  EXPECT_EQ(nullptr, file_system_->CreateNew(path_));
  EXPECT_FALSE(testing::FileExists(target));
  FileFacts facts;
  ASSERT_TRUE(file_system_->Describe(path_, facts));
  EXPECT_EQ(FileFacts::Kind::kLink, facts.kind);
  // A link to a file is refused when it is not to be followed.
  testing::WriteFile(target, "secret");
  EXPECT_EQ(nullptr, file_system_->OpenToRead(path_, false));
  EXPECT_NE(nullptr, file_system_->OpenToRead(path_, true));
  // A FIFO is refused at once by every open, which must not block (where
  // the file system has FIFOs that do not block).
  const std::string fifo = folder_.File("fifo");
  if (!::testing::kInWebAssembly) {
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    EXPECT_EQ(nullptr, file_system_->Open(fifo));
    EXPECT_EQ(nullptr, file_system_->Create(fifo));
    EXPECT_EQ(nullptr, file_system_->OpenToRead(fifo, true));
    EXPECT_EQ(nullptr, file_system_->CreateNew(fifo));
    ASSERT_TRUE(file_system_->Describe(fifo, facts));
    EXPECT_EQ(FileFacts::Kind::kOther, facts.kind);
  }
  // A new file is 0600 whatever the umask.
  const mode_t umask_before = ::umask(0);
  std::unique_ptr<FileStream> fresh = file_system_->CreateNew(folder_.File("fresh"));
  ::umask(umask_before);
  ASSERT_NE(nullptr, fresh);
  struct stat status;
  ASSERT_EQ(0, ::stat(folder_.File("fresh").c_str(), &status));
  EXPECT_EQ(0600u, status.st_mode & 07777);
  ASSERT_EQ(0, fresh->Facts(facts));
  EXPECT_EQ(::geteuid(), facts.owner);
  EXPECT_EQ(::geteuid(), file_system_->RunningUser());
  ASSERT_EQ(0, ::chmod(folder_.File("fresh").c_str(), 0620));
  ASSERT_EQ(0, fresh->Facts(facts));
  EXPECT_TRUE(facts.others_may_write) << "the group may write it";
}
#endif

}  // namespace
}  // namespace vekturo
