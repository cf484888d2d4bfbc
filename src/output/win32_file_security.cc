// Owners and writers of a file read off its security descriptor, and the
// descriptor of a file private to its creator, on the advapi32 security API.
#include "output/win32_file_security.h"

#include <aclapi.h>

namespace vekturo {

namespace {

// Every right that lets a holder change the file's bytes, its attributes, its
// access list or its owner, or delete it.
constexpr ACCESS_MASK kWritingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                       FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER |
                                       GENERIC_WRITE | GENERIC_ALL;

std::vector<BYTE> CopyOfSid(PSID sid) {
  const BYTE* bytes = static_cast<const BYTE*>(sid);
  return std::vector<BYTE>(bytes, bytes + ::GetLengthSid(sid));
}

// LocalSystem or the Administrators group: the system's own, whom no file
// of a user can keep out.
bool SystemSid(PSID sid) {
  for (WELL_KNOWN_SID_TYPE type : {WinLocalSystemSid, WinBuiltinAdministratorsSid}) {
    BYTE known[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof known;
    if (::CreateWellKnownSid(type, nullptr, known, &size) && ::EqualSid(sid, known)) return true;
  }
  return false;
}

// The owner SIDs met so far; an owner's number is its place here plus one.
// Shared by every thread of the process.
SRWLOCK owners_lock = SRWLOCK_INIT;
std::vector<std::vector<BYTE>>& OwnersMet() {
  static std::vector<std::vector<BYTE>> owners;
  return owners;
}

// The process token's user; false (error left by the call) when the token
// cannot be read.
bool RunningUserSid(std::vector<BYTE>& sid) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size > 0 ? size : 1);
  const bool told = ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) != 0;
  const DWORD error = ::GetLastError();
  ::CloseHandle(token);
  ::SetLastError(error);
  if (!told) return false;
  sid = CopyOfSid(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
  return true;
}

// Whether the allow entry `ace` applies to the file itself and grants
// writing to a SID other than `owner` and the system's own.
bool GrantsWritingToOthers(const ACE_HEADER* ace, PSID owner) {
  if ((ace->AceFlags & INHERIT_ONLY_ACE) != 0) return false;
  switch (ace->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: {
      // The callback entry's layout starts as the plain one's.
      const ACCESS_ALLOWED_ACE* allowed = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(ace);
      if ((allowed->Mask & kWritingRights) == 0) return false;
      PSID sid = const_cast<DWORD*>(&allowed->SidStart);
      return !::EqualSid(sid, owner) && !SystemSid(sid);
    }
    case ACCESS_ALLOWED_COMPOUND_ACE_TYPE:
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
      // Entries no file should carry, whose SID is not where the plain
      // entry keeps it: any writing they grant counts as granted to others.
      return (reinterpret_cast<const ACCESS_ALLOWED_ACE*>(ace)->Mask & kWritingRights) != 0;
    default:
      return false;  // denying and auditing entries grant nothing
  }
}

bool OthersMayWrite(PACL list, PSID owner) {
  if (list == nullptr) return true;
  for (DWORD i = 0; i < list->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(list, i, &ace)) return true;
    if (GrantsWritingToOthers(static_cast<const ACE_HEADER*>(ace), owner)) return true;
  }
  return false;
}

}  // namespace

uint32_t OwnerNumber(PSID sid) {
  if (SystemSid(sid)) return 0;
  const std::vector<BYTE> key = CopyOfSid(sid);
  ::AcquireSRWLockExclusive(&owners_lock);
  std::vector<std::vector<BYTE>>& owners = OwnersMet();
  std::size_t place = 0;
  while (place < owners.size() && owners[place] != key) ++place;
  if (place == owners.size()) owners.push_back(key);
  ::ReleaseSRWLockExclusive(&owners_lock);
  return static_cast<uint32_t>(place + 1);
}

uint32_t RunningUserNumber() {
  std::vector<BYTE> sid;
  if (!RunningUserSid(sid)) return kUnknownOwner;
  return OwnerNumber(sid.data());
}

bool ReadOwnerFacts(PSECURITY_DESCRIPTOR descriptor, FileFacts& facts) {
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (!::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted)) return false;
  if (owner == nullptr || !::IsValidSid(owner)) {
    ::SetLastError(ERROR_INVALID_SECURITY_DESCR);
    return false;
  }
  BOOL present = FALSE;
  PACL list = nullptr;
  if (!::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted)) return false;
  facts.owner = OwnerNumber(owner);
  facts.others_may_write = OthersMayWrite(present ? list : nullptr, owner);
  return true;
}

bool HandleOwnerFacts(HANDLE handle, FileFacts& facts) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD status = ::GetSecurityInfo(handle, SE_FILE_OBJECT,
                                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                         nullptr, nullptr, nullptr, nullptr, &descriptor);
  if (status != ERROR_SUCCESS) {
    ::SetLastError(status);
    return false;
  }
  const bool read = ReadOwnerFacts(descriptor, facts);
  const DWORD error = ::GetLastError();
  ::LocalFree(descriptor);
  ::SetLastError(error);
  return read;
}

PrivateFileSecurity::PrivateFileSecurity() {
  if (!RunningUserSid(user_)) return;
  PSID user = user_.data();
  // One allow entry: the list's header, the entry's header and mask, the SID
  // (of which the entry's SidStart is the first four bytes).
  list_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + user_.size());
  PACL list = reinterpret_cast<PACL>(list_.data());
  made_ = ::InitializeAcl(list, static_cast<DWORD>(list_.size()), ACL_REVISION) &&
          ::AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, user) &&
          ::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
          ::SetSecurityDescriptorOwner(&descriptor_, user, FALSE) &&
          ::SetSecurityDescriptorDacl(&descriptor_, TRUE, list, FALSE) &&
          ::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
  attributes_.nLength = sizeof attributes_;
  attributes_.lpSecurityDescriptor = &descriptor_;
  attributes_.bInheritHandle = FALSE;
}

}  // namespace vekturo
