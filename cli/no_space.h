// A full disk (or a full quota) named as such where the tool itself meets it:
// making the staging folder or the staged file, copying a file to continue,
// syncing or renaming. The library's own texts end with the system's words,
// and these are the same words.
#ifndef VEKBATCH_NO_SPACE_H
#define VEKBATCH_NO_SPACE_H

#include <string>
#include <system_error>

namespace vekbatch {

constexpr const char* kNoSpaceLeft = "no space left on device";

// Whether the system reported that no space is left: ENOSPC, or EDQUOT for a
// quota (on Windows ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL).
bool IsNoSpace(const std::error_code& error);

// What the tool says of a failure the system reported: kNoSpaceLeft for no
// space, else the system's own words.
std::string SystemWords(const std::error_code& error);

}  // namespace vekbatch

#endif  // VEKBATCH_NO_SPACE_H
