// Who owns a file and who besides may write it, as Windows keeps them: in the
// file's security descriptor, as SIDs and an access list. The Windows file
// layer gives them in the form FileFacts carries on POSIX, so that the check
// of a file found in a shared folder is one on both systems:
// - `owner` is a number this process gives each owner SID the first time it
//   meets it (1, 2, ...), and 0 for the system's own owners (LocalSystem and
//   the Administrators group), as root's user id is 0;
// - `others_may_write` says whether an allow entry that applies to the file
//   grants writing to any SID but the owner's and the system's own.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <vector>

#include "output/file_system.h"

namespace vekturo {

// The owner number of no SID: the running user when the process token
// cannot be read, and the owner of a file whose descriptor was not read.
constexpr uint32_t kUnknownOwner = 0xFFFFFFFFu;

// The owner number of `sid` (see above).
uint32_t OwnerNumber(PSID sid);

// The owner number of the process token's user; kUnknownOwner (error left by
// the call) when the token cannot be read.
uint32_t RunningUserNumber();

// Fills `owner` and `others_may_write` of `facts` from `descriptor`; false
// (ERROR_INVALID_SECURITY_DESCR), `facts` unchanged, when it names no owner. A descriptor without
// an access list lets everyone do everything: others may write.
bool ReadOwnerFacts(PSECURITY_DESCRIPTOR descriptor, FileFacts& facts);

// As ReadOwnerFacts, for the file open at `handle` (which needs READ_CONTROL);
// false (error left by the call), `facts` unchanged, when its descriptor
// cannot be read.
bool HandleOwnerFacts(HANDLE handle, FileFacts& facts);

// A security descriptor for a new file that is its creator's alone: owned by
// the running user, with one allow entry granting that user full control,
// protected from the entries the folder would have it inherit.
class PrivateFileSecurity {
 public:
  PrivateFileSecurity();
  PrivateFileSecurity(const PrivateFileSecurity&) = delete;
  PrivateFileSecurity& operator=(const PrivateFileSecurity&) = delete;

  // What CreateFile takes; null (error left by the call) when the running
  // user cannot be told or the descriptor not made.
  SECURITY_ATTRIBUTES* Attributes() { return made_ ? &attributes_ : nullptr; }

 private:
  std::vector<BYTE> user_;
  std::vector<BYTE> list_;
  SECURITY_DESCRIPTOR descriptor_ = {};
  SECURITY_ATTRIBUTES attributes_ = {};
  bool made_ = false;
};

}  // namespace vekturo
