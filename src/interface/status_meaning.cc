#include "interface/status_meaning.h"

#include "vekturo.h"

namespace vekturo {
namespace {

// One text per status, in the order of their numbers; the manual's table of
// statuses shows each beside its number.
constexpr const char* kMeanings[] = {
    /* VEK_OK */ "success",
    /* VEK_UNKNOWN_PROPERTY */ "unknown property number",
    /* VEK_BAD_CHECK_DIGIT */ "account number fails its check-digit test",
    /* VEK_ACCOUNT_TOO_SHORT */ "account number too short",
    /* VEK_ACCOUNT_TOO_LONG */ "account number too long",
    /* VEK_BANK_NOT_LISTED */ "bank number not listed",
    /* VEK_BRANCH_NOT_VALID */ "branch not valid for its bank",
    /* VEK_SUFFIX_NOT_VALID */ "suffix not valid for its bank",
    /* VEK_BAD_OWN_LAYOUT_SWITCH */ "own-layout switch is not T or F",
    /* VEK_BAD_NEW_FILE_SWITCH */ "new-file switch is not T or F",
    /* VEK_NO_EXTENSION */ "no file extension can be chosen",
    /* VEK_NO_LAYOUT */ "no layout for the originating bank",
    /* VEK_CANNOT_CREATE_FILE */ "the file cannot be created or opened",
    /* VEK_WRITE_FAILED */ "a file write failed, or the file cannot be continued",
    /* VEK_BAD_DATE */ "not a valid date, or a date too early",
    /* VEK_NO_ORIGINATOR_ACCOUNT */ "the layout needs the originating account",
    /* VEK_NO_FILE_NAME */ "no file name",
    /* VEK_NO_OPEN_FILE */ "no file open",
    /* VEK_BAD_AMOUNT */ "not an amount with exactly two decimals",
    /* VEK_NEGATIVE_AMOUNT, VEK_NO_OTHER_PARTY_ACCOUNT */
    "negative amount, or (VekAddDetail) no valid other-party account",
    /* VEK_NO_AMOUNT */ "no amount",
    /* VEK_BAD_TRANSACTION_CODE */ "transaction code not accepted",
    /* VEK_VALUE_DOES_NOT_FIT */ "a value does not fit the layout",
    /* VEK_FILE_OF_ANOTHER_ACCOUNT */ "the file was begun for another originating account",
    /* VEK_TOTALS_DISAGREE */ "the trailer disagrees with the payments read",
};
static_assert(sizeof kMeanings / sizeof kMeanings[0] == VEK_HIGHEST_STATUS + 1,
              "every status from 0 to VEK_HIGHEST_STATUS has its meaning");

}  // namespace

const char* StatusMeaning(int16_t status) {
  if (status < 0 || status > VEK_HIGHEST_STATUS) return "";
  return kMeanings[status];
}

}  // namespace vekturo
