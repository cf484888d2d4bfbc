// Holds a staging folder's lock file as a running vekbatch.exe holds its own,
// for as long as a command runs, for the tool's end-to-end cases on Windows:
//   hold_lock LOCK COMMAND [ARGUMENT...]
// opens the existing file LOCK with no sharing (so that it cannot be deleted
// while the command runs), runs COMMAND with the arguments and this
// program's standard streams, and exits with its exit status. A POSIX case
// holds the lock with flock(1) instead.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// One argument as the C runtime of the program started splits its command
// line back into arguments: quoted when it holds a blank or a quote, each
// quote and the backslashes before a quote or the closing quote doubled.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    quoted.append(backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

int Fail(const char* what) {
  std::fprintf(stderr, "hold_lock: %s: Windows error %lu\n", what, GetLastError());
  return 125;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hold_lock LOCK COMMAND [ARGUMENT...]\n");
    return 2;
  }
  HANDLE lock =
      CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (lock == INVALID_HANDLE_VALUE) return Fail("the lock file cannot be opened");

  std::wstring command_line = Quoted(argv[2]);
  for (int n = 3; n < argc; ++n) command_line += L" " + Quoted(argv[n]);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[2], &command_line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    return Fail("the command cannot be started");
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 125;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(lock);
  return static_cast<int>(exit_code);
}
