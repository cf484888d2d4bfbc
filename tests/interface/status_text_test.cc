// VekGetStatusText: the meaning of every status, and "" for any other number.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "vekturo.h"

namespace {

TEST(StatusTextTest, EveryStatusHasATextOfItsOwn) {
  std::set<std::string> texts;
  for (int status = 0; status <= VEK_HIGHEST_STATUS; ++status) {
    SCOPED_TRACE("status " + std::to_string(status));
    const char* text = VekGetStatusText(static_cast<int16_t>(status));
    ASSERT_NE(nullptr, text);
    EXPECT_STRNE("", text);
    EXPECT_TRUE(texts.insert(text).second) << "the text of another status: " << text;
  }
}

TEST(StatusTextTest, ANumberThatIsNoStatusHasAnEmptyText) {
  for (int number : {SHRT_MIN, -1, VEK_HIGHEST_STATUS + 1, VEK_HIGHEST_STATUS + 2, 100, SHRT_MAX}) {
    SCOPED_TRACE("number " + std::to_string(number));
    const char* text = VekGetStatusText(static_cast<int16_t>(number));
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("", text);
  }
}

// The texts are constants: a pointer kept to one outlives every other call.
TEST(StatusTextTest, ATextStaysValidWhateverIsCalledAfterIt) {
  const char* text = VekGetStatusText(VEK_BAD_AMOUNT);
  VekResetAllProperties();
  VekSetProperty(VEK_PROP_AMOUNT, "x");
  VekGetStatusText(VEK_OK);
  EXPECT_EQ(text, VekGetStatusText(VEK_BAD_AMOUNT));
  EXPECT_STREQ("not an amount with exactly two decimals", text);
  VekResetAllProperties();
}

}  // namespace
