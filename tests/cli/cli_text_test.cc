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

// A control byte written raw into a JSON string makes the document invalid:
// every one is escaped, and so is every byte above 0x7E, as its Latin-1
// character, so that the document is ASCII whatever a file holds.
TEST(CliTextTest, JsonTextEscapesEveryByteAJsonParserWouldRefuseOrMisread) {
  const struct {
    std::string value;
    std::string json;
  } cases[] = {
      {"", "\"\""},
      {"Acme \"Ltd\" \\ Co", "\"Acme \\\"Ltd\\\" \\\\ Co\""},
      {std::string("a\0b\r\n\t\x1f", 7), "\"a\\u0000b\\u000d\\u000a\\u0009\\u001f\""},
      {"\x7f", "\"\\u007f\""},
      {"Caf\xE9", "\"Caf\\u00e9\""},
      {"\xFF\x01", "\"\\u00ff\\u0001\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.json, JsonText(c.value));
    // inspect's payments are written with PutJsonText: it must escape alike,
    // within the room it asks for.
    std::string room(kJsonBytesPerByte * c.value.size() + 2, '#');
    char* end = PutJsonText(&room[0], c.value);
    EXPECT_EQ(c.json, std::string(room.data(), end)) << c.json;
  }
}

}  // namespace
}  // namespace vekbatch
