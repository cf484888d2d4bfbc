// The tool's file operations on POSIX system calls. In a shared folder
// another local user may rename, plant or swap what is at any name there, so
// every file is created exclusively and never through a link, and a folder
// made is held open and named through its descriptor from then on.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "no_space.h"
#include "target_file_system.h"

namespace vekbatch {

namespace fs = std::filesystem;

namespace {

std::string Errno() { return SystemWords(std::error_code(errno, std::generic_category())); }

std::error_code ErrnoCode() { return std::error_code(errno, std::generic_category()); }

int OpenRetrying(const char* path, int flags) {
  int descriptor;
  do {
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

bool SyncPath(const fs::path& path, int flags, std::string* reason) {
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

bool TakeLock(int descriptor) {
  int result;
  do {
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// A folder (not a link to one) of the running user that no one else may
// enter.
bool IsPrivateFolder(const struct stat& folder) {
  return S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid() && (folder.st_mode & 077) == 0;
}

class PosixHeldBatchFile : public HeldBatchFile {
 public:
  explicit PosixHeldBatchFile(int descriptor) : descriptor_(descriptor) {}
  ~PosixHeldBatchFile() override { Release(); }

  bool StillAt(const fs::path& path) const override {
    struct stat held, named;
    return descriptor_ >= 0 && ::fstat(descriptor_, &held) == 0 &&
           ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
  }

  bool CopyInto(const fs::path& to, std::string* reason) const override {
    const int copy = OpenRetrying(to.c_str(), O_WRONLY | O_NOFOLLOW);
    if (copy < 0) {
      *reason = Errno();
      return false;
    }
    char buffer[65536];
    off_t offset = 0;
    bool copied = descriptor_ >= 0;
    while (copied) {
      const ssize_t got = ::pread(descriptor_, buffer, sizeof buffer, offset);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        copied = got == 0;
        break;
      }
      for (ssize_t put = 0; copied && put < got;) {
        const ssize_t wrote = ::write(copy, buffer + put, static_cast<size_t>(got - put));
        if (wrote < 0 && errno == EINTR) continue;
        copied = wrote > 0;
        if (copied) put += wrote;
      }
      offset += got;
    }
    if (!copied) *reason = Errno();
    if (::close(copy) != 0 && copied) {
      *reason = Errno();
      copied = false;
    }
    return copied;
  }

  // A rename replaces the file the lock holds, so the hold lasts through it.
  bool ReplaceBy(const fs::path& staged, const fs::path& target, std::string* reason) override {
    std::error_code error;
    fs::rename(staged, target, error);
    Release();
    if (error) *reason = "the finished batch cannot be moved into place: " + SystemWords(error);
    return !error;
  }

 private:
  void Release() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
  }

  int descriptor_;
};

// On Linux the library is given the folder as /proc/self/fd/N, which leads to
// this very folder even when another user renames it and makes another of its
// name.
class PosixHeldFolder : public HeldFolder {
 public:
  PosixHeldFolder(fs::path path, std::string lock)
      : path_(std::move(path)), lock_name_(std::move(lock)) {}
  ~PosixHeldFolder() override { Remove(); }

  // Opens the folder just made and checks it is still the one made: the
  // running user's, no link, and closed to everyone else; then takes its lock.
  bool Hold(std::error_code* error) {
    folder_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat folder {};
    if (folder_ < 0 || ::fstat(folder_, &folder) != 0) {
      *error = ErrnoCode();
      return false;
    }
    if (!IsPrivateFolder(folder)) {
      *error = std::make_error_code(std::errc::permission_denied);
      return false;
    }
    held_ = path_;
    const fs::path pinned = "/proc/self/fd/" + std::to_string(folder_);
    struct stat seen {};
    if (::stat(pinned.c_str(), &seen) == 0 && seen.st_dev == folder.st_dev &&
        seen.st_ino == folder.st_ino)
      held_ = pinned;
    lock_ = ::open((held_ / lock_name_).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   0600);
    if (lock_ < 0 || !TakeLock(lock_)) {
      *error = ErrnoCode();
      return false;
    }
    return true;
  }

  const fs::path& path() const override { return held_; }

  // Readable by its owner only: the replaced file's mode, owner and group
  // follow as it is moved into place.
  bool CreateFile(const std::string& name, const HeldBatchFile*,
                  std::error_code* error) const override {
    const int file =
        ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) {
      *error = ErrnoCode();
      return false;
    }
    ::close(file);
    return true;
  }

 private:
  // What is in the folder goes through the folder held, the folder itself
  // by a name that leads to it (another user may have renamed it); still
  // locked until then, so that no other run takes it for a leftover.
  void Remove() {
    if (folder_ >= 0) {
      EmptyHeldFolder();
      struct stat held {};
      if (::fstat(folder_, &held) == 0) RemoveByName(held);
      ::close(folder_);
      folder_ = -1;
    }
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
  }

  // Removes the empty folder `held` by its own name or, renamed, by the name
  // in its parent that leads to it now. Only an empty folder goes, so a
  // folder swapped in at that name meanwhile is never emptied.
  void RemoveByName(const struct stat& held) const {
    const auto leads_to_held = [&held](const fs::path& path) {
      struct stat named {};
      return ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
             named.st_ino == held.st_ino;
    };
    if (leads_to_held(path_)) {
      ::rmdir(path_.c_str());
      return;
    }
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_.parent_path(), error)) {
      if (leads_to_held(entry.path())) {
        ::rmdir(entry.path().c_str());
        return;
      }
    }
  }

  void EmptyHeldFolder() const {
    const int listing = ::dup(folder_);
    DIR* entries = listing < 0 ? nullptr : ::fdopendir(listing);
    if (entries == nullptr) {
      if (listing >= 0) ::close(listing);
      return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
      const std::string name = entry->d_name;
      if (name != "." && name != ".." && name != lock_name_) names.push_back(name);
    }
    ::closedir(entries);
    for (const std::string& name : names) ::unlinkat(folder_, name.c_str(), 0);
    ::unlinkat(folder_, lock_name_.c_str(), 0);
  }

  fs::path path_;  // the folder's name beside the batch file
  fs::path held_;  // how it is named for writing into it
  std::string lock_name_;
  int folder_ = -1;
  int lock_ = -1;
};

class PosixTargetFileSystem : public TargetFileSystem {
 public:
  std::unique_ptr<HeldBatchFile> Hold(const fs::path& path, std::string* reason) override {
    // No link at the name (links were followed before) and no wait on a FIFO.
    const int descriptor = OpenRetrying(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) {
      *reason = "cannot be written: " + Errno();
      return nullptr;
    }
    if (!TakeLock(descriptor)) {
      *reason = errno == EWOULDBLOCK ? kHeldElsewhere : "cannot be locked: " + Errno();
      ::close(descriptor);
      return nullptr;
    }
    return std::make_unique<PosixHeldBatchFile>(descriptor);
  }

  std::unique_ptr<HeldFolder> MakeStagingFolder(const fs::path& path, const std::string& lock,
                                                std::error_code* error) override {
    if (::mkdir(path.c_str(), 0700) != 0) {
      *error = ErrnoCode();
      return nullptr;
    }
    auto folder = std::make_unique<PosixHeldFolder>(path, lock);
    if (!folder->Hold(error)) return nullptr;
    return folder;
  }

  bool IsOwnPrivateFolder(const fs::path& path) override {
    struct stat folder {};
    return ::lstat(path.c_str(), &folder) == 0 && IsPrivateFolder(folder);
  }

  bool LockAbandoned(const fs::path& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = TakeLock(fd);
    ::close(fd);
    return free;
  }

  fs::perms NewFileMode() override {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<fs::perms>(0666 & ~mask);
  }

  std::string OwnerIfStranger(const fs::path& link) override {
    struct stat status {};
    if (::lstat(link.c_str(), &status) != 0) return "";
    if (status.st_uid == ::geteuid() || status.st_uid == 0) return "";
    const passwd* owner = ::getpwuid(status.st_uid);
    return "user " +
           (owner != nullptr ? std::string(owner->pw_name) : std::to_string(status.st_uid));
  }

  bool KeepOwner(const fs::path& existing, const fs::path& staged, std::string* reason) override {
    struct stat was {};
    struct stat is {};
    const bool known = ::stat(existing.c_str(), &was) == 0 && ::stat(staged.c_str(), &is) == 0;
    const bool same = known && was.st_uid == is.st_uid && was.st_gid == is.st_gid;
    if (known && (same || ::chown(staged.c_str(), was.st_uid, was.st_gid) == 0)) return true;
    *reason = std::strerror(errno);
    return false;
  }

  bool SyncFile(const fs::path& path, std::string* reason) override {
    return SyncPath(path, O_RDONLY, reason);
  }

  bool SyncFolder(const fs::path& folder, std::string* reason) override {
    return SyncPath(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY, reason);
  }

  bool RenameIntoEmptyPlace(const fs::path& from, const fs::path& to,
                            std::string* reason) override {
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
    const bool no_links =
        errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK;
    struct stat there;
    if (no_links && ::lstat(to.c_str(), &there) == 0) {
      *reason = "was written by another run meanwhile";
      return false;
    }
    if (no_links && errno == ENOENT && ::rename(from.c_str(), to.c_str()) == 0) return true;
    *reason = "cannot be moved into place: " + Errno();
    return false;
  }
};

}  // namespace

fs::path PathOfText(const std::string& text) { return fs::path(text); }

std::string TextOfPath(const fs::path& path) { return path.string(); }

std::unique_ptr<TargetFileSystem> MakePlatformTargetFileSystem() {
  return std::make_unique<PosixTargetFileSystem>();
}

}  // namespace vekbatch
