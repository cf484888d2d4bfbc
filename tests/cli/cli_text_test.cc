#include "cli_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vekbatch {
namespace {

TEST(CliTextTest, QuotedShowsEveryControlByteAsText) {
  const struct {
    std::string value;
    std::string shown;
  } cases[] = {
      {"Smith, J", "\"Smith, J\""},
      {"", "\"\""},
      {"a\r\nb\tc\"d", "\"a\\r\\nb\\tc\\\"d\""},
      // An escape sequence that would clear the line on a terminal.
      {"Bob\x1b[2K\x07", "\"Bob\\x1b[2K\\x07\""},
      {"\x7f\x01", "\"\\x7f\\x01\""},
      {"M\xC4\x81ori", "\"M\xC4\x81ori\""},  // UTF-8 stays as it is
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, Quoted(c.value));
}

}  // namespace
}  // namespace vekbatch
