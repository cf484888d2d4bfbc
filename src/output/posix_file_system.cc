// The file layer on POSIX system calls. Every failure records errno, cut to 16
// bits, through RecordSystemError; nothing else reads errno.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <limits>

#include "output/clock.h"
#include "output/file_system.h"
#include "output/formatting.h"

namespace vekturo {

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = 13;

void RecordSystemError(const std::weak_ptr<LastError>& owner) {
  const int code = errno;
  if (std::shared_ptr<LastError> error = owner.lock()) error->Record(static_cast<uint32_t>(code));
}

// Callers write folders Windows-style, ending with a backslash.
std::string NativePath(const std::string& path) { return ReplaceChar(path, "\\", "/"); }

class PosixFileStream : public FileStream {
 public:
  PosixFileStream(int descriptor, std::weak_ptr<LastError> owner)
      : descriptor_(descriptor), owner_(std::move(owner)) {}
  ~PosixFileStream() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  int16_t Read(uint32_t count, char* buffer, uint32_t& bytes_read) override {
    bytes_read = 0;
    ssize_t got;
    do {
      got = ::read(descriptor_, buffer, count);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return Fail();
    if (got == 0) return kFailed;  // end of file
    bytes_read = static_cast<uint32_t>(got);
    return kOk;
  }

  int16_t Write(uint32_t count, const char* buffer) override {
    if (count == 0 || descriptor_ < 0) return count == 0 ? kFailed : FailClosed();
    uint32_t done = 0;
    while (done < count) {
      const ssize_t wrote = ::write(descriptor_, buffer + done, count - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) return Fail();
      if (wrote == 0) return kFailed;
      done += static_cast<uint32_t>(wrote);
    }
    return kOk;
  }

  int16_t Seek(int origin, int32_t distance) override {
    const int whence = origin == 1 ? SEEK_END : origin == 2 ? SEEK_CUR : SEEK_SET;
    if (descriptor_ < 0) return FailClosed();
    // Positions are 32-bit, as in the files the layouts resume.
    const off_t base = whence == SEEK_SET ? 0 : ::lseek(descriptor_, 0, whence);
    if (base < 0) return Fail();
    const off_t target = base + distance;
    if (target < 0 || target > std::numeric_limits<uint32_t>::max()) {
      errno = EINVAL;
      return Fail();
    }
    if (::lseek(descriptor_, target, SEEK_SET) < 0) return Fail();
    return kOk;
  }

  int16_t Tell(uint32_t& position) override {
    const off_t at = ::lseek(descriptor_, 0, SEEK_CUR);
    if (at < 0) return Fail();
    position = static_cast<uint32_t>(at);
    return kOk;
  }

  int16_t Truncate(uint32_t size) override {
    if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) return Fail();
    if (::lseek(descriptor_, static_cast<off_t>(size), SEEK_SET) < 0) return Fail();
    return kOk;
  }

  int16_t Close() override {
    if (descriptor_ < 0) return FailClosed();
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // POSIX leaves the descriptor released even when close reports an error.
    if (::close(descriptor) != 0) return Fail();
    return kOk;
  }

  int16_t GetTime(int16_t* year, int16_t* month, int16_t* day, int16_t* hour, int16_t* minute,
                  int16_t* second) override {
    struct stat status;
    if (::fstat(descriptor_, &status) != 0) return Fail();
    const LocalDateTime now = CurrentLocalTime();
    if (year) *year = static_cast<int16_t>(now.year);
    if (month) *month = static_cast<int16_t>(now.month);
    if (day) *day = static_cast<int16_t>(now.day);
    if (hour) *hour = static_cast<int16_t>(now.hour);
    if (minute) *minute = static_cast<int16_t>(now.minute);
    if (second) *second = static_cast<int16_t>(now.second);
    return kOk;
  }

  uint32_t Size() override {
    struct stat status;
    if (::fstat(descriptor_, &status) != 0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(status.st_size);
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
  std::weak_ptr<LastError> owner_;
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<FileStream> Create(const std::string& path) override {
    return OpenWith(path, O_RDWR | O_CREAT | O_TRUNC);
  }
  std::unique_ptr<FileStream> Open(const std::string& path) override {
    return OpenWith(path, O_RDWR);
  }
  bool Remove(const std::string& path) override {
    if (::unlink(NativePath(path).c_str()) == 0) return true;
    RecordSystemError(ErrorRecord());
    return false;
  }

 private:
  std::unique_ptr<FileStream> OpenWith(const std::string& path, int flags) {
    const int descriptor = ::open(NativePath(path).c_str(), flags | O_CLOEXEC, 0644);
    if (descriptor < 0) {
      RecordSystemError(ErrorRecord());
      return nullptr;
    }
    return std::make_unique<PosixFileStream>(descriptor, ErrorRecord());
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakePlatformFileSystem() { return std::make_unique<PosixFileSystem>(); }

LocalDateTime PlatformLocalTime() {
  const time_t now = ::time(nullptr);
  struct tm local;
  ::localtime_r(&now, &local);
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace vekturo
