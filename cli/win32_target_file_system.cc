// The tool's file operations on the kernel32 file API. Windows keeps owners
// and rights in access lists, which a new folder or file inherits from the
// folder it is made in; a file opened with no sharing cannot be opened,
// renamed or deleted by anyone else while it is open.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include "no_space.h"
#include "target_file_system.h"

namespace vekbatch {

namespace fs = std::filesystem;

namespace {

std::string SystemMessage(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION
             ? kHeldElsewhere
             : "cannot be opened for writing (system error " + std::to_string(code) + ")";
}

std::error_code LastErrorCode() {
  return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
}

// How often, and how many milliseconds apart, the move into place is tried
// while something has the file open for a moment: a tenth of a second.
constexpr int kMoveAttempts = 50;
constexpr DWORD kMovePause = 2;

// How often, and how many milliseconds apart, a staging folder's removal is
// tried: a quarter of a second at most.
constexpr int kRemoveAttempts = 25;
constexpr DWORD kRemovePause = 10;

std::string MoveFailure(DWORD code) {
  if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return kHeldElsewhere;
  return "the finished batch cannot be moved into place: " +
         SystemWords(std::error_code(static_cast<int>(code), std::system_category()));
}

// Whether another writer has the file open: Windows then refuses to rename
// over it ("access denied", as for a file that may not be replaced).
bool HeldByAnother(const fs::path& path) {
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    ::CloseHandle(handle);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  return ::GetFileInformationByHandle(a, &first) && ::GetFileInformationByHandle(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

// Closes the handle on every path.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Close() {
    if (valid()) ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

class Win32HeldBatchFile : public HeldBatchFile {
 public:
  explicit Win32HeldBatchFile(HANDLE handle) : handle_(handle) {}

  // The file held, for reading its access list.
  HANDLE handle() const { return handle_.get(); }

  bool StillAt(const fs::path& path) const override {
    if (!handle_.valid()) return false;
    const Handle now(::CreateFileW(path.c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return now.valid() && SameFile(handle_.get(), now.get());
  }

  // Reads the held file itself, as the POSIX form does: std::filesystem's
  // copy_file cannot be used here, since MinGW's takes any two files of a
  // drive for the same one (Windows gives no inode) and refuses with "File
  // exists".
  bool CopyInto(const fs::path& to, std::string* reason) const override {
    const Handle copy(::CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!copy.valid()) {
      *reason = SystemMessage(::GetLastError());
      return false;
    }
    char buffer[65536];
    unsigned long long offset = 0;
    bool copied = handle_.valid();
    while (copied) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
      DWORD got = 0;
      if (!::ReadFile(handle_.get(), buffer, sizeof buffer, &got, &at)) {
        copied = ::GetLastError() == ERROR_HANDLE_EOF;
        break;
      }
      if (got == 0) break;
      // A short write is followed by one of the rest, which on a full disk
      // fails with the system's reason.
      for (DWORD done = 0; copied && done < got;) {
        DWORD put = 0;
        copied = ::WriteFile(copy.get(), buffer + done, got - done, &put, nullptr) != 0;
        if (copied && put == 0) {
          ::SetLastError(ERROR_HANDLE_DISK_FULL);
          copied = false;
        }
        done += put;
      }
      offset += got;
    }
    if (!copied) *reason = SystemWords(LastErrorCode());
    return copied;
  }

  // Windows renames over no open file: the hold ends just before the move.
  // The name is never empty, so that no writer takes the file for missing and
  // begins a new one there. Any open of the file, even one that only looks at
  // it, makes the move fail: it is tried again for a moment. A writer that
  // took the file in that instant keeps it; the move then fails and leaves it
  // as it was, and this run is refused as the hold would have refused it.
  bool ReplaceBy(const fs::path& staged, const fs::path& target, std::string* reason) override {
    handle_.Close();
    DWORD code = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
      if (attempt > 0) ::Sleep(kMovePause);
      if (::MoveFileExW(staged.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
      }
      code = ::GetLastError();
      if (code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION) break;
      if (HeldByAnother(target)) {
        *reason = kHeldElsewhere;
        return false;
      }
    }
    *reason = MoveFailure(code);
    return false;
  }

 private:
  Handle handle_;
};

// A file opened with no sharing cannot be deleted while it is open: the lock
// file is held so.
class Win32HeldFolder : public HeldFolder {
 public:
  explicit Win32HeldFolder(fs::path path) : path_(std::move(path)) {}
  // Another run looking for leftovers may have the folder or a file in it
  // open for a moment, and Windows removes no folder while it is open: the
  // removal is tried again for a short while.
  ~Win32HeldFolder() override {
    lock_.reset();  // an open file cannot be removed
    for (int attempt = 0; attempt < kRemoveAttempts; ++attempt) {
      if (RemoveStagingFolder(path_)) return;
      ::Sleep(kRemovePause);
    }
  }

  bool TakeLock(const std::string& name, std::error_code* error) {
    lock_ =
        std::make_unique<Handle>(::CreateFileW((path_ / name).c_str(), GENERIC_WRITE, 0, nullptr,
                                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (lock_->valid()) return true;
    *error = LastErrorCode();
    return false;
  }

  const fs::path& path() const override { return path_; }

  static bool CreateNew(const fs::path& path, PSECURITY_DESCRIPTOR security,
                        std::error_code* error) {
    SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
    const Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0,
                                    security == nullptr ? nullptr : &attributes, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) return true;
    *error = LastErrorCode();
    return false;
  }

  // Creates the file with `security`, its owner included, with the
  // privilege to restore files switched on for the moment when the run has
  // it: without that privilege no one may make a file another user's.
  static bool CreateAsOwner(const fs::path& path, PSECURITY_DESCRIPTOR security,
                            std::error_code* error) {
    HANDLE token = nullptr;
    TOKEN_PRIVILEGES restore{}, before{};
    DWORD before_size = sizeof before;
    bool switched = false;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token) &&
        ::LookupPrivilegeValueW(nullptr, L"SeRestorePrivilege", &restore.Privileges[0].Luid)) {
      restore.PrivilegeCount = 1;
      restore.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
      switched =
          ::AdjustTokenPrivileges(token, FALSE, &restore, sizeof before, &before, &before_size) &&
          ::GetLastError() == ERROR_SUCCESS;
    }
    const bool created = CreateNew(path, security, error);
    if (switched) ::AdjustTokenPrivileges(token, FALSE, &before, 0, nullptr, nullptr);
    if (token != nullptr) ::CloseHandle(token);
    return created;
  }

  // With no file to replace, the file inherits the folder's access list, as
  // any file made there. A replacing file is made with the access list of
  // the file it replaces, its protected or inherited state and its owner:
  // never, not even while it is written, is it more readable than that file.
  bool CreateFile(const std::string& name, const HeldBatchFile* replaced,
                  std::error_code* error) const override {
    const fs::path path = path_ / PathOfText(name);
    if (replaced == nullptr) return CreateNew(path, nullptr, error);
    const auto* held = static_cast<const Win32HeldBatchFile*>(replaced);
    PSECURITY_DESCRIPTOR found = nullptr;
    PSID owner = nullptr;
    PACL access = nullptr;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    const DWORD code = ::GetSecurityInfo(held->handle(), SE_FILE_OBJECT,
                                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                         &owner, nullptr, &access, nullptr, &found);
    // A file system that keeps no access lists (FAT) has none to keep.
    if (code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_FUNCTION)
      return CreateNew(path, nullptr, error);
    if (code != ERROR_SUCCESS) {
      *error = std::error_code(static_cast<int>(code), std::system_category());
      return false;
    }
    ::GetSecurityDescriptorControl(found, &control, &revision);
    // The same list, and the same state: protected from what the folder
    // passes on, or taking it as that file did.
    const SECURITY_DESCRIPTOR_CONTROL kept =
        control & (SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED | SE_DACL_AUTO_INHERIT_REQ);
    SECURITY_DESCRIPTOR security;
    ::InitializeSecurityDescriptor(&security, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorDacl(&security, TRUE, access, FALSE);
    ::SetSecurityDescriptorControl(&security, kept, kept);
    ::SetSecurityDescriptorOwner(&security, owner, FALSE);
    bool created = CreateAsOwner(path, &security, error);
    if (!created && error->value() == ERROR_INVALID_OWNER) {
      // Making the file another user's takes the privilege to restore files
      // (an administrator's run has it). Without it the batch becomes the
      // running user's, as a colleague's file a user saves in a team folder
      // does; its access list, which says who may read it, is kept whole.
      ::SetSecurityDescriptorOwner(&security, nullptr, FALSE);
      error->clear();
      created = CreateNew(path, &security, error);
    }
    ::LocalFree(found);
    return created;
  }

 private:
  fs::path path_;
  std::unique_ptr<Handle> lock_;
};

class Win32TargetFileSystem : public TargetFileSystem {
 public:
  std::unique_ptr<HeldBatchFile> Hold(const fs::path& path, std::string* reason) override {
    // Others may read it; no one else may write it. Sharing its deletion lets
    // the file be renamed away under the hold, which StillAt then sees.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD code = ::GetLastError();
      // It was there when the run looked: another run's finished batch is
      // taking its place.
      *reason = code == ERROR_FILE_NOT_FOUND ? "was replaced by another run meanwhile: try again"
                                             : SystemMessage(code);
      return nullptr;
    }
    return std::make_unique<Win32HeldBatchFile>(handle);
  }

  std::unique_ptr<HeldFolder> MakeStagingFolder(const fs::path& path, const std::string& lock,
                                                std::error_code* error) override {
    if (!::CreateDirectoryW(path.c_str(), nullptr)) {
      const DWORD code = ::GetLastError();
      *error = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS
                   ? std::make_error_code(std::errc::file_exists)
                   : std::error_code(static_cast<int>(code), std::system_category());
      return nullptr;
    }
    auto folder = std::make_unique<Win32HeldFolder>(path);
    if (!folder->TakeLock(lock, error)) return nullptr;
    return folder;
  }

  // A folder, not a junction or link to one: its access list is the one it
  // inherited, as every folder made here.
  bool IsOwnPrivateFolder(const fs::path& path) override {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
  }

  // The lock file cannot be deleted while its run holds it; once deleted it is
  // gone.
  bool LockAbandoned(const fs::path& path) override { return ::DeleteFileW(path.c_str()) != 0; }

  fs::perms NewFileMode() override { return fs::perms::owner_read | fs::perms::owner_write; }

  std::string OwnerIfStranger(const fs::path&) override { return ""; }

  // The staged file was made with the replaced file's owner, where the run
  // may give it, and access list.
  bool KeepOwner(const fs::path&, const fs::path&, std::string*) override { return true; }

  bool SyncFile(const fs::path& path, std::string* reason) override {
    const Handle handle(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid() || !::FlushFileBuffers(handle.get())) {
      *reason = "cannot be synced (system error " + std::to_string(::GetLastError()) + ")";
      return false;
    }
    return true;
  }

  bool SyncFolder(const fs::path&, std::string*) override { return true; }

  bool RenameIntoEmptyPlace(const fs::path& from, const fs::path& to,
                            std::string* reason) override {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where a file is.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD code = ::GetLastError();
    *reason = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS
                  ? "was written by another run meanwhile"
                  : "cannot be moved into place (system error " + std::to_string(code) + ")";
    return false;
  }
};

}  // namespace

fs::path PathOfText(const std::string& text) {
  const int length = static_cast<int>(text.size());
  const int size = ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, &wide[0], size);
  return fs::path(wide);
}

// A path the tool made of such texts holds only the code page's characters;
// one the system gave (a folder's entries) may not, and then reads as "?".
std::string TextOfPath(const fs::path& path) {
  const std::wstring& wide = path.native();
  const int length = static_cast<int>(wide.size());
  const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr,
                                         0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, &text[0], size,
                          nullptr, nullptr);
  return text;
}

std::unique_ptr<TargetFileSystem> MakePlatformTargetFileSystem() {
  return std::make_unique<Win32TargetFileSystem>();
}

}  // namespace vekbatch
