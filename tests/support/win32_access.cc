/*
 * Reads a file's owner and access list through the Win32 security calls, and changes them for
 * tests. SIDs are turned into text at once, so a FileAccess holds nothing that belongs to a system
 * buffer. GiveToAnotherOwner picks one of two ways to change the owner, depending on UnderWine,
 * and trusts neither one's own report: it reads the owner before and after with ReadFileAccess and
 * compares. Failures come back as false or as an empty text. Outside Windows the file compiles to
 * nothing.
 */
#ifdef _WIN32
#include "support/win32_access.h"

#include <aclapi.h>
#include <sddl.h>

namespace vekturo {
namespace testing {

namespace {

std::string SidText(PSID sid) {
  char* text = nullptr;
  // The system allocates the text, so it is copied and then released with LocalFree.
  if (!::ConvertSidToStringSidA(sid, &text)) return "";
  std::string result(text);
  ::LocalFree(text);
  return result;
}

// A user SID of a domain no machine has.
constexpr const char* kStrangerSid = "S-1-5-21-1111111111-2222222222-3333333333-1234";

bool GiveToStrangerThroughDescriptor(const std::string& path) {
  PSID stranger = nullptr;
  if (!::ConvertStringSidToSidA(kStrangerSid, &stranger)) return false;
  // Setting an owner other than oneself takes the right to restore files.
  HANDLE token = nullptr;
  if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) {
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // This can only switch on a right the token already holds. The result goes unchecked because
    // without the right the owner change below fails and gives false.
    if (::LookupPrivilegeValueA(nullptr, "SeRestorePrivilege", &privileges.Privileges[0].Luid)) {
      ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    }
    ::CloseHandle(token);
  }
  std::string name = path;
  // The name parameter is not const, hence the copy. Only the owner flag is given, so the null
  // group and lists are ignored and the file's access list stays.
  const DWORD status = ::SetNamedSecurityInfoA(&name[0], SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                               stranger, nullptr, nullptr, nullptr);
  ::LocalFree(stranger);
  return status == ERROR_SUCCESS;
}

// Under Wine a Windows program may start a Unix one.
bool GiveToStrangerThroughUnixOwner(const std::string& path) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  // The step through void (*)() keeps compilers from warning about a cast between unlike function
  // types. Outside Wine the lookup gives null.
  const auto unix_name = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
      ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (unix_name == nullptr) return false;
  // Widens byte by byte, so the path must be plain ASCII.
  std::wstring wide(path.begin(), path.end());
  char* native = unix_name(wide.c_str());
  if (native == nullptr) return false;
  // The quotes keep a path with spaces in one argument.
  std::string command = "/usr/bin/chown 4321 \"" + std::string(native) + "\"";
  ::HeapFree(::GetProcessHeap(), 0, native);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // Success means only that the program was started. It may not have changed the owner yet, which
  // is why GiveToAnotherOwner polls.
  if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return false;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

}  // namespace

bool UnderWine() {
  return ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

std::string RunningUserSid() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return "";
  // A SID takes at most 8 + 15 * 4 = 68 bytes and the TOKEN_USER before it 16 on a 64-bit system,
  // so 256 is ample. The SID pointer leads into this buffer and must be read before returning.
  BYTE buffer[256];
  DWORD size = 0;
  const bool told = ::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) != 0;
  ::CloseHandle(token);
  return told ? SidText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid) : "";
}

bool ReadFileAccess(const std::string& path, FileAccess& access) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PSID owner = nullptr;
  PACL list = nullptr;
  std::string name = path;
  // `owner` and `list` point into `descriptor`, which is therefore freed only after the last entry
  // is copied. On failure `access` keeps its old contents.
  if (::GetNamedSecurityInfoA(&name[0], SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                              nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  access = FileAccess();
  access.owner = owner != nullptr ? SidText(owner) : "";
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (::GetSecurityDescriptorControl(descriptor, &control, &revision)) {
    access.protected_list = (control & SE_DACL_PROTECTED) != 0;
  }
  // A file with no list at all leaves `entries` empty, just as an empty list does.
  for (DWORD i = 0; list != nullptr && i < list->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(list, i, &ace)) continue;
    // Allow and deny entries share this layout. SidStart is the first word of the SID itself, so
    // its address serves as the SID pointer.
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
    access.entries.push_back(
        {allowed->Header.AceType, allowed->Mask, SidText(const_cast<DWORD*>(&allowed->SidStart))});
  }
  ::LocalFree(descriptor);
  return true;
}

bool LetEveryoneWrite(const std::string& path) {
  // Allows full access to the running user and to the system account (SY), then read (FR) and
  // write (FW) to everyone (WD).
  const std::string text =
      "D:(A;;FA;;;" + RunningUserSid() + ")(A;;FA;;;SY)(A;;FR;;;WD)(A;;FW;;;WD)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(text.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
    return false;
  }
  BOOL present = FALSE, defaulted = FALSE;
  PACL list = nullptr;
  ::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
  std::string name = path;
  // `list` lies inside `descriptor`, so the descriptor is freed only after this call.
  const DWORD status = ::SetNamedSecurityInfoA(&name[0], SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                               nullptr, nullptr, list, nullptr);
  ::LocalFree(descriptor);
  return status == ERROR_SUCCESS;
}

bool GiveToAnotherOwner(const std::string& path) {
  FileAccess before, after;
  if (!ReadFileAccess(path, before)) return false;
  if (UnderWine() ? !GiveToStrangerThroughUnixOwner(path)
                  : !GiveToStrangerThroughDescriptor(path)) {
    return false;
  }
  // Wine gives no handle to wait on for a Unix program it starts: the owner
  // is read back until it changes (at once on Windows).
  for (int attempt = 0; attempt < 100; ++attempt) {
    // With 100 tries and 50 ms between them, the wait ends after about 5 seconds.
    if (!ReadFileAccess(path, after)) return false;
    // A change alone is not enough: a file that first belonged to someone else could have passed
    // to the running user, which counts as failure.
    if (after.owner != before.owner) return after.owner != RunningUserSid();
    ::Sleep(50);
  }
  return false;
}

}  // namespace testing
}  // namespace vekturo
#endif  // _WIN32
