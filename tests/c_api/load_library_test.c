/* A Windows caller that links nothing of the library: it loads vekturo.dll
 * with LoadLibraryA, finds each of its functions by its plain name with
 * GetProcAddress and calls them as __stdcall, as VBA, VB6, Delphi and .NET do.
 * It writes the small bank 01 batch of the golden tests and compares the file
 * byte for byte, continues it and unloads the DLL before the trailer, which
 * puts the file back; it also checks that the DLL's version resource carries
 * the version the library reports.
 *
 * Arguments: the folder to write into, the folder of the golden files.
 * Exits non-zero on the first failure. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "vekturo.h"

/* The casts from GetProcAddress hide a wrong signature from the compiler, so these types must
   match the library by hand. On 32-bit Windows a __stdcall function removes its own arguments, and
   a wrong convention or argument count would unbalance the stack. */
typedef int16_t(__stdcall* SetPropertyFunction)(int16_t property, const char* text);
typedef const char*(__stdcall* GetPropertyFunction)(int16_t property);
typedef int16_t(__stdcall* StatusFunction)(void);
typedef void(__stdcall* ResetFunction)(void);
typedef const char*(__stdcall* TextFunction)(void);
typedef const char*(__stdcall* LayoutInfoFunction)(short row, short item);
typedef int16_t(__stdcall* ReadFileFunction)(const char* path);
typedef int32_t(__stdcall* CountFunction)(void);
typedef const char*(__stdcall* ReadPropertyFunction)(int32_t payment, int16_t property);
typedef const char*(__stdcall* StatusTextFunction)(int16_t status);

/* The functions, as GetProcAddress finds them. */
static struct {
  SetPropertyFunction SetProperty;
  GetPropertyFunction GetProperty;
  StatusFunction AddHeader;
  StatusFunction AddDetail;
  StatusFunction AddTrailer;
  ResetFunction ResetDetailProperties;
  ResetFunction ResetAllProperties;
  TextFunction GetVersion;
  LayoutInfoFunction GetLayoutInfo;
  ReadFileFunction ReadFile;
  CountFunction GetReadCount;
  ReadPropertyFunction GetReadProperty;
  StatusTextFunction GetStatusText;
} vek;

/* The function type any function pointer may be cast through. */
typedef void (*AnyFunction)(void);

/* Does not return, so the code after a failed check may rely on the pointer or handle that was
   tested. */
static void Fail(const char* what) {
  fprintf(stderr, "load_library_test: %s\n", what);
  exit(1);
}

/* Ends the program when a name is not exported, so no member of vek is left null once main has
   filled them. The lookup takes the plain name, without the underscore and byte count that 32-bit
   __stdcall names otherwise carry. */
static AnyFunction Find(HMODULE library, const char* name) {
  FARPROC function = GetProcAddress(library, name);
  if (function == NULL) {
    fprintf(stderr, "load_library_test: GetProcAddress(\"%s\") failed, error %lu\n", name,
            (unsigned long)GetLastError());
    exit(1);
  }
  return (AnyFunction)function;
}

/* For values that must be accepted: a refusal prints the property, its text and the status, then
   ends the run. */
static void Set(int16_t property, const char* text) {
  const int16_t status = vek.SetProperty(property, text);
  if (status != VEK_OK) {
    fprintf(stderr, "load_library_test: property %d = \"%s\" gave status %d\n", property, text,
            status);
    exit(1);
  }
}

static void Expect(const char* what, int16_t status) {
  if (status != VEK_OK) {
    fprintf(stderr, "load_library_test: %s gave status %d\n", what, status);
    exit(1);
  }
}

/* Number 0 can serve as the end mark of a list because the library knows no property 0. */
struct Property {
  int16_t number;
  const char* text;
};

/* The small batch of tests/support/batch_writer.cc, written to
 * tests/golden/bank01/small_batch.txt. Its dates lie far in the future, so the
 * real clock does not move them. A payment ends at number 0. */
static const struct Property kHeader[] = {
    {VEK_PROP_PROCESS_DATE, "20900701"},
    {VEK_PROP_DUE_DATE, "20900702"},
    {VEK_PROP_ORIGINATOR_NAME, "  Acme Payroll Services Limited  "},
    {VEK_PROP_ORIGINATOR_PARTICULARS, "Wages June"},
    {VEK_PROP_ORIGINATOR_CODE, "  JUN90 "},
    {VEK_PROP_ORIGINATOR_REFERENCE, "Week 26, pay"},
    {VEK_PROP_CUSTOMER_NUMBER, "1234"},
    {VEK_PROP_TRANSACTION_CODE, "50"},
    {0, NULL},
};
/* Four payments in one flat array, each closed by its own end mark. The second gives no code,
   particulars or reference, the third has a line break inside its name, and the fourth is a
   negative zero. The amounts come to 1234.56 + 0.29 + 100.00 + 0.00 = 1334.85, the total checked
   after reading back. */
static const struct Property kPayments[] = {
    {VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"},
    {VEK_PROP_AMOUNT, "1234.56"},
    {VEK_PROP_OTHER_PARTY_NAME, "  Smith, John  "},
    {VEK_PROP_OTHER_PARTY_CODE, "EMP001"},
    {VEK_PROP_OTHER_PARTY_PARTICULARS, "Wages"},
    {VEK_PROP_OTHER_PARTY_REFERENCE, "June week 26 pay"},
    {0, NULL},
    {VEK_PROP_OTHER_PARTY_ACCOUNT, "01-0902-1234560-00"},
    {VEK_PROP_AMOUNT, "0.29"},
    {VEK_PROP_OTHER_PARTY_NAME, "A very long payee name that runs on"},
    {0, NULL},
    {VEK_PROP_OTHER_PARTY_ACCOUNT, "08-6523-1954520-001"},
    {VEK_PROP_AMOUNT, "100.00"},
    {VEK_PROP_OTHER_PARTY_NAME, "Line\r\nBreak Ltd"},
    {VEK_PROP_OTHER_PARTY_CODE, "C3"},
    {VEK_PROP_OTHER_PARTY_PARTICULARS, "Inv 4471"},
    {VEK_PROP_OTHER_PARTY_REFERENCE, "PO-88"},
    {0, NULL},
    {VEK_PROP_OTHER_PARTY_ACCOUNT, "25-2500-1234590-001"},
    {VEK_PROP_AMOUNT, "-0.00"},
    {VEK_PROP_OTHER_PARTY_NAME, "Zero Test"},
    {0, NULL},
};

/* The whole file, or NULL; its length in `size`. */
static char* ReadWholeFile(const char* path, long* size) {
  /* Binary mode keeps CR LF pairs as they are on disk; text mode would shorten them on Windows and
     spoil both the size and the comparison. */
  FILE* file = fopen(path, "rb");
  char* bytes;
  if (file == NULL) return NULL;
  fseek(file, 0, SEEK_END);
  *size = ftell(file);
  fseek(file, 0, SEEK_SET);
  /* The extra byte means an empty file still asks for one byte, so a null result can be taken as a
     failure. The caller frees the buffer. */
  bytes = (char*)malloc((size_t)*size + 1);
  if (bytes == NULL || fread(bytes, 1, (size_t)*size, file) != (size_t)*size) {
    fclose(file);
    /* Reached with a null pointer too when the allocation failed, which free accepts. */
    free(bytes);
    return NULL;
  }
  fclose(file);
  return bytes;
}

/* "a.b.c.d" of the DLL's version resource. */
static void ResourceVersion(HMODULE library, char* text, size_t size) {
  char path[MAX_PATH];
  DWORD ignored = 0;
  DWORD length;
  void* block;
  VS_FIXEDFILEINFO* info = NULL;
  UINT info_size = 0;
  /* Asks the loaded module for its own path, so the resource is read from the very DLL that the
     search for vekturo.dll found. */
  if (GetModuleFileNameA(library, path, sizeof path) == 0) Fail("GetModuleFileNameA failed");
  length = GetFileVersionInfoSizeA(path, &ignored);
  if (length == 0) Fail("the DLL has no version resource");
  block = malloc(length);
  /* The backslash names the root block, which holds the fixed file information. VerQueryValueA
     sets info to an address inside block, so block must stay allocated until the numbers have been
     printed. */
  if (block == NULL || !GetFileVersionInfoA(path, 0, length, block) ||
      !VerQueryValueA(block, "\\", (void**)&info, &info_size) || info == NULL) {
    Fail("the DLL's version resource cannot be read");
  }
  /* Each 32-bit half packs two 16-bit parts, the high word first: 0x00010002 and 0x00030004 would
     print as 1.2.3.4. */
  snprintf(text, size, "%u.%u.%u.%u", (unsigned)HIWORD(info->dwFileVersionMS),
           (unsigned)LOWORD(info->dwFileVersionMS), (unsigned)HIWORD(info->dwFileVersionLS),
           (unsigned)LOWORD(info->dwFileVersionLS));
  free(block);
}

int main(int argc, char** argv) {
  HMODULE library;
  const struct Property* p;
  char version[64];
  char path[1024];
  char golden_path[1024];
  char *written, *golden;
  long written_size = 0, golden_size = 0;
  long offset;

  if (argc != 3) Fail("usage: load_library_test <output folder> <golden folder>");
  library = LoadLibraryA("vekturo.dll");
  if (library == NULL) Fail("LoadLibraryA(\"vekturo.dll\") failed");

  vek.SetProperty = (SetPropertyFunction)Find(library, "VekSetProperty");
  vek.GetProperty = (GetPropertyFunction)Find(library, "VekGetProperty");
  vek.AddHeader = (StatusFunction)Find(library, "VekAddHeader");
  vek.AddDetail = (StatusFunction)Find(library, "VekAddDetail");
  vek.AddTrailer = (StatusFunction)Find(library, "VekAddTrailer");
  vek.ResetDetailProperties = (ResetFunction)Find(library, "VekResetDetailProperties");
  vek.ResetAllProperties = (ResetFunction)Find(library, "VekResetAllProperties");
  vek.GetVersion = (TextFunction)Find(library, "VekGetVersion");
  vek.GetLayoutInfo = (LayoutInfoFunction)Find(library, "VekGetLayoutInfo");
  vek.GetStatusText = (StatusTextFunction)Find(library, "VekGetStatusText");
  vek.ReadFile = (ReadFileFunction)Find(library, "VekReadFile");
  vek.GetReadCount = (CountFunction)Find(library, "VekGetReadCount");
  vek.GetReadProperty = (ReadPropertyFunction)Find(library, "VekGetReadProperty");
  if (strcmp(vek.GetLayoutInfo(14, 1), "pc1") != 0) Fail("VekGetLayoutInfo(14, 1) is not pc1");
  /* The numbers just outside both ends of the range must give an empty string and not a null
     pointer, which strcmp could not take. */
  if (strcmp(vek.GetStatusText(VEK_NO_FILE_NAME), "no file name") != 0 ||
      strcmp(vek.GetStatusText(-1), "") != 0 ||
      strcmp(vek.GetStatusText(VEK_HIGHEST_STATUS + 1), "") != 0) {
    Fail("VekGetStatusText does not give the meanings of the statuses");
  }
  /* A status added below VEK_HIGHEST_STATUS without a meaning is caught here. */
  for (int status = 0; status <= VEK_HIGHEST_STATUS; ++status) {
    if (vek.GetStatusText((int16_t)status)[0] == '\0') Fail("a status without its text");
  }

  /* Three versions have to agree: the one this test was compiled with, the one the library reports
     and, below, the one in the DLL's resource. */
  if (strcmp(vek.GetVersion(), VEK_EXPECTED_VERSION) != 0)
    Fail("VekGetVersion is not the project's version");
  ResourceVersion(library, version, sizeof version);
  if (strcmp(version, vek.GetVersion()) != 0) {
    fprintf(stderr, "load_library_test: version resource %s, library %s\n", version,
            vek.GetVersion());
    return 1;
  }

  vek.ResetAllProperties();
  Set(VEK_PROP_OUTPUT_FOLDER, argv[1]);
  Set(VEK_PROP_BANK_OWN_LAYOUT, "T");
  Set(VEK_PROP_CREATE_NEW_FILE, "T");
  /* The account comes before the file name, whose extension follows from the account's bank:
     load_library_batch is expected back with .txt. */
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "01-0902-1234560-00");
  for (p = kHeader; p->number != 0; ++p) Set(p->number, p->text);
  Set(VEK_PROP_FILE_NAME, "load_library_batch");
  if (strcmp(vek.GetProperty(VEK_PROP_FILE_NAME), "load_library_batch.txt") != 0) {
    Fail("the file name did not get the extension of bank 01");
  }
  /* The folder is read back instead of taken from argv, because the library may add a closing
     separator and the two parts are joined without one. Copying them into path also keeps the name
     past the reset that follows the trailer. */
  snprintf(path, sizeof path, "%s%s", vek.GetProperty(VEK_PROP_OUTPUT_FOLDER),
           vek.GetProperty(VEK_PROP_FILE_NAME));

  Expect("VekAddHeader", vek.AddHeader());
  p = kPayments;
  /* Each round takes one payment: the inner loop stops at its end mark and the step after it moves
     to the next payment. After the fourth mark p equals the end of the array, so the array must
     finish with a mark or the inner loop would run past it. */
  while (p < kPayments + sizeof kPayments / sizeof kPayments[0]) {
    /* Without this reset the second payment, which sets no code of its own, could carry EMP001
       over from the first. */
    vek.ResetDetailProperties();
    for (; p->number != 0; ++p) Set(p->number, p->text);
    ++p;
    Expect("VekAddDetail", vek.AddDetail());
  }
  Expect("VekAddTrailer", vek.AddTrailer());
  if (vek.AddDetail() != VEK_NO_OPEN_FILE) Fail("a detail after the trailer was not refused");
  vek.ResetAllProperties();

  snprintf(golden_path, sizeof golden_path, "%s/bank01/small_batch.txt", argv[2]);
  written = ReadWholeFile(path, &written_size);
  golden = ReadWholeFile(golden_path, &golden_size);
  if (written == NULL) Fail("the batch file cannot be read back");
  if (golden == NULL) Fail("the golden file cannot be read");
  /* Stops at the first differing byte or at the end of the shorter file. The files are equal only
     if offset then matches both sizes: 100 bytes that begin a golden file of 120 stop at 100 and
     fail. */
  for (offset = 0; offset < written_size && offset < golden_size; ++offset) {
    if (written[offset] != golden[offset]) break;
  }
  if (offset != written_size || offset != golden_size) {
    fprintf(stderr, "load_library_test: %s differs from %s at offset %ld (sizes %ld, %ld)\n", path,
            golden_path, offset, written_size, golden_size);
    return 1;
  }
  /* The golden bytes are kept, as they are compared again after the unload. */
  free(written);

  /* The file written reads back with its payments and totals. */
  Expect("VekReadFile", vek.ReadFile(path));
  if (vek.GetReadCount() != 4) Fail("the file read back does not hold 4 payments");
  /* Payments count from 1, while 0 asks for values of the file itself. The fourth account,
     25-2500-1234590-001, already has a three-digit suffix and just loses its dashes. */
  if (strcmp(vek.GetReadProperty(1, VEK_PROP_AMOUNT), "1234.56") != 0 ||
      strcmp(vek.GetReadProperty(4, VEK_PROP_OTHER_PARTY_ACCOUNT), "2525001234590001") != 0 ||
      strcmp(vek.GetReadProperty(0, VEK_PROP_TRAILER_TOTAL), "1334.85") != 0 ||
      strcmp(vek.GetReadProperty(0, VEK_PROP_LAYOUT), "01") != 0) {
    Fail("the file read back does not give the payments and totals written");
  }

  /* The finished file continued, a payment added, and the library unloaded
   * before the trailer: the unload puts the file back as it was. */
  Set(VEK_PROP_CREATE_NEW_FILE, "F");
  /* The reset after the trailer cleared these settings, so they are given again. The kHeader
     values are not, and the header must still be accepted for the continued file. */
  Set(VEK_PROP_OUTPUT_FOLDER, argv[1]);
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "01-0902-1234560-00");
  Set(VEK_PROP_FILE_NAME, "load_library_batch");
  Expect("VekAddHeader continuing the file", vek.AddHeader());
  /* Stops at the first end mark, so just the first payment is added. */
  for (p = kPayments; p->number != 0; ++p) Set(p->number, p->text);
  Expect("VekAddDetail in the continued file", vek.AddDetail());
  /* This gives up the one handle the program loaded, and the pointers in vek must not be called
     afterwards. The checks below work on path, a copy of the name, and on the file itself. */
  if (!FreeLibrary(library)) Fail("FreeLibrary failed");
  written = ReadWholeFile(path, &written_size);
  /* The file equalled the golden one before it was continued, so the golden bytes also show what
     it must be restored to. */
  if (written == NULL || written_size != golden_size ||
      memcmp(written, golden, (size_t)golden_size) != 0) {
    Fail("unloading the library did not put the continued file back");
  }
  /* The golden path is no longer needed, so its buffer is reused for the name of the journal
     beside the batch file. */
  snprintf(golden_path, sizeof golden_path, "%s.vekjournal", path);
  if (GetFileAttributesA(golden_path) != INVALID_FILE_ATTRIBUTES) Fail("the journal was left");
  free(written);
  free(golden);
  /* Reached when every check has passed; an earlier failure leaves the batch in the output folder. */
  DeleteFileA(path);

  printf("load_library_test: %ld bytes, equal to the golden file, put back at unload\n",
         written_size);
  return 0;
}
