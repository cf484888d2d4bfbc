/* The public header compiled as C: a caller configures a batch through the
 * shared library and reads every value back. Exits non-zero on the first
 * mismatch. */
#include <stdio.h>
#include <string.h>

#include "vekturo.h"

/* A mismatch raises this count and the run goes on, so one run can report several; main turns the
   count into the exit code at the end. */
static int failures = 0;

static void ExpectStatus(int16_t expected, int16_t actual, const char* what) {
  if (expected != actual) {
    fprintf(stderr, "%s: status %d, expected %d\n", what, actual, expected);
    ++failures;
  }
}

/* A null text counts as a mismatch before strcmp could read it, and is printed as (null), since
   handing NULL to %s is undefined. */
static void ExpectText(const char* expected, const char* actual, const char* what) {
  if (actual == NULL || strcmp(expected, actual) != 0) {
    fprintf(stderr, "%s: \"%s\", expected \"%s\"\n", what, actual ? actual : "(null)", expected);
    ++failures;
  }
}

int main(void) {
  ExpectText(VEK_EXPECTED_VERSION, VekGetVersion(), "version");
  ExpectText("02fixed", VekGetLayoutInfo(3, VEK_LAYOUT_NAME), "layout row 3");
  ExpectText("dat", VekGetLayoutInfo(3, VEK_LAYOUT_EXTENSION), "layout row 3 extension");
  ExpectText("", VekGetLayoutInfo(0, VEK_LAYOUT_NAME), "layout row 0");
  ExpectText("account number too short", VekGetStatusText(VEK_ACCOUNT_TOO_SHORT), "status 3");
  ExpectText("", VekGetStatusText(VEK_HIGHEST_STATUS + 1), "a number past the statuses");
  VekResetAllProperties();
  ExpectStatus(VEK_UNKNOWN_PROPERTY, VekSetProperty(0, "x"), "property 0");
  ExpectStatus(VEK_UNKNOWN_PROPERTY, VekSetProperty(30, "x"), "property 30");
  /* Both refusals depend on where these calls stand: after the reset, and before a file name is
     set below. */
  ExpectStatus(VEK_NO_FILE_NAME, VekAddHeader(), "header without a file name");
  ExpectStatus(VEK_NO_OPEN_FILE, VekAddTrailer(), "trailer without a header");

  ExpectStatus(VEK_OK, VekSetProperty(VEK_PROP_OUTPUT_FOLDER, "out"), "folder");
  ExpectText("out\\", VekGetProperty(VEK_PROP_OUTPUT_FOLDER), "folder read back");
  ExpectStatus(VEK_OK, VekSetProperty(VEK_PROP_ORIGINATOR_ACCOUNT, "12-3140-0123452-00"),
               "account");
  /* The dashes go and the two-digit suffix is widened to three, which gives 16 digits: 12, 3140,
     0123452 and 00 become 12 3140 0123452 000. */
  ExpectText("1231400123452000", VekGetProperty(VEK_PROP_ORIGINATOR_ACCOUNT), "account read back");
  ExpectStatus(VEK_OK, VekSetProperty(VEK_PROP_FILE_NAME, "wages"), "file name");
  /* The name was given without an extension; .csv comes with layout 12, which follows from the
     bank of the account set before it. */
  ExpectText("wages.csv", VekGetProperty(VEK_PROP_FILE_NAME), "file name read back");
  ExpectText("12", VekGetProperty(VEK_PROP_LAYOUT), "layout chosen");
  ExpectStatus(VEK_UNKNOWN_PROPERTY, VekSetProperty(VEK_PROP_LAYOUT, "01"), "layout is read-only");
  ExpectStatus(VEK_BAD_OWN_LAYOUT_SWITCH, VekSetProperty(VEK_PROP_BANK_OWN_LAYOUT, "t"),
               "switch t");
  ExpectStatus(VEK_BAD_NEW_FILE_SWITCH, VekSetProperty(VEK_PROP_CREATE_NEW_FILE, ""),
               "switch empty");
  ExpectStatus(VEK_OK, VekSetProperty(VEK_PROP_PROCESS_DATE, "99991230"), "process date");
  ExpectStatus(VEK_BAD_DATE, VekSetProperty(VEK_PROP_DUE_DATE, "99991229"), "due before process");
  ExpectText("99991229", VekGetProperty(VEK_PROP_DUE_DATE), "refused due date is kept");
  ExpectStatus(VEK_BAD_TRANSACTION_CODE, VekSetProperty(VEK_PROP_TRANSACTION_CODE, "5A"),
               "code 5A");
  /* What a refused value leaves behind differs by property: the due date stays as given, the code
     reads 50 and the amount is emptied. */
  ExpectText("50", VekGetProperty(VEK_PROP_TRANSACTION_CODE), "code after 5A");

  ExpectStatus(VEK_OK, VekSetProperty(VEK_PROP_AMOUNT, "12.34"), "amount");
  ExpectStatus(VEK_BAD_AMOUNT, VekSetProperty(VEK_PROP_AMOUNT, "1,234.56"), "amount with comma");
  ExpectText("", VekGetProperty(VEK_PROP_AMOUNT), "refused amount leaves none");
  /* This account differs from the one accepted above in a single digit, 6 for 2 at the end of the
     base number. */
  ExpectStatus(VEK_BAD_CHECK_DIGIT,
               VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123456-00"),
               "bad check digit");
  ExpectStatus(VEK_OK, VekSetProperty(VEK_PROP_DETAIL_TEXT24, "kept"), "property 24");
  ExpectText("", VekGetProperty(VEK_PROP_DETAIL_TEXT24), "property 24 is not read back");
  /* No header has been written either, yet the missing amount is what the status names. */
  ExpectStatus(VEK_NO_AMOUNT, VekAddDetail(), "detail without an amount");

  VekResetAllProperties();
  ExpectText("T", VekGetProperty(VEK_PROP_BANK_OWN_LAYOUT), "switch after reset");
  ExpectText("", VekGetProperty(VEK_PROP_FILE_NAME), "file name after reset");

  /* A file that cannot be read gives the same status as one that cannot be created; the problem
     text below says which it was. */
  ExpectStatus(VEK_CANNOT_CREATE_FILE, VekReadFile("no such folder/no such file.txt"),
               "read missing");
  if (VekGetReadCount() != 0) {
    fprintf(stderr, "a file that cannot be opened holds no payments\n");
    ++failures;
  }
  ExpectText("", VekGetReadProperty(0, VEK_PROP_LAYOUT), "layout of no file");
  /* Payment number 0 stands for the file as a whole, and its problem text can be read even though
     no file was opened. */
  ExpectText("the file cannot be opened", VekGetReadProperty(0, VEK_PROP_PROBLEM), "problem");

  if (failures == 0) printf("C interface: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
