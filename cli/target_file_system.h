// The file operations vekbatch write makes itself, beside the library's: the
// hold on a batch file it continues or replaces, the private staging folder
// and its lock, the staged file, the move into place with the replaced file's
// owner and mode, and what it is told of links and folders it finds there.
// The tool's logic reaches the system only through these interfaces. One form
// per platform: posix_target_file_system.cc and win32_target_file_system.cc;
// CMake compiles one of the two.
#ifndef VEKBATCH_TARGET_FILE_SYSTEM_H
#define VEKBATCH_TARGET_FILE_SYSTEM_H

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace vekbatch {

// An existing batch file held as its one writer, with the library's own lock
// (POSIX flock; on Windows a share mode that lets others read the file but not
// write it), from reading it until the finished batch takes its place: of two
// runs at once, or of a run and a program writing through the library, the
// second is refused. Destroying it lets go of the file.
class HeldBatchFile {
 public:
  virtual ~HeldBatchFile() = default;

  // Whether the file held is still the one at `path`: another run may have
  // renamed its own file into place since this one was opened.
  virtual bool StillAt(const std::filesystem::path& path) const = 0;
  // Copies the bytes of the file held into the existing, empty file `to`.
  // False, with `reason`, when a read or a write fails.
  virtual bool CopyInto(const std::filesystem::path& to, std::string* reason) const = 0;
  // Puts the finished batch `staged` in place of the file held at `target`
  // and lets go of it; the hold lasts until the staged file is there, so that
  // no other writer can open the file in between. False, with `reason`, when
  // the move fails; the file at `target` is then left as it was.
  virtual bool ReplaceBy(const std::filesystem::path& staged, const std::filesystem::path& target,
                         std::string* reason) = 0;
};

// A staging folder this run made, held with its lock file `lock` inside until
// it is destroyed, which removes the folder with all it holds. A run killed at
// any moment releases the lock with its process, so the next run can tell a
// leftover from a folder in use.
class HeldFolder {
 public:
  virtual ~HeldFolder() = default;

  // The folder as the library and the file operations are to name it.
  virtual const std::filesystem::path& path() const = 0;
  // Creates the file `name` in the folder, exclusively, so that nothing found
  // at its name (a link above all) is ever written through: readable and
  // writable by its owner only (POSIX), or, on Windows, with the access list
  // of the file `replaced` it is to replace (that file's owner too where the
  // run may give it), else the folder's. False, with `error`, otherwise.
  virtual bool CreateFile(const std::string& name, const HeldBatchFile* replaced,
                          std::error_code* error) const = 0;
};

class TargetFileSystem {
 public:
  virtual ~TargetFileSystem() = default;

  // Holds the existing regular file at `path` (a link at the name is refused,
  // as is a FIFO or a device). Null, with `reason`, when another writer holds
  // it or it cannot be opened for writing; `reason` then names another run
  // when another writer holds it or took its name meanwhile.
  virtual std::unique_ptr<HeldBatchFile> Hold(const std::filesystem::path& path,
                                              std::string* reason) = 0;
  // Makes the folder `path`, which must not exist (errc::file_exists when
  // anything is at its name), closed to everyone but the running user, checks
  // it is still the one made, and creates and takes its lock file `lock`.
  // Null, with `error`, otherwise; a folder made is removed again then.
  virtual std::unique_ptr<HeldFolder> MakeStagingFolder(const std::filesystem::path& path,
                                                        const std::string& lock,
                                                        std::error_code* error) = 0;
  // Whether `path` is a folder (no link to one) of the running user that no
  // one else may enter: the only kind of staging folder this tool makes, and
  // so the only kind it takes for its own leftover.
  virtual bool IsOwnPrivateFolder(const std::filesystem::path& path) = 0;
  // Whether no run holds the lock file at `path`: its run ended.
  virtual bool LockAbandoned(const std::filesystem::path& path) = 0;

  // The mode a file created in the target's place would have had: 0666 less
  // the umask, as the library gives a file it creates.
  virtual std::filesystem::perms NewFileMode() = 0;
  // The owner of the link at `link` when it is neither the running user nor
  // root, as "user NAME" (or "user NUMBER"); "" otherwise, and where owners
  // are not told (Windows).
  virtual std::string OwnerIfStranger(const std::filesystem::path& link) = 0;
  // Gives `staged` the owner and group of `existing`, so that a batch
  // replaced by another user (root, say) stays its owner's; nothing to do on
  // Windows, where the staged file was made with its owner and access list.
  // False, with `reason`, when the system refuses.
  virtual bool KeepOwner(const std::filesystem::path& existing, const std::filesystem::path& staged,
                         std::string* reason) = 0;

  // Writes the file's bytes to the disk; false, with `reason`, when the
  // system refuses.
  virtual bool SyncFile(const std::filesystem::path& path, std::string* reason) = 0;
  // Writes the folder's entries to the disk, so that a file renamed into it
  // stays there after a power cut (nothing to do on Windows); false, with
  // `reason`, when the system refuses.
  virtual bool SyncFolder(const std::filesystem::path& folder, std::string* reason) = 0;
  // Renames `from` to `to` only while nothing is at `to`; false, with
  // `reason`, when a file is there (another run put it there) or the rename
  // fails.
  virtual bool RenameIntoEmptyPlace(const std::filesystem::path& from,
                                    const std::filesystem::path& to, std::string* reason) = 0;
};

// A text the library takes as a path or a file name (a folder, a file name,
// the payments file) as a path, and a path back as such a text. On Windows the
// library takes them in the ANSI code page, which std::filesystem does not
// read: MinGW's makes a path of a text's bytes through the C locale and gives
// a path's text in UTF-8, so that "caf\xE9" and back would name another file.
std::filesystem::path PathOfText(const std::string& text);
std::string TextOfPath(const std::filesystem::path& path);

// The file system of the platform the tool is built for.
std::unique_ptr<TargetFileSystem> MakePlatformTargetFileSystem();

// What the tool says when another writer holds the batch file.
extern const char* const kHeldElsewhere;

// Puts the finished batch `staged` in place of the file `held` holds at
// `target`, once the file held is still the one there, and lets go of it.
// False, with `reason`, when the file is no longer the one held or the move
// fails; the file at `target` is then left as it was.
bool ReplaceHeldFile(HeldBatchFile& held, const std::filesystem::path& staged,
                     const std::filesystem::path& target, std::string* reason);

// Removes the files in the staging folder `folder`, then the folder itself;
// true once nothing is at its name. A file another run removed meanwhile (its
// search for leftovers takes a lock it finds free) is no failure, and a
// folder inside is removed only when empty: staging folders hold files only.
bool RemoveStagingFolder(const std::filesystem::path& folder);

}  // namespace vekbatch

#endif  // VEKBATCH_TARGET_FILE_SYSTEM_H
