#include "held_output.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace vekbatch {
namespace {

// What is held comes out whole and in its order, whether it stayed in memory
// or most of it went through the temporary file.
TEST(HeldOutputTest, GivesBackWhatWasHeldInOrder) {
  for (const int lines : {0, 10, 20000}) {
    SCOPED_TRACE(lines);
    HeldOutput held;
    std::ostream out(&held);
    std::string expected;
    for (int n = 0; n < lines; ++n) {
      const std::string line = "line " + std::to_string(n) + std::string(n % 13, '.');
      out << line << '\n';
      expected += line + '\n';
    }
    std::ostringstream copy;
    std::string problem;
    ASSERT_TRUE(held.CopyTo(copy, &problem)) << problem;
    EXPECT_EQ(expected.size(), copy.str().size());
    EXPECT_TRUE(expected == copy.str());
  }
}

}  // namespace
}  // namespace vekbatch
