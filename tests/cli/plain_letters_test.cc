#include "plain_letters.h"

#include <gtest/gtest.h>

#include <string>

namespace vekbatch {
namespace {

// Te reo Maori's macrons, the accents of other names and the letters written
// as two; what is not a Latin letter with a mark is left as it was, a broken
// UTF-8 sequence included.
TEST(PlainLettersTest, LettersWithMarksBecomeTheirPlainLetters) {
  const struct {
    const char* text;
    const char* plain;
  } cases[] = {
      {"Ng\xC4\x81ti T\xC4\x81ne", "Ngati Tane"},                  // a with macron
      {"\xC5\x8Ctaki \xC5\xAB \xC4\x93 \xC4\xAB", "Otaki u e i"},  // O, u, e, i with macrons
      {"Ren\xC3\xA9"
       "e M\xC3\xBCller",
       "Renee Muller"},
      {"\xC3\x86sir Stra\xC3\x9F"
       "e \xC3\x98ster",
       "AEsir Strasse Oster"},
      {"\xC5\x81"
       "\xC3\xB3"
       "d\xC5\xBA",
       "Lodz"},
      {"5 \xC3\x97 3", "5 \xC3\x97 3"},  // the times sign is no letter
      {"\xE2\x82\xAC"
       "5",
       "\xE2\x82\xAC"
       "5"},                   // the euro sign, three bytes
      {"caf\xC3", "caf\xC3"},  // cut short
      {"\xC4"
       "a",
       "\xC4"
       "a"},  // a lead byte without its follower
      {"plain ASCII", "plain ASCII"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.plain, PlainLetters(c.text)) << c.text;
}

}  // namespace
}  // namespace vekbatch
