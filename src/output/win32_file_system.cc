// The file layer on the kernel32 file API. Every failure records GetLastError,
// cut to 16 bits, through RecordSystemError; nothing else reads GetLastError.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "output/file_system.h"
#include "output/win32_file_security.h"

namespace vekturo {

const int16_t kFileNotFoundError = ERROR_FILE_NOT_FOUND;

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = 13;

void RecordSystemError(const std::weak_ptr<LastError>& owner) {
  const DWORD code = ::GetLastError();
  if (std::shared_ptr<LastError> error = owner.lock()) error->Record(static_cast<uint32_t>(code));
}

// Windows takes the caller's paths as they are, "\" and "/" alike.
const char* NativePath(const std::string& path) { return path.c_str(); }

// No Windows path is longer than 32767 characters. A longer one is refused
// before the system sees it: Wine's ANSI calls keep only its length modulo
// 65536 and would create, truncate or delete the file that shorter path names.
constexpr std::size_t kLongestPath = 32767;

// How often an open is tried again when another file took the path between
// the open and the check that it is still the file there.
constexpr int kOpenAttempts = 5;

std::function<void(const std::string&)>& BetweenOpenAndHold() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

FileFacts FactsOf(const BY_HANDLE_FILE_INFORMATION& info, DWORD type) {
  FileFacts facts;
  const DWORD attributes = info.dwFileAttributes;
  facts.kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? FileFacts::Kind::kLink
               : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || type != FILE_TYPE_DISK
                   ? FileFacts::Kind::kOther
                   : FileFacts::Kind::kRegular;
  facts.device = info.dwVolumeSerialNumber;
  facts.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  // Who owns the file and who may write it are in its security descriptor,
  // which only an open stream's Facts read: until then, nobody to trust.
  facts.owner = kUnknownOwner;
  facts.others_may_write = true;
  return facts;
}

// What the system says of the open handle; false (error left by the call)
// when it says nothing.
bool HandleFacts(HANDLE handle, FileFacts& facts) {
  const DWORD type = ::GetFileType(handle);
  // A device or a pipe (NUL, CON, COM1, a named pipe) has no file information
  // to give, and is no regular file.
  if (type != FILE_TYPE_DISK) {
    facts = FileFacts();
    return true;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) return false;
  facts = FactsOf(info, type);
  return true;
}

// What is at the path itself, a link (reparse point) not followed: the path
// is opened for its attributes only, sharing everything, so that no holder
// of the file is disturbed.
bool PathFacts(const std::string& path, FileFacts& facts) {
  const HANDLE handle =
      ::CreateFileA(NativePath(path), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool told = HandleFacts(handle, facts);
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  ::SetLastError(error);
  return told;
}

bool PathTooLong(const std::string& path, const std::weak_ptr<LastError>& owner) {
  if (path.size() <= kLongestPath) return false;
  ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
  RecordSystemError(owner);
  return true;
}

class Win32FileStream : public FileStream {
 public:
  Win32FileStream(HANDLE handle, std::weak_ptr<LastError> owner)
      : handle_(handle), owner_(std::move(owner)) {}
  ~Win32FileStream() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  // INVALID_HANDLE_VALUE is also the pseudo handle of the current process, on
  // which some calls succeed; so a closed stream never passes it to the system.

  int16_t Read(uint32_t count, char* buffer, uint32_t& bytes_read) override {
    bytes_read = 0;
    if (handle_ == INVALID_HANDLE_VALUE) return FailClosed();
    DWORD got = 0;
    if (!::ReadFile(handle_, buffer, count, &got, nullptr)) return Fail();
    if (got == 0) return kFailed;  // end of file
    bytes_read = got;
    return kOk;
  }

  int16_t Write(uint32_t count, const char* buffer) override {
    if (count == 0 || handle_ == INVALID_HANDLE_VALUE) return count == 0 ? kFailed : FailClosed();
    uint32_t done = 0;
    while (done < count) {
      DWORD wrote = 0;
      if (!::WriteFile(handle_, buffer + done, count - done, &wrote, nullptr)) return Fail();
      if (wrote == 0) return kFailed;
      done += wrote;
    }
    return kOk;
  }

  int16_t Seek(int origin, int32_t distance) override {
    const DWORD method = origin == 1 ? FILE_END : origin == 2 ? FILE_CURRENT : FILE_BEGIN;
    if (handle_ == INVALID_HANDLE_VALUE) return FailClosed();
    // Without the high part the system keeps positions below 4 GiB and refuses
    // a position before the start (ERROR_NEGATIVE_SEEK), leaving it unchanged.
    if (::SetFilePointer(handle_, distance, nullptr, method) == INVALID_SET_FILE_POINTER) {
      return Fail();
    }
    return kOk;
  }

  int16_t Tell(uint32_t& position) override {
    if (handle_ == INVALID_HANDLE_VALUE) return FailClosed();
    // Asked with its high part, a position past 4 GiB is seen, not cut to its
    // low part.
    LONG high = 0;
    ::SetLastError(NO_ERROR);
    const DWORD at = ::SetFilePointer(handle_, 0, &high, FILE_CURRENT);
    if (at == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR) return Fail();
    if (high != 0) {
      ::SetLastError(ERROR_ARITHMETIC_OVERFLOW);
      return Fail();
    }
    position = at;
    return kOk;
  }

  int16_t Truncate(uint32_t size) override {
    if (handle_ == INVALID_HANDLE_VALUE) return FailClosed();
    // The high part lets every 32-bit size through, above 2 GiB too; the low
    // part alone is then no failure sign, so the error code decides.
    LONG high = 0;
    ::SetLastError(NO_ERROR);
    if (::SetFilePointer(handle_, static_cast<LONG>(size), &high, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER &&
        ::GetLastError() != NO_ERROR) {
      return Fail();
    }
    if (!::SetEndOfFile(handle_)) return Fail();
    return kOk;
  }

  int16_t Sync() override {
    if (handle_ == INVALID_HANDLE_VALUE) return FailClosed();
    if (!::FlushFileBuffers(handle_)) return Fail();
    return kOk;
  }

  int16_t Close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return FailClosed();
    // A handle that does not close stays with the stream.
    if (!::CloseHandle(handle_)) return Fail();
    handle_ = INVALID_HANDLE_VALUE;
    return kOk;
  }

  uint32_t Size() override {
    if (handle_ == INVALID_HANDLE_VALUE) return kUnknownSize;
    // The low part alone of a file of 4 GiB would read 0: an empty file.
    DWORD high = 0;
    const DWORD low = ::GetFileSize(handle_, &high);
    return high != 0 ? kUnknownSize : low;
  }

  // Every stream's handle is opened with READ_CONTROL (part of GENERIC_READ),
  // which reading the file's owner and access list takes. A file whose
  // descriptor cannot be read (a volume that keeps none) still tells what it
  // is; its owner is then nobody's and anyone may write it.
  int16_t Facts(FileFacts& facts) override {
    if (handle_ == INVALID_HANDLE_VALUE) return FailClosed();
    if (!HandleFacts(handle_, facts)) return Fail();
    if (facts.kind == FileFacts::Kind::kRegular) HandleOwnerFacts(handle_, facts);
    return kOk;
  }

 private:
  int16_t Fail() {
    RecordSystemError(owner_);
    return kFailed;
  }
  int16_t FailClosed() {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return Fail();
  }

  HANDLE handle_;
  std::weak_ptr<LastError> owner_;
};

class Win32FileSystem : public FileSystem {
 public:
  std::unique_ptr<FileStream> Create(const std::string& path) override {
    return OpenWith(path, CREATE_ALWAYS);
  }
  std::unique_ptr<FileStream> Open(const std::string& path) override {
    return OpenWith(path, OPEN_EXISTING);
  }
  // CREATE_NEW fails on any name that exists, a link too; shared with no one,
  // the file is this stream's alone while it is open. Its access list is its
  // creator's alone, never the one the folder would pass on (in a shared
  // folder that lets others read what is created there).
  std::unique_ptr<FileStream> CreateNew(const std::string& path) override {
    if (PathTooLong(path, ErrorRecord())) return nullptr;
    PrivateFileSecurity security;
    if (security.Attributes() == nullptr) {
      RecordSystemError(ErrorRecord());
      return nullptr;
    }
    const HANDLE handle =
        ::CreateFileA(NativePath(path), GENERIC_READ | GENERIC_WRITE, 0, security.Attributes(),
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      RecordSystemError(ErrorRecord());
      return nullptr;
    }
    return std::make_unique<Win32FileStream>(handle, ErrorRecord());
  }
  std::unique_ptr<FileStream> OpenToRead(const std::string& path, bool follow_link) override {
    if (PathTooLong(path, ErrorRecord())) return nullptr;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (follow_link ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    // Writing stays shared: a batch its writer holds open reads, as on POSIX.
    const HANDLE handle =
        ::CreateFileA(NativePath(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      RecordSystemError(ErrorRecord());
      return nullptr;
    }
    auto stream = std::make_unique<Win32FileStream>(handle, ErrorRecord());
    if (!RegularFile(handle)) {
      RecordSystemError(ErrorRecord());
      return nullptr;
    }
    return stream;
  }
  bool Describe(const std::string& path, FileFacts& facts) override {
    if (PathTooLong(path, ErrorRecord())) return false;
    if (PathFacts(path, facts)) return true;
    RecordSystemError(ErrorRecord());
    return false;
  }
  uint32_t RunningUser() override {
    const uint32_t user = RunningUserNumber();
    if (user == kUnknownOwner) RecordSystemError(ErrorRecord());
    return user;
  }
  bool Remove(const std::string& path) override {
    if (PathTooLong(path, ErrorRecord())) return false;
    if (::DeleteFileA(NativePath(path))) return true;
    RecordSystemError(ErrorRecord());
    return false;
  }
  // The file system keeps folder entries durable itself; there is no call to
  // make.
  bool SyncFolder(const std::string& path) override {
    (void)path;
    return true;
  }

 private:
  // Read and write access; others may read the file while it is open, not
  // write it: the share mode makes this stream the file's one writer, and a
  // second writer's CreateFileA fails (ERROR_SHARING_VIOLATION) before it can
  // truncate the file. The share mode holds the file from the open on; the
  // file at the path is still compared with it, as the POSIX layer does once
  // its lock is held.
  std::unique_ptr<FileStream> OpenWith(const std::string& path, DWORD disposition) {
    if (PathTooLong(path, ErrorRecord())) return nullptr;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      const HANDLE handle =
          ::CreateFileA(NativePath(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        RecordSystemError(ErrorRecord());
        return nullptr;
      }
      auto stream = std::make_unique<Win32FileStream>(handle, ErrorRecord());
      if (BetweenOpenAndHold()) BetweenOpenAndHold()(path);
      if (!RegularFile(handle)) {
        RecordSystemError(ErrorRecord());
        return nullptr;
      }
      FileFacts opened, at_path;
      if (HandleFacts(handle, opened) && PathFacts(path, at_path) &&
          opened.device == at_path.device && opened.index == at_path.index) {
        return stream;
      }
    }
    ::SetLastError(ERROR_SHARING_VIOLATION);
    RecordSystemError(ErrorRecord());
    return nullptr;
  }

  // False (ERROR_INVALID_FUNCTION for a device, pipe or folder) unless the
  // handle is of a file on a disk.
  static bool RegularFile(HANDLE handle) {
    FileFacts facts;
    if (!HandleFacts(handle, facts)) return false;
    if (facts.kind == FileFacts::Kind::kRegular) return true;
    ::SetLastError(ERROR_INVALID_FUNCTION);
    return false;
  }
};

// The codes a batch file meets most, in the words the POSIX layer gives for
// the same failure, so that a caller reads one text on either system.
struct ErrorWords {
  DWORD code;
  const char* text;
};
constexpr ErrorWords kErrorWords[] = {
    {ERROR_FILE_NOT_FOUND, "no such file or directory"},
    {ERROR_PATH_NOT_FOUND, "no such file or directory"},
    {ERROR_ACCESS_DENIED, "permission denied"},
    {ERROR_WRITE_PROTECT, "read-only file system"},
    {ERROR_SHARING_VIOLATION, "the file is held by another writer"},
    {ERROR_LOCK_VIOLATION, "the file is held by another writer"},
    {ERROR_HANDLE_DISK_FULL, "no space left on device"},
    {ERROR_DISK_FULL, "no space left on device"},
    {ERROR_FILENAME_EXCED_RANGE, "file name too long"},
    {ERROR_FILE_EXISTS, "file exists"},
    {ERROR_CRC, "input/output error"},
    {ERROR_IO_DEVICE, "input/output error"},
};

// The system's message in English, without its final stop and line break;
// "" when the system has none.
std::string SystemMessage(DWORD code) {
  char buffer[512] = {};
  const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                        buffer, sizeof buffer, nullptr);
  std::string text(buffer, length < sizeof buffer ? length : 0);
  while (!text.empty() &&
         (text.back() == '\r' || text.back() == '\n' || text.back() == '.' || text.back() == ' ')) {
    text.pop_back();
  }
  if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z') {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::unique_ptr<FileSystem> MakePlatformFileSystem() { return std::make_unique<Win32FileSystem>(); }

std::string SystemErrorText(int16_t code) {
  if (code == 0) return std::string();
  const DWORD number = static_cast<uint16_t>(code);
  for (const ErrorWords& words : kErrorWords) {
    if (words.code == number) return words.text;
  }
  std::string text = SystemMessage(number);
  return text.empty() ? "system error " + std::to_string(number) : text;
}

void SetBetweenOpenAndHoldForTesting(std::function<void(const std::string&)> hook) {
  BetweenOpenAndHold() = std::move(hook);
}

}  // namespace vekturo
