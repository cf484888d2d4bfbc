// vekbatch's hold on the batch file it continues or replaces: the lock the
// library takes on a file it writes (POSIX flock; on Windows a share mode
// that lets others read the file but not write it), held from reading the
// existing file until the finished batch is renamed into its place, so that
// of two runs at once both batches end up in the file, or the second is
// refused. And the syncs that make the finished batch durable.
#pragma once

#include <filesystem>
#include <string>

namespace vekbatch {

class BatchFileLock {
 public:
  BatchFileLock() = default;
  ~BatchFileLock();
  BatchFileLock(const BatchFileLock&) = delete;
  BatchFileLock& operator=(const BatchFileLock&) = delete;

  // Holds the existing file at `path` as its one writer. False, with `reason`,
  // when another writer holds it or it cannot be opened for writing.
  bool Take(const std::filesystem::path& path, std::string* reason);
  // Whether the file held is still the one at `path`: another run may have
  // renamed its own file into place since this one was opened.
  bool StillAt(const std::filesystem::path& path) const;
  // Copies the bytes of the file held into the existing, empty file `to` (on
  // Windows, of the file at `from`, which no one else may write meanwhile).
  // False, with `reason`, when a read or a write fails.
  bool CopyInto(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* reason) const;
  // Lets go of the file.
  void Release();

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int descriptor_ = -1;
#endif
};

// Writes the file's bytes to the disk; false, with `reason`, when the system
// refuses.
bool SyncFile(const std::filesystem::path& path, std::string* reason);
// Writes the folder's entries to the disk, so that a file renamed into it stays
// there after a power cut (nothing to do on Windows); false, with `reason`,
// when the system refuses.
bool SyncFolder(const std::filesystem::path& folder, std::string* reason);
// Puts the finished batch `staged` in place of the file `lock` holds at
// `target`, once the file held is still the one there, and lets go of it.
// Windows renames over no open file: there the hold ends just before the
// rename, which then fails if another writer opened the file meanwhile. False,
// with `reason`, when the file is no longer the one held or the rename fails;
// the file at `target` is then left as it was.
bool ReplaceHeldFile(BatchFileLock& lock, const std::filesystem::path& staged,
                     const std::filesystem::path& target, std::string* reason);
// Renames `from` to `to` only while nothing is at `to`; false, with `reason`,
// when a file is there (another run put it there) or the rename fails.
bool RenameIntoEmptyPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::string* reason);

}  // namespace vekbatch
