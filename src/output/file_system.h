// The batch file is reached only through these two interfaces, so that the
// rest of the library never sees the operating system. One implementation per
// platform: posix_file_system.cc and win32_file_system.cc.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vekturo {

// The last system error code of a file system, cut to 16 bits. Shared with the
// streams the file system opens, so that a stream outliving its file system
// records nothing instead of writing into freed memory.
class LastError {
 public:
  void Record(uint32_t system_code) { code_ = static_cast<int16_t>(system_code & 0xFFFFu); }
  void Clear() { code_ = 0; }
  int16_t Code() const { return code_; }

 private:
  int16_t code_ = 0;
};

// What Size gives when the size is not known: the stream is closed, or the
// file is too large for 32 bits (the systems' own failure value, 0xFFFFFFFF).
constexpr uint32_t kUnknownSize = 0xFFFFFFFFu;

// The code a failed Open records when the file is not there, the system's
// own: ENOENT on POSIX (2 on Linux, 44 under emscripten), ERROR_FILE_NOT_FOUND
// on Windows. Each platform's layer defines it.
extern const int16_t kFileNotFoundError;

// The system's reason for an error code a file system recorded, as the
// system words it, in lower case and without a final stop: "no space left on
// device" on both platforms; "" for 0, which is no error. One per platform,
// beside its file system.
std::string SystemErrorText(int16_t code);

// What is at a path or behind an open stream, for deciding whether a file
// found in a folder others may write can be trusted.
struct FileFacts {
  enum class Kind { kRegular, kLink, kOther };
  Kind kind = Kind::kOther;  // kOther: a folder, FIFO, device or socket
  // With `device`, names the file while it exists (inode; Windows: the file
  // index and the volume's serial number).
  uint64_t device = 0;
  uint64_t index = 0;
  // The user id of the owner (POSIX). Windows keeps the owner's SID in the
  // file's security descriptor: there the layer gives each owner SID a
  // number of its own for the process, and 0 to LocalSystem and the
  // Administrators group, which stand for root; there only a stream's Facts
  // read it, and Describe gives an owner no user has.
  uint32_t owner = 0;
  // Whether anyone but the owner may write it: the group or others write bit
  // (POSIX); on Windows an allow entry of its access list granting writing,
  // its access list, its owner or its deletion to another SID than the
  // owner's, LocalSystem's and the Administrators group's (also true for a
  // file without an access list, which lets everyone in).
  bool others_may_write = false;
};

// One open file. Every status is VEK_OK (0) for success or VEK_WRITE_FAILED
// (13) for failure; every failure
// records the system's error code in the owning file system, if it still exists.
class FileStream {
 public:
  virtual ~FileStream() = default;

  // Reads up to `count` bytes at the position into `buffer`; `bytes_read` gets
  // how many. Fails when the call fails or reads nothing, so a read at the
  // end of the file fails.
  virtual int16_t Read(uint32_t count, char* buffer, uint32_t& bytes_read) = 0;
  // Writes all `count` bytes at the position. Fails (13) when the call fails,
  // writes nothing (a zero-length write fails) or writes fewer bytes than asked;
  // after a short write the bytes that did reach the file stay there.
  virtual int16_t Write(uint32_t count, const char* buffer) = 0;
  int16_t Write(const std::string& text) {
    return Write(static_cast<uint32_t>(text.size()), text.data());
  }
  // Moves the position by `distance` from origin 0 the start, 1 the end or 2 the
  // current position (any other origin counts as 0). A position before the
  // start fails and leaves the position where it was.
  virtual int16_t Seek(int origin, int32_t distance) = 0;
  // Stores the current position; fails (13) when it does not fit 32 bits.
  virtual int16_t Tell(uint32_t& position) = 0;
  // Cuts the file to `size` bytes and puts the position there. Used to take
  // back a record that did not reach the file whole.
  virtual int16_t Truncate(uint32_t size) = 0;
  // Makes every byte written so far durable: returns once the system reports
  // the file's bytes and length on the disk (fsync, FlushFileBuffers).
  virtual int16_t Sync() = 0;
  // Closes the file; afterwards every operation fails. On failure the stream
  // keeps the file.
  virtual int16_t Close() = 0;
  // Size of the file in bytes; kUnknownSize for a closed stream and for a
  // file too large for 32 bits. Records nothing.
  virtual uint32_t Size() = 0;
  // What the system says of the open file (fstat, GetFileInformationByHandle).
  virtual int16_t Facts(FileFacts& facts) {
    (void)facts;
    return 13;
  }
};

// Creates, opens and deletes files; remembers the last system error.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Every Create and Open below opens without blocking and refuses at once
  // (null, error recorded) anything but a regular file: a FIFO or a device.
  // Once the stream holds the file as its one writer, the file at the path
  // must still be the one opened (a file renamed into place in between would
  // take the batch into an unlinked file): when it is not, the open is tried
  // again a few times, then fails.
  //
  // Creates the file, or truncates an existing one, for reading and writing;
  // others may read it while it is open. The stream is the file's one writer
  // until it is closed: while it is open, a second Create or Open of the file,
  // from this process or another, fails at once (error recorded) and leaves the
  // file as it was; readers may still read it. Null on failure (error
  // recorded). A path the system cannot take whole fails here, as in Open and
  // Remove; it is never cut to a shorter one.
  virtual std::unique_ptr<FileStream> Create(const std::string& path) {
    (void)path;
    return nullptr;
  }
  // As Create (the same one writer), but the file must exist and keeps its
  // bytes; the position is at its start.
  virtual std::unique_ptr<FileStream> Open(const std::string& path) {
    (void)path;
    return nullptr;
  }
  // Creates a file that must not exist yet, for reading and writing, readable
  // and writable by its owner only (mode 0600; on Windows an access list of
  // its creator's full control alone, none inherited, and shared with no one
  // while open); it is never created through a link at the path. Null
  // (error recorded) when anything is at the path, a dangling link included.
  virtual std::unique_ptr<FileStream> CreateNew(const std::string& path) {
    (void)path;
    return nullptr;
  }
  // Opens an existing regular file for reading only, taking no hold on it;
  // others may read and write it meanwhile, and one that may not be written
  // opens; the position is at its start. With `follow_link`
  // false, a link at the path is refused, not followed. Null (error recorded)
  // for a link refused and for anything but a regular file.
  virtual std::unique_ptr<FileStream> OpenToRead(const std::string& path, bool follow_link) {
    (void)path;
    (void)follow_link;
    return nullptr;
  }
  // What is at the path itself, a link not followed (lstat). False (error
  // recorded; kFileNotFoundError when nothing is there) when it cannot be told.
  virtual bool Describe(const std::string& path, FileFacts& facts) {
    (void)path;
    (void)facts;
    return false;
  }
  // The user the process runs as (the effective user id; on Windows the
  // number FileFacts::owner gives the process token's user).
  virtual uint32_t RunningUser() { return 0; }
  // Deletes the file; false (error recorded) when the system refuses.
  virtual bool Remove(const std::string& path) {
    (void)path;
    return false;
  }
  // Makes the entries of the folder holding `path` durable, so that a file
  // created or removed there stays so after a power cut; false (error
  // recorded) when the system refuses. Windows keeps folder entries durable
  // itself: there it does nothing.
  virtual bool SyncFolder(const std::string& path) {
    (void)path;
    return false;
  }
  int16_t LastErrorCode() const { return last_error_->Code(); }
  // Forgets the last error, so that a failure after this call is told by its
  // own code and never by an older one; 0 until something fails.
  void ClearLastError() { last_error_->Clear(); }

 protected:
  std::shared_ptr<LastError> ErrorRecord() const { return last_error_; }

 private:
  std::shared_ptr<LastError> last_error_ = std::make_shared<LastError>();
};

// The file system of the platform the library is built for.
std::unique_ptr<FileSystem> MakePlatformFileSystem();

// Called by the platform's Create and Open with the path, after the file is
// opened and before it is held, so that a test can put another file at the
// path at that point; null for none.
void SetBetweenOpenAndHoldForTesting(std::function<void(const std::string&)> hook);

}  // namespace vekturo
