// A full disk (or a full quota) named as such, whichever step found it: the
// library writing the staged batch or its journal, or the tool making the
// staging folder, copying a file to continue, syncing or renaming.
#ifndef VEKBATCH_NO_SPACE_H
#define VEKBATCH_NO_SPACE_H

#include <string>
#include <system_error>

namespace vekbatch {

constexpr const char* kNoSpaceLeft = "no space left on the device";

// Whether the system reported that no space is left: ENOSPC, or EDQUOT for a
// quota (on Windows ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL).
bool IsNoSpace(const std::error_code& error);

// What the tool says of a failure the system reported: kNoSpaceLeft for no
// space, else the system's own words.
std::string SystemWords(const std::error_code& error);

// Whether the library's last refusal (its problem text, property 37) ends
// with the system's words for no space: the library's status alone (13)
// does not tell a full disk from a damaged file.
bool LibraryFoundNoSpace();

}  // namespace vekbatch

#endif  // VEKBATCH_NO_SPACE_H
