// A program of its own that continues a batch file through the library, as
// a payroll program would, for the tool's end-to-end cases:
//   continue_with_library FOLDER FILE COUNT AMOUNT [finish|unfinished|retry]
// continues bank 01's FILE in FOLDER (account 01-1840-0219931-00) with COUNT
// payments of AMOUNT to 12-3140-0123452-00.
//   finish      ends with the trailer: exit 0, or 1 with the status and why
//   unfinished  ends the process after the payments, before the trailer, as
//               a killed run would: its journal stays beside the file
//   retry       as finish, trying again while another writer holds the file
// A refusal because another writer holds the file exits 3.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "vekturo.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

int Fail(const char* call, int16_t status) {
  std::fprintf(stderr, "continue_with_library: %s: %d: %s\n", call, status,
               VekGetProperty(VEK_PROP_PROBLEM));
  return 1;
}

// Ends the process at once, as a kill would: no trailer, and none of the
// library's clean-up (on Windows not even its DLL's detach, which would put
// the file back).
[[noreturn]] void EndAsIfKilled() {
#ifdef _WIN32
  ::TerminateProcess(::GetCurrentProcess(), 0);
#endif
  std::_Exit(0);
}

int16_t Begin(const char* folder, const char* file) {
  VekResetAllProperties();
  VekSetProperty(VEK_PROP_OUTPUT_FOLDER, folder);
  VekSetProperty(VEK_PROP_CREATE_NEW_FILE, "F");
  VekSetProperty(VEK_PROP_ORIGINATOR_ACCOUNT, "01-1840-0219931-00");
  VekSetProperty(VEK_PROP_PROCESS_DATE, "20490314");
  VekSetProperty(VEK_PROP_DUE_DATE, "20490315");
  VekSetProperty(VEK_PROP_FILE_NAME, file);
  return VekAddHeader();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: continue_with_library FOLDER FILE COUNT AMOUNT [MODE]\n");
    return 2;
  }
  const std::string mode = argc > 5 ? argv[5] : "finish";
  int16_t status = Begin(argv[1], argv[2]);
  // Another writer holds the file for as long as one run of the tool takes.
  for (int attempt = 0; mode == "retry" && status == VEK_CANNOT_CREATE_FILE && attempt < 5000;
       ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    status = Begin(argv[1], argv[2]);
  }
  if (status == VEK_CANNOT_CREATE_FILE) return 3;
  if (status != VEK_OK) return Fail("VekAddHeader", status);
  for (int n = 0; n < std::atoi(argv[3]); ++n) {
    VekResetDetailProperties();
    VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
    VekSetProperty(VEK_PROP_AMOUNT, argv[4]);
    VekSetProperty(VEK_PROP_OTHER_PARTY_NAME, "Library payee");
    status = VekAddDetail();
    if (status != VEK_OK) return Fail("VekAddDetail", status);
  }
  if (mode == "unfinished") EndAsIfKilled();
  status = VekAddTrailer();
  if (status != VEK_OK) return Fail("VekAddTrailer", status);
  VekResetAllProperties();
  return 0;
}
