/*
 * Tells a full disk or quota apart from other system errors; SystemWords asks IsNoSpace before
 * falling back on the error's own message.
 */
#include "no_space.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vekbatch {

bool IsNoSpace(const std::error_code& error) {
  // The same number can mean different errors in different categories, so each is compared within
  // its own.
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

}  // namespace vekbatch
