// The arguments on Windows. The C runtime gives main its arguments in the
// ANSI code page with best fit: a character the code page lacks becomes a
// near one or "?", silently. So they are read again from the command line as
// the system keeps it and turned into the code page without best fit.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "program_arguments.h"
#include "win32_program_arguments.h"

namespace vekbatch {

namespace {

// The text `argument` becomes in `code_page`; `lost` tells whether a
// character had no place there. Without best fit, such a character becomes
// "?".
std::string InCodePage(const std::wstring& argument, unsigned code_page, bool* lost) {
  // UTF-8 holds every character; its conversion takes neither the flag nor a
  // default character, and refuses a lone surrogate instead.
  const bool utf8 = code_page == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = FALSE;
  BOOL* used_default = utf8 ? nullptr : &defaulted;
  const int length = static_cast<int>(argument.size());
  const int size = ::WideCharToMultiByte(code_page, flags, argument.data(), length, nullptr, 0,
                                         nullptr, used_default);
  std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    ::WideCharToMultiByte(code_page, flags, argument.data(), length, &text[0], size, nullptr,
                          used_default);
  *lost = defaulted || (size == 0 && length > 0);
  return text;
}

}  // namespace

bool ArgumentInCodePage(const std::wstring& argument, unsigned code_page, std::string* text,
                        std::string* shown) {
  bool lost = false;
  *text = InCodePage(argument, code_page, &lost);
  if (!lost) return true;
  // Each character the code page lacks, shown as "?".
  shown->clear();
  for (const wchar_t c : argument) {
    bool missing = false;
    const std::string one = InCodePage(std::wstring(1, c), code_page, &missing);
    *shown += missing ? "?" : one;
  }
  return false;
}

bool ProgramArguments(int argc, char** argv, std::vector<std::string>* arguments,
                      std::string* refusal) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // Without the system's own command line, the runtime's arguments are all
  // there is.
  if (wide == nullptr || count != argc) {
    if (wide != nullptr) ::LocalFree(wide);
    arguments->assign(argv, argv + argc);
    return true;
  }
  // The program's own path is the system's, and is not handed on.
  arguments->assign(1, argv[0]);
  const unsigned code_page = ::GetACP();
  bool held = true;
  for (int i = 1; i < count && held; ++i) {
    std::string text, shown;
    held = ArgumentInCodePage(wide[i], code_page, &text, &shown);
    if (held) {
      arguments->push_back(text);
    } else {
      *refusal = "vekbatch: argument \"" + shown +
                 "\": holds a character that the Windows code page " + std::to_string(code_page) +
                 " cannot hold (shown as \"?\"); names and texts reach the library in that code "
                 "page, and a near letter in its place would name another file: give it in the "
                 "code page's characters\n";
    }
  }
  ::LocalFree(wide);
  return held;
}

}  // namespace vekbatch
