#include "spill_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vekbatch {
namespace {

// Bytes that differ from their neighbours', so that a piece read back in the
// wrong place or twice shows.
std::string Bytes(size_t from, size_t count) {
  std::string bytes(count, '\0');
  for (size_t n = 0; n < count; ++n) bytes[n] = static_cast<char>((from + n) * 31 % 251);
  return bytes;
}

// What is appended comes back whole and in order, however it is cut: all
// in memory, past memory in the file (pieces smaller and larger than memory,
// reads that end just where the file does), and again after a second rewind.
TEST(SpillStoreTest, GivesBackWhatWasAppendedAcrossMemoryAndFile) {
  struct Case {
    size_t memory;
    size_t total;
    size_t most_piece;
    size_t read_piece;
  };
  for (const Case& c :
       {Case{64, 0, 10, 7}, Case{64, 63, 10, 7}, Case{64, 64, 64, 64}, Case{16, 5000, 40, 1},
        Case{16, 5000, 40, 16}, Case{1000, 100000, 3000, 999}, Case{4096, 300000, 700, 4096}}) {
    SCOPED_TRACE(testing::Message()
                 << c.memory << " " << c.total << " " << c.most_piece << " " << c.read_piece);
    SpillStore store(c.memory);
    const std::string expected = Bytes(0, c.total);
    std::string problem;
    for (size_t at = 0, piece = 1; at < c.total; at += piece, piece = piece % c.most_piece + 1) {
      piece = std::min(piece, c.total - at);
      ASSERT_TRUE(store.Append(expected.data() + at, piece, &problem)) << problem;
    }
    for (int reading = 0; reading < 2; ++reading) {
      ASSERT_TRUE(store.Rewind(&problem)) << problem;
      std::string read;
      std::string piece(c.read_piece, '\0');
      for (size_t got = piece.size(); got == piece.size();) {
        ASSERT_TRUE(store.Read(&piece[0], piece.size(), &got, &problem)) << problem;
        read.append(piece, 0, got);
      }
      EXPECT_EQ(expected.size(), read.size());
      EXPECT_TRUE(expected == read);
    }
  }
}

std::FILE* NoFile() {
  errno = EACCES;
  return nullptr;
}

#ifdef __linux__
std::FILE* FullDisk() { return std::fopen("/dev/full", "w+b"); }
#endif

// A file that cannot be made or written is named with its reason at the
// append that needed it, and at every append after it; what fits in memory
// before it is kept without a file.
TEST(SpillStoreTest, NamesWhyTheFileFailed) {
  struct Case {
    SpillStore::MakeFile make_file;
    std::string expected;
  };
  const Case cases[] = {
      {NoFile, std::string("cannot make a temporary file: ") + std::strerror(EACCES)},
#ifdef __linux__
      {FullDisk, std::string("cannot write a temporary file: ") + std::strerror(ENOSPC)},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    SpillStore store(64, c.make_file);
    const std::string bytes = Bytes(0, 256 * 1024);
    std::string problem;
    ASSERT_TRUE(store.Append(bytes.data(), 63, &problem));
    EXPECT_FALSE(store.Append(bytes.data(), bytes.size(), &problem));
    EXPECT_EQ(c.expected, problem);
    problem.clear();
    EXPECT_FALSE(store.Append(bytes.data(), 1, &problem));
    EXPECT_EQ(c.expected, problem);
  }
}

}  // namespace
}  // namespace vekbatch
