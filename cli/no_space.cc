#include "no_space.h"

#include <cerrno>
#include <cstring>

#include "vekturo.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vekbatch {

namespace {

// The system's words for `code` as the library ends its problem texts with
// them: the first letter lower-cased ("no space left on device").
std::string LibraryWords(const std::error_code& code) {
  std::string text = code.message();
  if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return !end.empty() && text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool IsNoSpace(const std::error_code& error) {
  if (error.category() == std::generic_category())
    return error.value() == ENOSPC
#ifdef EDQUOT
           || error.value() == EDQUOT
#endif
        ;
#ifdef _WIN32
  if (error.category() == std::system_category())
    return error.value() == ERROR_DISK_FULL || error.value() == ERROR_HANDLE_DISK_FULL;
#endif
  return error == std::errc::no_space_on_device;
}

std::string SystemWords(const std::error_code& error) {
  return IsNoSpace(error) ? kNoSpaceLeft : error.message();
}

bool LibraryFoundNoSpace() {
  const std::string problem = VekGetProperty(VEK_PROP_PROBLEM);
  if (EndsWith(problem, LibraryWords(std::make_error_code(std::errc::no_space_on_device))))
    return true;
#ifdef EDQUOT
  if (EndsWith(problem, LibraryWords(std::error_code(EDQUOT, std::generic_category()))))
    return true;
#endif
  return false;
}

}  // namespace vekbatch
