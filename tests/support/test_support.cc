/*
 * Gives tests a fixed clock, a throwaway folder, byte-exact file access and a comparison that
 * points at the first differing byte. BatchTest joins these to the exported functions: its clock
 * and folder members exist before its constructor resets the context and sets the output folder,
 * and its destructor resets the context again while both are still there. Files are opened in
 * binary mode, so that CR LF line ends pass unchanged on every platform.
 */
#include "support/test_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace vekturo {
namespace testing {

FixedClock::FixedClock(LocalDateTime now) { Set(now); }

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second)
    : FixedClock(LocalDateTime{year, month, day, hour, minute, second}) {}

FixedClock::~FixedClock() { SetClockForTesting(nullptr); }

void FixedClock::Set(LocalDateTime now) {
  now_ = now;
  // The callback holds this and reads now_ at each call, so the object must stay where it is while
  // installed; the destructor takes the callback out before now_ goes away.
  SetClockForTesting([this] { return now_; });
}

ScratchFolder::ScratchFolder() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::filesystem::path folder;
  do {
    folder = base / ("vekturo-test-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(folder));
  // The closing "/" lets callers append a file name directly.
  path_ = folder.generic_string() + "/";
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code overload reports trouble without throwing, which a destructor must not do; a
  // folder that cannot be removed is left behind.
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string, so use FileExists to tell a missing
  // file from an empty one.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> Records(const std::string& bytes) {
  std::vector<std::string> records;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    // Each record keeps its CR LF, and a last one without it takes the rest: "a\r\nb" gives
    // "a\r\n" and "b". A lone line feed ends no record, and joining the records gives the input
    // back.
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 2;
    records.push_back(bytes.substr(start, next - start));
    start = next;
  }
  return records;
}

std::string ReadGolden(const std::string& relative) {
  const std::string path = std::string(VEK_GOLDEN_DIR) + "/" + relative;
  // Not fatal: a missing golden file is named here, and the caller then compares against an empty
  // string.
  EXPECT_TRUE(FileExists(path)) << "missing golden file " << path;
  return ReadFile(path);
}

namespace {

std::string Visible(const std::string& line) {
  std::string shown;
  for (char c : line) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  return shown;
}

// The line (with its line end) that holds `offset`.
std::string LineAround(const std::string& text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  // Searching from offset - 1 makes a line feed at offset count as the end of its own line: in
  // "ab\ncd", offset 2 gives "ab\n" and offset 3 gives "cd". Offset 0 is handled apart because the
  // subtraction would wrap round.
  const std::size_t start = offset == 0 ? 0 : text.rfind('\n', offset - 1);
  const std::size_t first = (start == std::string::npos || offset == 0) ? 0 : start + 1;
  const std::size_t end = text.find('\n', offset);
  return text.substr(first, end == std::string::npos ? std::string::npos : end - first + 1);
}

}  // namespace

::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t offset = 0;
  // If one text is the start of the other, this stops at the shorter one's size, and LineAround
  // has to accept that offset.
  while (offset < expected.size() && offset < actual.size() && expected[offset] == actual[offset]) {
    ++offset;
  }
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (expected[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return ::testing::AssertionFailure()
         << "files differ at offset " << offset << " (line " << line << ", column " << column
         << "); sizes " << expected.size() << " expected, " << actual.size() << " actual\n"
         << "  expected: " << Visible(LineAround(expected, offset)) << "\n"
         << "  actual:   " << Visible(LineAround(actual, offset));
}

BatchTest::BatchTest() : clock_(kYear, kMonth, kDay) {
  VekResetAllProperties();
  Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
}

BatchTest::~BatchTest() { VekResetAllProperties(); }

void BatchTest::Set(int16_t property, const std::string& text, int16_t expected) {
  EXPECT_EQ(expected, VekSetProperty(property, text.c_str()))
      << "property " << property << " set to \"" << text << "\"";
}

std::string BatchTest::Get(int16_t property) {
  const char* text = VekGetProperty(property);
  // A std::string must not be built from a null pointer, and "(null)" keeps that answer distinct
  // from an empty text.
  return text == nullptr ? std::string("(null)") : std::string(text);
}

std::string BatchTest::OutputPath() {
  // Uses the folder the library holds now, so the path follows a test that has changed the
  // property.
  std::string path = Get(VEK_PROP_OUTPUT_FOLDER) + Get(VEK_PROP_FILE_NAME);
  for (char& c : path) {
    if (c == '\\') c = '/';  // both platforms accept "/"
  }
  return path;
}

}  // namespace testing
}  // namespace vekturo
