/*
 * Holds a batch file as its one writer, copies it, and moves finished files into place, with one
 * set of functions for Windows and one for POSIX. A BatchFileLock owns at most one open handle or
 * descriptor: Take opens it, StillAt compares it with what the path names now, CopyInto reads
 * through it, and closing it ends the hold. The hold is on the file and not on its name, so
 * ReplaceHeldFile asks StillAt before it renames.
 */
#include "batch_file_lock.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "no_space.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vekbatch {

namespace {

constexpr const char* kHeldElsewhere =
    "is being written by another run (of vekbatch or of a program using the library): "
    "try again once it has finished";

}  // namespace

// Closing the file is what ends the hold, so leaving the scope on an early return lets go of it
// too.
BatchFileLock::~BatchFileLock() { Release(); }

#ifdef _WIN32

namespace {

std::string SystemMessage(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION
             ? kHeldElsewhere
             : "cannot be opened for writing (system error " + std::to_string(code) + ")";
}

// The volume's serial number and the two halves of the file index identify a file while it is
// open, so both handles must be open during the comparison. A query that fails counts as "not the
// same".
bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  return ::GetFileInformationByHandle(a, &first) && ::GetFileInformationByHandle(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace

bool BatchFileLock::Take(const std::filesystem::path& path, std::string* reason) {
  // Letting go first keeps the object to one file, and keeps a second Take of the same path from
  // being refused because of its own handle. After a failure nothing is held.
  Release();
  // Others may read it; no one else may write it.
  const HANDLE handle =
      ::CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileW fails with INVALID_HANDLE_VALUE, not null, while handle_ uses null for "nothing
  // held"; so the failure value must not be stored.
  if (handle == INVALID_HANDLE_VALUE) {
    *reason = SystemMessage(::GetLastError());
    return false;
  }
  handle_ = handle;
  return true;
}

bool BatchFileLock::StillAt(const std::filesystem::path& path) const {
  if (handle_ == nullptr) return false;
  // Access 0 asks for the file's attributes alone, and sharing everything keeps this second open
  // from clashing with the write access already held.
  const HANDLE now = ::CreateFileW(path.wstring().c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (now == INVALID_HANDLE_VALUE) return false;
  const bool same = SameFile(static_cast<HANDLE>(handle_), now);
  ::CloseHandle(now);
  return same;
}

// Reads the held file itself, as the POSIX form does: std::filesystem's
// copy_file cannot be used here, since MinGW's takes any two files of a
// drive for the same one (Windows gives no inode) and refuses with "File
// exists".
bool BatchFileLock::CopyInto(const std::filesystem::path&, const std::filesystem::path& to,
                             std::string* reason) const {
  // OPEN_EXISTING neither creates nor shortens `to`, so it has to exist and be empty: older,
  // longer content would keep its tail.
  const HANDLE copy = ::CreateFileW(to.wstring().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (copy == INVALID_HANDLE_VALUE) {
    *reason = SystemMessage(::GetLastError());
    return false;
  }
  char buffer[65536];
  unsigned long long offset = 0;
  // With no file held the loop is skipped and the copy fails.
  bool copied = handle_ != nullptr;
  while (copied) {
    // Each read names its own position, so the copy starts at byte 0 wherever earlier reads ended.
    // The 64-bit offset is split in two: 4294967296 + 65536 gives OffsetHigh 1 and Offset 65536.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // A read at an explicit offset may report the end of the file as the error ERROR_HANDLE_EOF,
    // which here means the copy is complete; zero bytes read is the other sign of the end.
    if (!::ReadFile(static_cast<HANDLE>(handle_), buffer, sizeof buffer, &got, &at)) {
      copied = ::GetLastError() == ERROR_HANDLE_EOF;
      break;
    }
    if (got == 0) break;
    DWORD put = 0;
    copied = ::WriteFile(copy, buffer, got, &put, nullptr) && put == got;
    offset += got;
  }
  // The error code is taken before CloseHandle, which could overwrite it.
  if (!copied) *reason = "system error " + std::to_string(::GetLastError());
  ::CloseHandle(copy);
  return copied;
}

void BatchFileLock::Release() {
  if (handle_ != nullptr) ::CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

bool SyncFile(const std::filesystem::path& path, std::string* reason) {
  // FlushFileBuffers needs a handle with write access, hence GENERIC_WRITE though nothing is
  // written here.
  const HANDLE handle = ::CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *reason = "cannot be synced (system error " + std::to_string(::GetLastError()) + ")";
    return false;
  }
  const bool synced = ::FlushFileBuffers(handle);
  if (!synced) *reason = "cannot be synced (system error " + std::to_string(::GetLastError()) + ")";
  ::CloseHandle(handle);
  return synced;
}

bool SyncFolder(const std::filesystem::path&, std::string*) { return true; }

bool RenameIntoEmptyPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::string* reason) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails where a file is.
  if (::MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  const DWORD code = ::GetLastError();
  *reason = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS
                ? "was written by another run meanwhile"
                : "cannot be moved into place (system error " + std::to_string(code) + ")";
  return false;
}

#else

namespace {

// Has to be called before anything else that can set errno, so the callers build their reason
// before they close the descriptor.
std::string Errno() { return SystemWords(std::error_code(errno, std::generic_category())); }

int OpenRetrying(const char* path, int flags) {
  int descriptor;
  do {
    // O_CLOEXEC keeps the descriptor out of programs started later; one that inherited it would
    // keep the flock after this process closed its own.
    descriptor = ::open(path, flags | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool SyncDescriptor(int descriptor) {
  int result;
  do {
    result = ::fsync(descriptor);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool SyncPath(const std::filesystem::path& path, int flags, std::string* reason) {
  const int descriptor = OpenRetrying(path.c_str(), flags);
  if (descriptor < 0) {
    *reason = "cannot be synced: " + Errno();
    return false;
  }
  const bool synced = SyncDescriptor(descriptor);
  if (!synced) *reason = "cannot be synced: " + Errno();
  ::close(descriptor);
  return synced;
}

}  // namespace

bool BatchFileLock::Take(const std::filesystem::path& path, std::string* reason) {
  Release();
  // No link at the name (links were followed before) and no wait on a FIFO.
  const int descriptor = OpenRetrying(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) {
    *reason = "cannot be written: " + Errno();
    return false;
  }
  int result;
  do {
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
    // run.
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    *reason = errno == EWOULDBLOCK ? kHeldElsewhere : "cannot be locked: " + Errno();
    ::close(descriptor);
    return false;
  }
  // Stored once the lock is taken, so a descriptor_ of 0 or more means the file is open and
  // locked.
  descriptor_ = descriptor;
  return true;
}

bool BatchFileLock::StillAt(const std::filesystem::path& path) const {
  struct stat held, named;
  // Device and inode together identify the file, and the open descriptor keeps the inode from
  // being reused. If inode 10 is held and another run renames inode 11 to the path, the numbers
  // differ and the answer is false.
  return descriptor_ >= 0 && ::fstat(descriptor_, &held) == 0 &&
         ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

bool BatchFileLock::CopyInto(const std::filesystem::path&, const std::filesystem::path& to,
                             std::string* reason) const {
  const int copy = OpenRetrying(to.c_str(), O_WRONLY | O_NOFOLLOW);
  if (copy < 0) {
    *reason = Errno();
    return false;
  }
  char buffer[65536];
  off_t offset = 0;
  bool copied = descriptor_ >= 0;
  while (copied) {
    // pread leaves the descriptor's own position alone, so each call of CopyInto starts from byte
    // 0.
    const ssize_t got = ::pread(descriptor_, buffer, sizeof buffer, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    // A write may take fewer bytes than asked: with 65536 read and 40000 written, the next round
    // asks for the other 25536. Zero bytes written counts as a failure, so the loop cannot spin.
    for (ssize_t put = 0; copied && put < got;) {
      const ssize_t wrote = ::write(copy, buffer + put, static_cast<size_t>(got - put));
      if (wrote < 0 && errno == EINTR) continue;
      copied = wrote > 0;
      if (copied) put += wrote;
    }
    offset += got;
  }
  if (!copied) *reason = Errno();
  // Some file systems report a failed write no earlier than at close, so a failing close fails the
  // copy; the reason of an earlier failure is kept.
  if (::close(copy) != 0 && copied) {
    *reason = Errno();
    copied = false;
  }
  return copied;
}

void BatchFileLock::Release() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

bool SyncFile(const std::filesystem::path& path, std::string* reason) {
  return SyncPath(path, O_RDONLY, reason);
}

bool SyncFolder(const std::filesystem::path& folder, std::string* reason) {
  // The parent path of a bare file name is empty, and open refuses an empty path, so the current
  // folder is synced instead.
  return SyncPath(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY,
                  reason);
}

bool RenameIntoEmptyPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::string* reason) {
  // A link fails where a file already is, which a rename would replace.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) {
    *reason = "was written by another run meanwhile";
    return false;
  }
  // A file system without links: the rename, once nothing is there. The
  // in-memory file system of the WebAssembly build answers EMLINK.
  const bool no_links = errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK;
  // lstat does not follow links, so even a link that leads nowhere counts as something at `to`.
  struct stat there;
  if (no_links && ::lstat(to.c_str(), &there) == 0) {
    *reason = "was written by another run meanwhile";
    return false;
  }
  // When no_links is true, errno comes from the lstat, and ENOENT means the place is empty. When
  // it is false, errno is still that of the link, which the reason below then gives.
  if (no_links && errno == ENOENT && ::rename(from.c_str(), to.c_str()) == 0) return true;
  *reason = "cannot be moved into place: " + Errno();
  return false;
}

#endif

bool ReplaceHeldFile(BatchFileLock& lock, const std::filesystem::path& staged,
                     const std::filesystem::path& target, std::string* reason) {
  if (!lock.StillAt(target)) {
    *reason = "was replaced by another run meanwhile";
    return false;
  }
#ifdef _WIN32
  lock.Release();
#endif
  std::error_code error;
  std::filesystem::rename(staged, target, error);
  // On POSIX the lock lasts until after the rename. A run that opened the old file before it and
  // locks it now finds through StillAt that the path names another file.
  lock.Release();
  if (error) *reason = "the finished batch cannot be moved into place: " + SystemWords(error);
  return !error;
}

}  // namespace vekbatch
