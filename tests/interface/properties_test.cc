// Setting and reading properties through the exported functions.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vekturo {
namespace {

using PropertiesTest = testing::BatchTest;

// 30-33 are read-only properties now, not unknown numbers: the first unknown
// one past them is VEK_HIGHEST_PROPERTY + 1.
TEST_F(PropertiesTest, UnknownPropertyNumbersChangeNothing) {
  // The loop takes numbers on both sides of the valid range, so a check against only one end would
  // fail here.
  for (int16_t number : {0, -1, VEK_HIGHEST_PROPERTY + 1, 1000}) {
    EXPECT_EQ(VEK_UNKNOWN_PROPERTY, VekSetProperty(number, "x")) << number;
    // EXPECT_STREQ tells a null pointer from "", so an unknown number must give a real empty
    // string that a caller can read.
    EXPECT_STREQ("", VekGetProperty(number)) << number;
  }
}

TEST_F(PropertiesTest, VersionNeedsNoSetUp) {
  VekResetAllProperties();
  EXPECT_STREQ(VEK_EXPECTED_VERSION, VekGetVersion());
}

TEST_F(PropertiesTest, NullTextCountsAsEmpty) {
  EXPECT_EQ(VEK_OK, VekSetProperty(VEK_PROP_OTHER_PARTY_NAME, nullptr));
  EXPECT_EQ("", Get(VEK_PROP_OTHER_PARTY_NAME));
  // The file name is the exception: null still counts as empty, but an empty file name is itself
  // refused, while an empty party name is accepted.
  EXPECT_EQ(VEK_NO_FILE_NAME, VekSetProperty(VEK_PROP_FILE_NAME, nullptr));
}

TEST_F(PropertiesTest, FolderAlwaysEndsWithOneBackslash) {
  VekResetAllProperties();
  EXPECT_EQ("", Get(VEK_PROP_OUTPUT_FOLDER)) << "never set";
  // A folder never set reads "", but one set to "" reads as a single backslash (first row below),
  // so the two states stay distinguishable.
  const struct {
    const char* given;
    const char* stored;
  } cases[] = {{"", "\\"}, {"D:\\out", "D:\\out\\"}, {"D:\\out\\", "D:\\out\\"}};
  // A backslash is added only where the text lacks one: "D:\out" gains it, while "D:\out\" is
  // stored as given and not doubled.
  for (const auto& c : cases) {
    Set(VEK_PROP_OUTPUT_FOLDER, c.given);
    EXPECT_EQ(c.stored, Get(VEK_PROP_OUTPUT_FOLDER)) << c.given;
  }
}

TEST_F(PropertiesTest, SwitchesTakeExactlyTOrF) {
  EXPECT_EQ("T", Get(VEK_PROP_BANK_OWN_LAYOUT));
  EXPECT_EQ("T", Get(VEK_PROP_CREATE_NEW_FILE));
  // F differs from the default T, so the check after the two refusals can tell a kept value from
  // one that fell back to the default.
  Set(VEK_PROP_BANK_OWN_LAYOUT, "F");
  Set(VEK_PROP_BANK_OWN_LAYOUT, "f", VEK_BAD_OWN_LAYOUT_SWITCH);
  Set(VEK_PROP_BANK_OWN_LAYOUT, "FF", VEK_BAD_OWN_LAYOUT_SWITCH);
  EXPECT_EQ("F", Get(VEK_PROP_BANK_OWN_LAYOUT)) << "a refusal keeps the old value";
  Set(VEK_PROP_BANK_OWN_LAYOUT, "");
  EXPECT_EQ("T", Get(VEK_PROP_BANK_OWN_LAYOUT)) << "empty means T";
  // The two switches treat empty text differently: the own-layout switch takes it as T, and this
  // one refuses it.
  Set(VEK_PROP_CREATE_NEW_FILE, "", VEK_BAD_NEW_FILE_SWITCH);
  Set(VEK_PROP_CREATE_NEW_FILE, "F");
  EXPECT_EQ("F", Get(VEK_PROP_CREATE_NEW_FILE));
  VekResetAllProperties();
  EXPECT_EQ("T", Get(VEK_PROP_BANK_OWN_LAYOUT));
}

TEST_F(PropertiesTest, DatesAreCheckedAgainstTodayAndEachOther) {
  EXPECT_EQ("20900615", Get(VEK_PROP_PROCESS_DATE)) << "today when never set";
  Set(VEK_PROP_DUE_DATE, "20900614", VEK_BAD_DATE);  // compared with today as process date
  Set(VEK_PROP_PROCESS_DATE, "20900615");
  Set(VEK_PROP_PROCESS_DATE, "20900614", VEK_BAD_DATE);
  // VEK_BAD_DATE does not mean the text was dropped. A real calendar date that is too early is
  // reported and stored all the same, so callers must look at the status and not at the value read
  // back.
  EXPECT_EQ("20900614", Get(VEK_PROP_PROCESS_DATE)) << "a date in the past is kept";
  // 30 February is no calendar date, so nothing of it can be stored. The property goes back to
  // today, 20900615, and does not keep the 20900614 set before it.
  Set(VEK_PROP_PROCESS_DATE, "20900230", VEK_BAD_DATE);
  EXPECT_EQ("20900615", Get(VEK_PROP_PROCESS_DATE)) << "an invalid text leaves today";
  Set(VEK_PROP_PROCESS_DATE, "20900701");
  Set(VEK_PROP_DUE_DATE, "20900701");
  // 30 June is later than today, 15 June, but earlier than the process date of 1 July, so the
  // refusal shows that a process date, once set, replaces today as the limit. The equal date one
  // line up is accepted.
  Set(VEK_PROP_DUE_DATE, "20900630", VEK_BAD_DATE);
  EXPECT_EQ("20900630", Get(VEK_PROP_DUE_DATE));
}

TEST_F(PropertiesTest, TransactionCodeAcceptsZeroFiftyAndFiftyTwo) {
  const struct {
    const char* given;
    int16_t status;
    const char* stored;
  } cases[] = {{"52", VEK_OK, "52"},
               {"052", VEK_OK, "052"},
               {"0", VEK_OK, "0"},
               {"", VEK_OK, "00"},
               {"5A", VEK_BAD_TRANSACTION_CODE, "50"},
               {"10", VEK_BAD_TRANSACTION_CODE, "00"},
               {"99", VEK_BAD_TRANSACTION_CODE, "50"},
               {"51", VEK_BAD_TRANSACTION_CODE, "50"},
               {" 50", VEK_BAD_TRANSACTION_CODE, "50"}};
  // Nothing is reset between rows, so each row also shows what a code does to the one before. A
  // refused code replaces the stored one: "10" turns the "50" left by "5A" into "00", and "99"
  // turns that back into "50". Accepted text keeps its form, as "052" does.
  for (const auto& c : cases) {
    Set(VEK_PROP_TRANSACTION_CODE, c.given, c.status);
    EXPECT_EQ(c.stored, Get(VEK_PROP_TRANSACTION_CODE)) << '"' << c.given << '"';
  }
}

TEST_F(PropertiesTest, AmountsMustHaveTwoDecimalsAndNoTrailingText) {
  const struct {
    const char* given;
    int16_t status;
  } cases[] = {{"12.34", VEK_OK},
               {" 7.50", VEK_OK},
               {"0.00", VEK_OK},
               {"-0.00", VEK_OK},
               {".50", VEK_OK},
               {"12.3", VEK_BAD_AMOUNT},
               {"12.345", VEK_BAD_AMOUNT},
               {"12", VEK_BAD_AMOUNT},
               {"12.34 ", VEK_BAD_AMOUNT},
               {"1,234.56", VEK_BAD_AMOUNT},
               {"x.ab", VEK_BAD_AMOUNT},
               {"12.3a", VEK_BAD_AMOUNT},
               {"1e2.00", VEK_BAD_AMOUNT},
               {"-1.00", VEK_NEGATIVE_AMOUNT},
               {"", VEK_BAD_AMOUNT}};
  for (const auto& c : cases) {
    Set(VEK_PROP_AMOUNT, c.given, c.status);
    // An accepted amount reads back character for character, leading space included, as " 7.50"
    // shows. A refused one empties the property: "12.3" follows the accepted ".50" and leaves "",
    // not ".50". A minus sign alone is no fault, since "-0.00" passes and "-1.00" gets a status of
    // its own.
    EXPECT_EQ(c.status == VEK_OK ? c.given : "", Get(VEK_PROP_AMOUNT)) << '"' << c.given << '"';
  }
}

TEST_F(PropertiesTest, PaymentTextsAreStoredButNotReadBack) {
  // The loop relies on these property numbers being consecutive; a number inserted between the two
  // ends joins the test by itself.
  for (int16_t number = VEK_PROP_DETAIL_ORIGINATOR_NAME; number <= VEK_PROP_DETAIL_TRANSACTION_CODE;
       ++number) {
    Set(number, "kept");
    EXPECT_EQ("", Get(number)) << number;
  }
}

TEST_F(PropertiesTest, AccountsReadBackNormalisedOrEmpty) {
  EXPECT_EQ("", Get(VEK_PROP_ORIGINATOR_ACCOUNT)) << "never set";
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
  // The hyphens go and the two-digit suffix is widened to three, so 12, 3140, 0123452 and 00
  // become the 16 digits 12 3140 0123452 000.
  EXPECT_EQ("1231400123452000", Get(VEK_PROP_OTHER_PARTY_ACCOUNT));
  // Only the last digit of the account number differs from the valid one above, 6 for 2, so the
  // check digit is the sole reason to refuse. The valid account stored before is emptied, not
  // kept.
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123456-00", VEK_BAD_CHECK_DIGIT);
  EXPECT_EQ("", Get(VEK_PROP_OTHER_PARTY_ACCOUNT));
}

// Each step supplies just what the last status asked for, so the next status shows which check
// comes after it.
TEST_F(PropertiesTest, AddDetailChecksFileNameAmountAndAccountInThatOrder) {
  EXPECT_EQ(VEK_NO_FILE_NAME, VekAddDetail()) << "no file name, whatever else is missing";
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "12-3140-0123452-00");
  Set(VEK_PROP_FILE_NAME, "pay");
  EXPECT_EQ(VEK_NO_AMOUNT, VekAddDetail()) << "the amount comes before the account";
  Set(VEK_PROP_AMOUNT, "1.00");
  EXPECT_EQ(VEK_NO_OTHER_PARTY_ACCOUNT, VekAddDetail());
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123456-00", VEK_BAD_CHECK_DIGIT);
  EXPECT_EQ(VEK_NO_OTHER_PARTY_ACCOUNT, VekAddDetail()) << "a refused account blocks the payment";
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail()) << "no header written yet";
  VekResetDetailProperties();
  EXPECT_EQ("", Get(VEK_PROP_OTHER_PARTY_ACCOUNT));
  // The answer is the missing amount and not the missing file name, which shows that resetting the
  // payment leaves the file name in place.
  EXPECT_EQ(VEK_NO_AMOUNT, VekAddDetail());
}

TEST_F(PropertiesTest, ResettingThePaymentEmptiesEveryOneOfItsProperties) {
  // The next payment must not carry a text of the last one it did not set.
  Set(VEK_PROP_OTHER_PARTY_NAME, "Smith, John");
  Set(VEK_PROP_AMOUNT, "1234.56");
  Set(VEK_PROP_OTHER_PARTY_CODE, "EMP001");
  Set(VEK_PROP_OTHER_PARTY_PARTICULARS, "Wages");
  Set(VEK_PROP_OTHER_PARTY_REFERENCE, "June week 26 pay");
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
  // The second round resets properties that are already empty, so a reset must also work when
  // there is nothing to clear.
  for (int round = 0; round < 2; ++round) {
    VekResetDetailProperties();
    // Every number from the name to the account is visited, so a property added between them must
    // be emptied by the reset too.
    for (int16_t property = VEK_PROP_OTHER_PARTY_NAME; property <= VEK_PROP_OTHER_PARTY_ACCOUNT;
         ++property) {
      EXPECT_EQ("", Get(property)) << "property " << property << " after reset " << round + 1;
    }
    EXPECT_NE(nullptr, VekGetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT)) << "a fresh account record";
  }
}

TEST_F(PropertiesTest, HeaderAndTrailerNeedTheirOrder) {
  EXPECT_EQ(VEK_NO_FILE_NAME, VekAddHeader());
  // The refused header opened no file, so the trailer has none to close.
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddTrailer());
}

}  // namespace
}  // namespace vekturo
