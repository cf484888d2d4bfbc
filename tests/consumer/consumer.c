/* A caller built against the installed library: writes a one-payment batch for
 * bank 01 into the folder given as its argument and compares the file with the
 * bytes that layout prescribes. Exits non-zero on the first difference. */
#include <stdio.h>
#include <string.h>
#include <vekturo.h>

/* The amount 12.30 is held as 1230 and the name without its outer blanks. The account
   12-3140-0123452-00 loses its hyphens and its suffix becomes 000; the last record repeats its
   middle parts, 3140 and 0123452, after the total and the count of 1. */
static const char kExpected[] =
    "1,,,,,,99991231,99991230,\r\n"
    "2,1231400123452000,50,1230,Smith Ltd,,,,,,,,\r\n"
    "3,1230,1,31400123452\r\n";

/* Returns 1 on success, so main can chain the calls with || and stop at the first failure. */
static int Check(int16_t status, const char* what) {
  if (status != VEK_OK) fprintf(stderr, "%s: status %d\n", what, status);
  return status == VEK_OK;
}

int main(int argc, char** argv) {
  char path[1024];
  char bytes[256];
  size_t length;
  FILE* file;

  if (argc != 2) {
    fprintf(stderr, "usage: consumer FOLDER\n");
    return 2;
  }
  if (strcmp(VekGetVersion(), VEK_EXPECTED_VERSION) != 0) {
    fprintf(stderr, "version %s\n", VekGetVersion());
    return 1;
  }
  VekResetAllProperties();
  /* Evaluated left to right, so the order is part of the test: folder, account, file name and
     dates come before the header, the payment's properties before VekAddDetail, the trailer last. */
  if (!Check(VekSetProperty(VEK_PROP_OUTPUT_FOLDER, argv[1]), "folder") ||
      !Check(VekSetProperty(VEK_PROP_ORIGINATOR_ACCOUNT, "01-0902-1234560-00"), "account") ||
      !Check(VekSetProperty(VEK_PROP_FILE_NAME, "consumer"), "file name") ||
      !Check(VekSetProperty(VEK_PROP_PROCESS_DATE, "99991230"), "process date") ||
      !Check(VekSetProperty(VEK_PROP_DUE_DATE, "99991231"), "due date") ||
      !Check(VekAddHeader(), "header") ||
      !Check(VekSetProperty(VEK_PROP_AMOUNT, "12.30"), "amount") ||
      !Check(VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"), "other account") ||
      !Check(VekSetProperty(VEK_PROP_OTHER_PARTY_NAME, "  Smith Ltd  "), "name") ||
      !Check(VekAddDetail(), "detail") || !Check(VekAddTrailer(), "trailer")) {
    return 1;
  }
  /* The name was set without an extension and must read back with the layout's. */
  if (strcmp(VekGetProperty(VEK_PROP_FILE_NAME), "consumer.txt") != 0) {
    fprintf(stderr, "file name %s\n", VekGetProperty(VEK_PROP_FILE_NAME));
    return 1;
  }
  snprintf(path, sizeof path, "%s/consumer.txt", argv[1]);
  /* Binary mode keeps each CR LF as written. */
  file = fopen(path, "rb");
  if (file == NULL) {
    fprintf(stderr, "cannot open %s\n", path);
    return 1;
  }
  length = fread(bytes, 1, sizeof bytes, file);
  fclose(file);
  /* The final null of kExpected is not in the file, hence the minus 1. Length is compared first,
     so memcmp stays inside both arrays. */
  if (length != sizeof kExpected - 1 || memcmp(bytes, kExpected, length) != 0) {
    fprintf(stderr, "%s holds other bytes:\n%.*s\n", path, (int)length, bytes);
    return 1;
  }
  VekResetAllProperties();
  printf("consumer: batch written as expected\n");
  return 0;
}
