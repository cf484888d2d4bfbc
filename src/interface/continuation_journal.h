// Continuing a finished batch file is all or nothing. Before the first byte of
// the file changes, a journal beside it (the file's name followed by
// ".vekjournal") holds the file's length and every byte about to be written
// over, synced to the disk. A run that ends with its trailer on the disk
// removes the journal; any other end puts the file back from it, in the same
// process when the run is abandoned, or at the next VekAddHeader for the file
// after a crash or power cut.
//
// The folder of a batch file may be shared, so a journal found there is
// applied only when it is the library's own and was written for this file:
// a regular file (never a link, FIFO or device), owned by the file's owner,
// the running user or root, writable by its owner only, whole (every field
// checksummed), naming this file, and putting back exactly the file it was
// written for (the digest of the whole file as it was). Any other journal
// changes nothing and is kept; the call is refused with the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "output/file_system.h"

namespace vekturo {

// Where the journal of the batch file at `batch_path` lives.
std::string JournalPath(const std::string& batch_path);

// Puts the batch file back as a journal left beside it describes, then removes
// the journal. `batch` is the file, held as its one writer; null when there is
// no such file (or it is about to be written anew), and a journal of ours
// left beside no file is only removed. 0 when there was no journal or the
// file is back and the journal gone; 12 when whether there is a journal
// cannot be told; 13 when the journal is not one to apply (the file and the
// journal then stay exactly as they were), or the file could not be put back
// or the journal not removed (the journal then stays for the next try).
// `problem` gets the reason of a refusal, naming the journal.
int16_t RestoreFromJournal(FileSystem& file_system, const std::string& batch_path,
                           FileStream* batch, std::string& problem);

// The stream of a continued batch file: every call goes to the file, and once
// the journal has begun, a write or cut that would change bytes of the file as
// it was first copies those bytes into the journal and syncs it.
class JournaledStream : public FileStream {
 public:
  explicit JournaledStream(std::unique_ptr<FileStream> file) : file_(std::move(file)) {}

  // Begins the journal at `journal_path`, created afresh and private to the
  // running user, with what names the file, its length and the digest of its
  // bytes as they are now, and syncs it (and the folder that holds it). 12
  // when the journal cannot be created, 13 when it cannot be written or
  // synced (the journal is then removed again where possible); the file is
  // untouched either way. `problem` gets the reason of a failure.
  int16_t Begin(FileSystem& file_system, const std::string& journal_path, std::string& problem);
  // Ends the continuation with the file as it is: removes the journal and
  // syncs its folder. 13 when a step fails; called again, it goes on from
  // that step.
  int16_t Commit(FileSystem& file_system);
  // Ends the continuation by putting the file back as it was, byte for byte,
  // then removes the journal. 13 when a step fails; the journal then stays, so
  // that the next VekAddHeader for the file puts it back.
  int16_t RollBack(FileSystem& file_system);
  // Whether a journal is kept (begun and not yet removed).
  bool Active() const { return active_; }

  int16_t Read(uint32_t count, char* buffer, uint32_t& bytes_read) override {
    return file_->Read(count, buffer, bytes_read);
  }
  int16_t Write(uint32_t count, const char* buffer) override;
  int16_t Seek(int origin, int32_t distance) override { return file_->Seek(origin, distance); }
  int16_t Tell(uint32_t& position) override { return file_->Tell(position); }
  int16_t Truncate(uint32_t size) override;
  int16_t Sync() override { return file_->Sync(); }
  int16_t Close() override { return file_->Close(); }
  uint32_t Size() override { return file_->Size(); }

 private:
  // Copies the bytes of [from, to) not yet in the journal into it, then puts
  // the file's position back at `position`.
  int16_t Protect(uint64_t from, uint64_t to, uint32_t position);
  // Appends one entry to the journal and syncs it; a failed entry is cut off
  // again, so that the journal ends with a whole one.
  int16_t Append(const std::string& entry);
  int16_t ForgetJournal(FileSystem& file_system);

  std::unique_ptr<FileStream> file_;
  std::unique_ptr<FileStream> journal_;
  std::string journal_path_;
  uint32_t original_length_ = 0;
  uint32_t journal_length_ = 0;
  // The bytes saved so far, each run with its offset, in the order saved.
  std::vector<std::pair<uint32_t, std::string>> saved_;
  bool active_ = false;
  // Whether the journal may end with a part of an entry.
  bool torn_ = false;
  bool removed_ = false;
};

}  // namespace vekturo
