// Reading and changing who owns a file and who may use it, on Windows, for
// tests of the file layer's owner checks. Under Wine, which keeps a file's
// owner and access in its Unix owner and mode, the owner is changed there.
#pragma once
#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

namespace vekturo {
namespace testing {

// One entry of an access list: its type (allow, deny...), rights and SID.
struct AccessEntry {
  BYTE type;
  ACCESS_MASK rights;
  std::string sid;  // "S-1-5-18"
};

struct FileAccess {
  std::string owner;  // the owner's SID
  bool protected_list = false;
  std::vector<AccessEntry> entries;
};

// Whether the program runs under Wine (its ntdll says so).
bool UnderWine();

// The SID of the process token's user, as "S-1-5-21-...".
std::string RunningUserSid();

// The owner and access list of the file at `path`; false when they cannot
// be read.
bool ReadFileAccess(const std::string& path, FileAccess& access);

// Gives the file an access list that lets everyone write it besides its
// owner's full control; false when the system refuses.
bool LetEveryoneWrite(const std::string& path);

// Gives the file to an owner who is neither the running user nor the
// system's own: on Windows through its descriptor (which takes the right to
// restore files), under Wine through the Unix owner (which takes root).
// True when the file's owner then reads back as another SID.
bool GiveToAnotherOwner(const std::string& path);

}  // namespace testing
}  // namespace vekturo

#endif  // _WIN32
