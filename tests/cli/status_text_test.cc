/*
 * Asks StatusText for the words of a status number under a given StatusOrigin and holds the answer
 * against UnknownStatusText, VekGetStatusText or a word the user has to see. The origin matters
 * because one status can need different words after a property was set than after a header or
 * payment was added. Whole ranges run from 0 to VEK_HIGHEST_STATUS, so raising that constant
 * brings the new number under test by itself.
 */
#include "status_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "vekturo.h"

namespace vekbatch {
namespace {

// The property number varies only with kSetProperty and the last flag only with kAddHeader. An
// origin with wording of its own needs a row here, or no status is tried under it.
constexpr StatusOrigin kOrigins[] = {
    {StatusSource::kSetProperty, VEK_PROP_AMOUNT, false},
    {StatusSource::kSetProperty, VEK_PROP_OTHER_PARTY_ACCOUNT, false},
    {StatusSource::kSetProperty, VEK_PROP_PROCESS_DATE, false},
    {StatusSource::kSetProperty, VEK_PROP_DUE_DATE, false},
    {StatusSource::kAddHeader, 0, false},
    {StatusSource::kAddHeader, 0, true},
    {StatusSource::kAddDetail, 0, false},
    {StatusSource::kAddTrailer, 0, false},
};

// A status added to the header without a text here would reach the user as
// "status N, which this version does not know".
TEST(StatusTextTest, EveryStatusHasATextOfItsOwnWhereverItComesFrom) {
  for (int status = 0; status <= VEK_HIGHEST_STATUS; ++status) {
    for (const StatusOrigin& origin : kOrigins) {
      SCOPED_TRACE("status " + std::to_string(status) + ", source " +
                   std::to_string(static_cast<int>(origin.source)));
      const std::string text = StatusText(static_cast<int16_t>(status), origin);
      EXPECT_FALSE(text.empty());
      // The fallback is not empty either, so only this comparison catches a status that has no
      // text.
      EXPECT_NE(UnknownStatusText(static_cast<int16_t>(status)), text);
    }
  }
}

TEST(StatusTextTest, ErrorStatusesAreTellApartByTheirTexts) {
  std::set<std::string> texts;
  const StatusOrigin property{StatusSource::kSetProperty, VEK_PROP_AMOUNT, false};
  for (int status = 0; status <= VEK_HIGHEST_STATUS; ++status)
    texts.insert(StatusText(static_cast<int16_t>(status), property));
  // The set drops repeats: were the highest status 3, numbers 0 to 3 would need four texts, and
  // two alike would leave three.
  EXPECT_EQ(static_cast<size_t>(VEK_HIGHEST_STATUS) + 1, texts.size());
}

TEST(StatusTextTest, NineteenIsANegativeAmountOnlyWhenTheAmountWasSet) {
  const std::string from_amount =
      StatusText(VEK_NEGATIVE_AMOUNT, {StatusSource::kSetProperty, VEK_PROP_AMOUNT, false});
  const std::string from_detail =
      StatusText(VEK_NO_OTHER_PARTY_ACCOUNT, {StatusSource::kAddDetail, 0, false});
  EXPECT_NE(std::string::npos, from_amount.find("negative"));
  EXPECT_NE(std::string::npos, from_detail.find("account"));
}

TEST(StatusTextTest, TextsNameTheirCauseInPlainWords) {
  struct Case {
    int16_t status;
    StatusOrigin origin;
    const char* word;
  };
  // VEK_BAD_DATE and VEK_WRITE_FAILED each come twice, since their words must follow the origin.
  const Case cases[] = {
      {VEK_BAD_DATE, {StatusSource::kSetProperty, VEK_PROP_DUE_DATE, false}, "process date"},
      {VEK_BAD_DATE, {StatusSource::kSetProperty, VEK_PROP_PROCESS_DATE, false}, "today"},
      {VEK_WRITE_FAILED, {StatusSource::kAddHeader, 0, true}, "continued"},
      {VEK_WRITE_FAILED, {StatusSource::kAddDetail, 0, false}, "payment"},
      {VEK_BAD_AMOUNT, {StatusSource::kSetProperty, VEK_PROP_AMOUNT, false}, "two digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_NE(std::string::npos, StatusText(c.status, c.origin).find(c.word));
  }
}

// One table of meanings: where the tool has nothing to add, the reason is the
// library's own text, not a second wording of it.
TEST(StatusTextTest, WhereTheToolAddsNothingTheLibrarysMeaningIsGiven) {
  for (int16_t status : {VEK_UNKNOWN_PROPERTY, VEK_BAD_OWN_LAYOUT_SWITCH, VEK_NO_FILE_NAME,
                         VEK_NO_OPEN_FILE, VEK_TOTALS_DISAGREE}) {
    // The whole text is compared, so even an added full stop fails.
    EXPECT_EQ(VekGetStatusText(status), StatusText(status, {})) << status;
  }
}

TEST(StatusTextTest, AnUnknownNumberSaysSo) {
  // One past the highest and one below zero try both ends of the range.
  EXPECT_EQ(UnknownStatusText(VEK_HIGHEST_STATUS + 1), StatusText(VEK_HIGHEST_STATUS + 1, {}));
  EXPECT_EQ(UnknownStatusText(-1), StatusText(-1, {}));
}

}  // namespace
}  // namespace vekbatch
