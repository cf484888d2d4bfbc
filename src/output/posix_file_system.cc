// The file layer on POSIX system calls. Every failure records errno, cut to 16
// bits, through RecordSystemError; nothing else reads errno.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstring>
#include <limits>

#include "output/file_system.h"

namespace vekturo {

const int16_t kFileNotFoundError = ENOENT;

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = 13;
// Sizes and positions are 32-bit; beyond that there is no size to tell.
constexpr uint64_t kLargest32 = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kNoSize = kUnknownSize;
// How often an open is tried again when another file took the path between
// the open and the hold.
constexpr int kOpenAttempts = 5;

std::function<void(const std::string&)>& BetweenOpenAndHold() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

void RecordSystemError(const std::weak_ptr<LastError>& owner) {
  const int code = errno;
  if (std::shared_ptr<LastError> error = owner.lock()) error->Record(static_cast<uint32_t>(code));
}

// Callers write folders Windows-style, ending with a backslash.
std::string NativePath(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

FileFacts FactsOf(const struct stat& status) {
  FileFacts facts;
  facts.kind = S_ISREG(status.st_mode)   ? FileFacts::Kind::kRegular
               : S_ISLNK(status.st_mode) ? FileFacts::Kind::kLink
                                         : FileFacts::Kind::kOther;
  facts.device = static_cast<uint64_t>(status.st_dev);
  facts.index = static_cast<uint64_t>(status.st_ino);
  facts.owner = static_cast<uint32_t>(status.st_uid);
  facts.others_may_write = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return facts;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The stream is the file's one writer while it is open (others may only read
// it), so its position and size are known here without asking the system:
// reads and writes go to the kept position (pread, pwrite), and Seek, Tell and
// Size make no system call. A record then costs its one write.
class PosixFileStream : public FileStream {
 public:
  PosixFileStream(int descriptor, uint64_t size, std::weak_ptr<LastError> owner)
      : descriptor_(descriptor), size_(size), owner_(std::move(owner)) {}
  ~PosixFileStream() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  int16_t Read(uint32_t count, char* buffer, uint32_t& bytes_read) override {
    bytes_read = 0;
    if (descriptor_ < 0) return FailClosed();
    ssize_t got;
    do {
      got = ::pread(descriptor_, buffer, count, static_cast<off_t>(position_));
    } while (got < 0 && errno == EINTR);
    if (got < 0) return Fail();
    if (got == 0) return kFailed;  // end of file
    bytes_read = static_cast<uint32_t>(got);
    position_ += static_cast<uint64_t>(got);
    return kOk;
  }

  int16_t Write(uint32_t count, const char* buffer) override {
    if (count == 0 || descriptor_ < 0) return count == 0 ? kFailed : FailClosed();
    uint32_t done = 0;
    int16_t status = kOk;
    while (done < count) {
      const ssize_t wrote =
          ::pwrite(descriptor_, buffer + done, count - done, static_cast<off_t>(position_));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) {
        status = Fail();
        break;
      }
      if (wrote == 0) {
        status = kFailed;
        break;
      }
      done += static_cast<uint32_t>(wrote);
      // Bytes of a short write stay in the file, and the position after them.
      position_ += static_cast<uint64_t>(wrote);
      if (position_ > size_) size_ = position_;
    }
    return status;
  }

  int16_t Seek(int origin, int32_t distance) override {
    if (descriptor_ < 0) return FailClosed();
    const uint64_t base = origin == 1 ? size_ : origin == 2 ? position_ : 0;
    // Positions are 32-bit, as in the files the layouts resume.
    const int64_t target = static_cast<int64_t>(base) + distance;
    if (target < 0 || target > static_cast<int64_t>(kLargest32)) {
      errno = EINVAL;
      return Fail();
    }
    position_ = static_cast<uint64_t>(target);
    return kOk;
  }

  int16_t Tell(uint32_t& position) override {
    if (descriptor_ < 0) return FailClosed();
    if (position_ > kLargest32) {
      errno = EOVERFLOW;
      return Fail();
    }
    position = static_cast<uint32_t>(position_);
    return kOk;
  }

  int16_t Truncate(uint32_t size) override {
    if (descriptor_ < 0) return FailClosed();
    if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) return Fail();
    size_ = size;
    position_ = size;
    return kOk;
  }

  int16_t Sync() override {
    if (descriptor_ < 0) return FailClosed();
    int result;
    do {
      result = ::fsync(descriptor_);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? kOk : Fail();
  }

  int16_t Close() override {
    if (descriptor_ < 0) return FailClosed();
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // POSIX leaves the descriptor released even when close reports an error.
    if (::close(descriptor) != 0) return Fail();
    return kOk;
  }

  uint32_t Size() override {
    // Cut to 32 bits, a file of 4 GiB would pass for an empty one.
    if (descriptor_ < 0 || size_ > kLargest32) return kNoSize;
    return static_cast<uint32_t>(size_);
  }

  int16_t Facts(FileFacts& facts) override {
    if (descriptor_ < 0) return FailClosed();
    struct stat status;
    if (::fstat(descriptor_, &status) != 0) return Fail();
    facts = FactsOf(status);
    return kOk;
  }

 private:
  int16_t Fail() {
    RecordSystemError(owner_);
    return kFailed;
  }
  int16_t FailClosed() {
    errno = EBADF;
    return Fail();
  }

  int descriptor_;
  uint64_t position_ = 0;
  uint64_t size_;
  std::weak_ptr<LastError> owner_;
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<FileStream> Create(const std::string& path) override {
    return OpenWith(path, O_RDWR | O_CREAT, false);
  }
  std::unique_ptr<FileStream> Open(const std::string& path) override {
    return OpenWith(path, O_RDWR, true);
  }
  std::unique_ptr<FileStream> CreateNew(const std::string& path) override {
    // O_EXCL with O_CREAT fails on any name that exists, a dangling link too,
    // so nothing is ever created where a link points.
    const int descriptor =
        ::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
      RecordSystemError(ErrorRecord());
      return nullptr;
    }
    // The mode is 0600 whatever the umask, which can only take bits away.
    if (!TakeWriterLock(descriptor)) {
      RecordSystemError(ErrorRecord());
      ::close(descriptor);
      return nullptr;
    }
    return std::make_unique<PosixFileStream>(descriptor, 0, ErrorRecord());
  }
  std::unique_ptr<FileStream> OpenToRead(const std::string& path, bool follow_link) override {
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow_link ? 0 : O_NOFOLLOW);
    const int descriptor = ::open(NativePath(path).c_str(), flags);
    if (descriptor < 0) {
      RecordSystemError(ErrorRecord());
      return nullptr;
    }
    struct stat status;
    if (!RegularFile(descriptor, status)) {
      RecordSystemError(ErrorRecord());
      ::close(descriptor);
      return nullptr;
    }
    return std::make_unique<PosixFileStream>(descriptor, static_cast<uint64_t>(status.st_size),
                                             ErrorRecord());
  }
  bool Describe(const std::string& path, FileFacts& facts) override {
    struct stat status;
    if (::lstat(NativePath(path).c_str(), &status) != 0) {
      RecordSystemError(ErrorRecord());
      return false;
    }
    facts = FactsOf(status);
    return true;
  }
  uint32_t RunningUser() override { return static_cast<uint32_t>(::geteuid()); }
  bool Remove(const std::string& path) override {
    if (::unlink(NativePath(path).c_str()) == 0) return true;
    RecordSystemError(ErrorRecord());
    return false;
  }
  bool SyncFolder(const std::string& path) override {
    const std::string native = NativePath(path);
    const std::string::size_type slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : native.substr(0, slash);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
      RecordSystemError(ErrorRecord());
      return false;
    }
    int result;
    do {
      result = ::fsync(descriptor);
    } while (result != 0 && errno == EINTR);
    if (result != 0) RecordSystemError(ErrorRecord());
    ::close(descriptor);
    return result == 0;
  }

 private:
  // `existing`: the file keeps its bytes, so its size is asked once here. A
  // created file is emptied only once its lock is held, so that a file another
  // writer holds keeps its bytes. O_NONBLOCK keeps a FIFO at the path from
  // blocking the open; a regular file ignores it.
  std::unique_ptr<FileStream> OpenWith(const std::string& path, int flags, bool existing) {
    const std::string native = NativePath(path);
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      const int descriptor = ::open(native.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
      if (descriptor < 0) {
        RecordSystemError(ErrorRecord());
        return nullptr;
      }
      if (BetweenOpenAndHold()) BetweenOpenAndHold()(path);
      struct stat status;
      if (!RegularFile(descriptor, status) || !TakeWriterLock(descriptor)) {
        RecordSystemError(ErrorRecord());
        ::close(descriptor);
        return nullptr;
      }
      // The lock holds the file opened; the path may name another by now.
      struct stat at_path;
      if (::stat(native.c_str(), &at_path) != 0 || !SameFile(status, at_path)) {
        ::close(descriptor);
        continue;
      }
      if (!existing && ::ftruncate(descriptor, 0) != 0) {
        RecordSystemError(ErrorRecord());
        ::close(descriptor);
        return nullptr;
      }
      const uint64_t size = existing ? static_cast<uint64_t>(status.st_size) : 0;
      return std::make_unique<PosixFileStream>(descriptor, size, ErrorRecord());
    }
    errno = ESTALE;
    RecordSystemError(ErrorRecord());
    return nullptr;
  }

  // fstat of the open file; false (errno EINVAL for a FIFO, device or folder)
  // unless it is a regular file.
  static bool RegularFile(int descriptor, struct stat& status) {
    if (::fstat(descriptor, &status) != 0) return false;
    if (S_ISREG(status.st_mode)) return true;
    errno = EINVAL;
    return false;
  }

  // The lock belongs to the open file, not to the process: a second open of
  // the same file, here or in another process, cannot take it while this one
  // holds it, and closing the descriptor releases it. Readers take no lock.
  static bool TakeWriterLock(int descriptor) {
    int result;
    do {
      result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
  }
};

// glibc's strerror_r gives its text; the POSIX one fills the buffer and
// gives 0. Either way the text ends up in one place.
[[maybe_unused]] const char* ErrorTextOf(int result, const char* buffer) {
  return result == 0 ? buffer : "";
}
[[maybe_unused]] const char* ErrorTextOf(const char* result, const char* buffer) {
  (void)buffer;
  return result;
}

}  // namespace

std::unique_ptr<FileSystem> MakePlatformFileSystem() { return std::make_unique<PosixFileSystem>(); }

std::string SystemErrorText(int16_t code) {
  if (code == 0) return std::string();
  const int number = static_cast<uint16_t>(code);
  // The only call here that can give EWOULDBLOCK is the writer lock, which
  // another writer holds; the system's own words would say only "try again".
  if (number == EWOULDBLOCK || number == EAGAIN) return "the file is held by another writer";
  char buffer[256] = {};
  std::string text = ErrorTextOf(::strerror_r(number, buffer, sizeof buffer), buffer);
  if (text.empty()) return "system error " + std::to_string(number);
  // "No space left on device" -> "no space left on device"; "I/O error" stays.
  if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z') {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

void SetBetweenOpenAndHoldForTesting(std::function<void(const std::string&)> hook) {
  BetweenOpenAndHold() = std::move(hook);
}

}  // namespace vekturo
