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

#include <algorithm>
#include <vector>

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

// How often, and how many milliseconds apart, a staging folder's removal is
// tried: a quarter of a second at most.
constexpr int kRemoveAttempts = 25;
constexpr DWORD kRemovePause = 10;

// The name the replaced file takes in the staging folder, which removes it
// with the folder once the run lets go of it.
constexpr const wchar_t* kMovedAsideName = L"replaced";

std::string MoveFailure(DWORD code) {
  if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return kHeldElsewhere;
  return "the finished batch cannot be moved into place: " +
         SystemWords(std::error_code(static_cast<int>(code), std::system_category()));
}

// Renames the file open at `handle` (with DELETE access) to `to`, never over
// a file there.
bool RenameHandle(HANDLE handle, const fs::path& to) {
  const std::wstring name = to.wstring();
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::copy(name.begin(), name.end(), info->FileName);
  return ::SetFileInformationByHandle(handle, FileRenameInfo, info,
                                      static_cast<DWORD>(buffer.size())) != 0;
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
      DWORD put = 0;
      copied = ::WriteFile(copy.get(), buffer, got, &put, nullptr) && put == got;
      offset += got;
    }
    if (!copied) *reason = "system error " + std::to_string(::GetLastError());
    return copied;
  }

  // Windows renames over no open file, so the held file is moved aside first,
  // into the staging folder, through a handle of its own, and the finished
  // batch takes the name it left: the hold lasts throughout, and no other
  // writer can open the file between the two moves. A failed move puts the
  // held file back.
  bool ReplaceBy(const fs::path& staged, const fs::path& target, std::string* reason) override {
    const Handle moving(::CreateFileW(target.c_str(), DELETE | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!moving.valid()) {
      *reason = MoveFailure(::GetLastError());
      return false;
    }
    if (!SameFile(handle_.get(), moving.get())) {
      *reason = "was replaced by another run meanwhile";
      return false;
    }
    const fs::path aside = staged.parent_path() / kMovedAsideName;
    if (!RenameHandle(moving.get(), aside)) {
      *reason = MoveFailure(::GetLastError());
      return false;
    }
    if (!::MoveFileExW(staged.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
      const DWORD code = ::GetLastError();
      RenameHandle(moving.get(), target);
      *reason = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS
                    ? "was written by another run meanwhile"
                    : MoveFailure(code);
      return false;
    }
    handle_.Close();
    return true;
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
      std::error_code error;
      fs::remove_all(path_, error);
      if (!error && !fs::exists(path_, error)) return;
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

  bool CreateFile(const std::string& name, std::error_code* error) const override {
    const Handle file(::CreateFileW((path_ / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) return true;
    *error = LastErrorCode();
    return false;
  }

 private:
  fs::path path_;
  std::unique_ptr<Handle> lock_;
};

class Win32TargetFileSystem : public TargetFileSystem {
 public:
  std::unique_ptr<HeldBatchFile> Hold(const fs::path& path, std::string* reason) override {
    // Others may read it; no one else may write it. Sharing its deletion lets
    // this run move it aside when the finished batch takes its place.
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

std::unique_ptr<TargetFileSystem> MakePlatformTargetFileSystem() {
  return std::make_unique<Win32TargetFileSystem>();
}

}  // namespace vekbatch
