/*
 * Feeds single texts to Assign and compares the status, the 16-digit text and the cut pieces with
 * fixed values. One table covers length, characters, bank, branch, suffix and check digits; the
 * later tests look at what an account holds once it is taken or refused. Each input gets a new
 * BankAccount, so no result depends on an earlier one.
 */
#include "records/bank_account.h"

#include <gtest/gtest.h>

#include "vekturo.h"

namespace vekturo {
namespace {

// An empty text is expected both for a refusal and for input that holds no account, so the status
// has to be compared too: "--" gives VEK_OK and no text.
struct AccountCase {
  const char* input;
  int16_t status;
  const char* text;
  const char* why;
};
// Where a good row is paired with a bad check digit, only the last base digit differs and the sum
// moves by as much: 2 to 6 takes 121, which is 11 times 11, to 125. Base 1234560 is above 990000,
// so branches 0902 and 0001 pass alike. Hyphens go before the length is taken; 15 characters
// become 16 by a zero before the suffix.
constexpr AccountCase kAccountCases[] = {
    {"12-3140-0123452-00", VEK_OK, "1231400123452000", "weighted sum 121, suffix zero-filled"},
    {"12-3140-0123456-00", VEK_BAD_CHECK_DIGIT, "", "weighted sum 125, not a multiple of 11"},
    {"01-0902-1234560-00", VEK_OK, "0109021234560000", "base 990000 or more: branch ignored"},
    {"01-0001-1234560-00", VEK_OK, "0100011234560000", "another branch, same result"},
    {"08-6523-1954520-001", VEK_OK, "0865231954520001", "method D, sum 121"},
    {"08-6523-1954521-001", VEK_BAD_CHECK_DIGIT, "", "method D, sum 122"},
    {"08-6523-1954520-01", VEK_SUFFIX_NOT_VALID, "", "method D needs three suffix digits"},
    {"25-2500-1234590-001", VEK_OK, "2525001234590001", "method F, sum 90"},
    {"25-2500-1234591-001", VEK_BAD_CHECK_DIGIT, "", "method F, sum 91"},
    {"25-2500-1234590-01", VEK_SUFFIX_NOT_VALID, "", "method F with a two-digit suffix"},
    {"28-2100-1234590-001", VEK_OK, "2821001234590001", "method G, folded total 30"},
    {"28-2100-1234591-001", VEK_BAD_CHECK_DIGIT, "", "method G, folded total 31"},
    {"0100011234560000", VEK_OK, "0100011234560000", "no hyphens needed"},
    {"123140012345200", VEK_OK, "1231400123452000", "15 characters: two-digit suffix"},
    {"  12-3140-0123452-00 ", VEK_OK, "1231400123452000", "blanks at the ends are trimmed"},
    {"01 0001 0000000 000", VEK_ACCOUNT_TOO_LONG, "", "blanks inside are not separators"},
    {"01090212345600", VEK_ACCOUNT_TOO_SHORT, "", "14 characters"},
    {"01090212345600000", VEK_ACCOUNT_TOO_LONG, "", "17 characters"},
    {" - - ", VEK_ACCOUNT_TOO_SHORT, "", "the blank between the hyphens stays"},
    {"--", VEK_OK, "", "only hyphens leave no account"},
    {"", VEK_OK, "", "empty input leaves no account"},
    {"26-2500-1234590-001", VEK_BANK_NOT_LISTED, "", "bank 26 is not in the table"},
    {"26-2500-123459A-001", VEK_BAD_CHECK_DIGIT, "", "a letter is refused before the table"},
    {"12-3140-01234.2-00", VEK_BAD_CHECK_DIGIT, "", "a dot is refused before the check digits"},
    {"01-0000-1234560-00", VEK_BRANCH_NOT_VALID, "", "branch 0 is outside bank 01's ranges"},
    {"03-1903-1234560-00", VEK_OK, "0319031234560000", "branch 1903 is listed for bank 03"},
    {"03-1904-1234560-00", VEK_BRANCH_NOT_VALID, "", "branch 1904 is not"},
    {"01-0902-1234560-100", VEK_SUFFIX_NOT_VALID, "", "method AB takes suffixes below 100"},
    {"01-0902-1234560-099", VEK_OK, "0109021234560099", "suffix 99 with three digits"},
    {"01-0902-1234560-99", VEK_OK, "0109021234560099", "suffix 99 with two digits"},
    {"99-9999-9999999-99", VEK_OK, "9999999999999099", "special base number: no checks"},
    {"33-6700-1234590-001", VEK_OK, "3367001234590001", "bank 33 uses method F"},
    {"29-2300-1234590-001", VEK_BRANCH_NOT_VALID, "", "bank 29 ends at branch 2299"},
};

TEST(BankAccountTest, AssignFollowsTheTable) {
  for (const AccountCase& c : kAccountCases) {
    SCOPED_TRACE(std::string(c.input) + ": " + c.why);
    BankAccount account;
    EXPECT_EQ(c.status, account.Assign(c.input));
    EXPECT_EQ(c.text, account.Text());
  }
}

TEST(BankAccountTest, PiecesAndTheEighteenDigitForm) {
  BankAccount account;
  ASSERT_EQ(VEK_OK, account.Assign("08-6523-1954520-001"));
  EXPECT_EQ("08", account.Bank());
  EXPECT_EQ("6523", account.Branch());
  EXPECT_EQ("1954520", account.BaseNumber());
  EXPECT_EQ("001", account.Suffix());
  // The base grows to eight digits and the suffix to four, each by a leading zero: 01954520 and
  // 0001.
  EXPECT_EQ("086523019545200001", account.Text18());
}

// The text is cut before the check digits are tested, so this refusal leaves the pieces filled
// although Text() is empty. The 6 digits of 12-3140 fail on length, before any cut.
TEST(BankAccountTest, RefusedAccountKeepsItsCutPieces) {
  // File naming reads the bank and branch even after a refusal.
  BankAccount account;
  EXPECT_EQ(VEK_BAD_CHECK_DIGIT, account.Assign("12-3140-0123456-00"));
  EXPECT_EQ("12", account.Bank());
  EXPECT_EQ("3140", account.Branch());
  EXPECT_EQ("00", account.Suffix()) << "not yet zero-filled";
  BankAccount too_short;
  EXPECT_EQ(VEK_ACCOUNT_TOO_SHORT, too_short.Assign("12-3140"));
  EXPECT_EQ("", too_short.Bank());
}

// A layout that writes only the suffix's last two digits holds the account
// whole only when the suffix's first digit is 0.
TEST(BankAccountTest, SuffixFitsTwoDigitsOnlyBelow100) {
  const struct {
    const char* input;
    bool fits;
  } cases[] = {
      {"08-6523-1954520-025", true},
      {"08-6523-1954520-125", false},
      {"08-6523-1954520-900", false},
      {"12-3140-0123452-00", true},
      {"99-9999-9999999-999", false},
      {"12-3140-0123456-00", false},  // refused: no account
      {"", false},
  };
  for (const auto& c : cases) {
    BankAccount account;
    // The status is left unread because the table includes refused input. The refused row still
    // holds the cut suffix 00, so its false comes from having no account, not from the suffix.
    account.Assign(c.input);
    EXPECT_EQ(c.fits, account.SuffixFitsTwoDigits()) << c.input;
  }
}

}  // namespace
}  // namespace vekturo
