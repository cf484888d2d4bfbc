// Helpers shared by the tests: a fixed clock, a scratch folder, whole-file
// reads and a byte-exact comparison that says where two files part.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/clock.h"
#include "vekturo.h"

namespace vekturo {
namespace testing {

// Sets the library's clock for the lifetime of the object.
class FixedClock {
 public:
  explicit FixedClock(LocalDateTime now);
  FixedClock(int year, int month, int day, int hour = 9, int minute = 30, int second = 15);
  ~FixedClock();
  void Set(LocalDateTime now);

 private:
  LocalDateTime now_;
};

// A fresh, empty folder below the system's temporary folder, removed with its
// contents when the object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::string& Path() const { return path_; }  // ends with "/"
  std::string File(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The records of a file: its bytes split after each CR LF, line ends kept.
std::vector<std::string> Records(const std::string& bytes);
// The bytes of tests/golden/<relative>.
std::string ReadGolden(const std::string& relative);

// Success when the two byte strings are equal; otherwise names the first
// differing offset, line and column and shows both lines with \r and \n.
::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual);

// Starts every test with a fresh batch context, a fixed clock (a far-future
// date, so that no test depends on the day it runs) and a scratch folder set
// as property 2.
class BatchTest : public ::testing::Test {
 protected:
  static constexpr int kYear = 2090;
  static constexpr int kMonth = 6;
  static constexpr int kDay = 15;

  BatchTest();
  ~BatchTest() override;

  // VekSetProperty, failing the test unless the status is as expected.
  void Set(int16_t property, const std::string& text, int16_t expected = VEK_OK);
  std::string Get(int16_t property);
  // The path of the file the batch writes (folder + property 1).
  std::string OutputPath();

  FixedClock clock_;
  ScratchFolder folder_;
};

}  // namespace testing
}  // namespace vekturo
