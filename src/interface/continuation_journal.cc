#include "interface/continuation_journal.h"

#include <algorithm>

#include "output/file_system.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// The journal is text lines with the saved bytes between them:
//   vekturo journal
//   length <the file's length before the continuation>
// then, for every run of bytes saved before it was written over,
//   bytes <offset> <count> <checksum>
//   <the count bytes>
// each followed by a line feed. An entry cut short (its write did not finish)
// shows by its missing line feed, bytes or checksum; the bytes it would have
// saved were never written over, so it is passed over.
constexpr const char* kFirstLine = "vekturo journal\n";
constexpr const char* kJournalSuffix = ".vekjournal";

// FNV-1a over the bytes: enough to tell a whole entry from a torn one.
uint32_t Checksum(const std::string& bytes) {
  uint32_t hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string EntryFor(uint32_t offset, const std::string& bytes) {
  return "bytes " + std::to_string(offset) + " " + std::to_string(bytes.size()) + " " +
         std::to_string(Checksum(bytes)) + "\n" + bytes + "\n";
}

// Reads a number of at most ten digits, below 2^32, ending at `end`.
bool ReadNumber(const std::string& text, std::size_t& at, char end, uint32_t& number) {
  uint64_t value = 0;
  std::size_t digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 10) {
    value = value * 10 + static_cast<uint64_t>(text[at] - '0');
    ++at;
    ++digits;
  }
  if (digits == 0 || value > kUnknownSize || at >= text.size() || text[at] != end) return false;
  ++at;
  number = static_cast<uint32_t>(value);
  return true;
}

bool ReadWord(const std::string& text, std::size_t& at, const std::string& word) {
  if (text.compare(at, word.size(), word) != 0) return false;
  at += word.size();
  return true;
}

struct JournalContents {
  uint32_t length = 0;
  std::vector<std::pair<uint32_t, std::string>> runs;
};

// False when the journal does not even hold the file's length: it was cut
// short before the file changed, and there is nothing to put back.
bool ParseJournal(const std::string& text, JournalContents& contents) {
  std::size_t at = 0;
  if (!ReadWord(text, at, kFirstLine) || !ReadWord(text, at, "length ") ||
      !ReadNumber(text, at, '\n', contents.length)) {
    return false;
  }
  while (at < text.size()) {
    uint32_t offset = 0, count = 0, checksum = 0;
    if (!ReadWord(text, at, "bytes ") || !ReadNumber(text, at, ' ', offset) ||
        !ReadNumber(text, at, ' ', count) || !ReadNumber(text, at, '\n', checksum) ||
        text.size() - at < static_cast<std::size_t>(count) + 1 || text[at + count] != '\n') {
      break;
    }
    std::string bytes = text.substr(at, count);
    if (Checksum(bytes) != checksum) break;
    at += static_cast<std::size_t>(count) + 1;
    contents.runs.emplace_back(offset, std::move(bytes));
  }
  return true;
}

int16_t ReadAt(FileStream& stream, uint32_t offset, uint32_t count, std::string& bytes) {
  bytes.assign(count, '\0');
  if (stream.Seek(0, static_cast<int32_t>(offset)) != VEK_OK) return VEK_WRITE_FAILED;
  uint32_t done = 0;
  while (done < count) {
    uint32_t got = 0;
    if (stream.Read(count - done, &bytes[done], got) != VEK_OK) return VEK_WRITE_FAILED;
    done += got;
  }
  return VEK_OK;
}

// Writes the runs back over the file and gives it its old length, on the disk.
int16_t PutBack(FileStream& file, const std::vector<std::pair<uint32_t, std::string>>& runs,
                uint32_t length) {
  for (const auto& run : runs) {
    if (file.Seek(0, static_cast<int32_t>(run.first)) != VEK_OK ||
        file.Write(run.second) != VEK_OK) {
      return VEK_WRITE_FAILED;
    }
  }
  if (file.Truncate(length) != VEK_OK || file.Sync() != VEK_OK) return VEK_WRITE_FAILED;
  return VEK_OK;
}

}  // namespace

std::string JournalPath(const std::string& batch_path) { return batch_path + kJournalSuffix; }

int16_t RestoreFromJournal(FileSystem& file_system, const std::string& batch_path,
                           FileStream* batch) {
  const std::string path = JournalPath(batch_path);
  std::unique_ptr<FileStream> journal = file_system.Open(path);
  if (!journal) {
    return file_system.LastErrorCode() == kFileNotFoundError ? VEK_OK : VEK_CANNOT_CREATE_FILE;
  }
  const uint32_t size = journal->Size();
  std::string text;
  const bool read =
      size != kUnknownSize && (size == 0 || ReadAt(*journal, 0, size, text) == VEK_OK);
  // Windows removes no file that is still open.
  const bool closed = journal->Close() == VEK_OK;
  journal.reset();
  if (!read || !closed) return VEK_WRITE_FAILED;
  JournalContents contents;
  if (batch != nullptr && ParseJournal(text, contents) &&
      PutBack(*batch, contents.runs, contents.length) != VEK_OK) {
    return VEK_WRITE_FAILED;
  }
  if (!file_system.Remove(path) || !file_system.SyncFolder(path)) return VEK_WRITE_FAILED;
  return VEK_OK;
}

int16_t JournaledStream::Begin(FileSystem& file_system, const std::string& journal_path) {
  journal_ = file_system.Create(journal_path);
  if (!journal_) return VEK_CANNOT_CREATE_FILE;
  journal_path_ = journal_path;
  original_length_ = file_->Size();
  const std::string start =
      std::string(kFirstLine) + "length " + std::to_string(original_length_) + "\n";
  // The journal's entry in its folder must be on the disk too, or a power cut
  // could lose the journal of a file already changed.
  if (original_length_ == kUnknownSize || journal_->Write(start) != VEK_OK ||
      journal_->Sync() != VEK_OK || !file_system.SyncFolder(journal_path)) {
    journal_->Close();
    journal_.reset();
    file_system.Remove(journal_path);
    return VEK_WRITE_FAILED;
  }
  journal_length_ = static_cast<uint32_t>(start.size());
  active_ = true;
  return VEK_OK;
}

int16_t JournaledStream::Write(uint32_t count, const char* buffer) {
  if (active_) {
    uint32_t position = 0;
    if (file_->Tell(position) != VEK_OK) return VEK_WRITE_FAILED;
    if (Protect(position, static_cast<uint64_t>(position) + count, position) != VEK_OK) {
      return VEK_WRITE_FAILED;
    }
  }
  return file_->Write(count, buffer);
}

int16_t JournaledStream::Truncate(uint32_t size) {
  if (active_ && Protect(size, original_length_, size) != VEK_OK) return VEK_WRITE_FAILED;
  return file_->Truncate(size);
}

int16_t JournaledStream::Protect(uint64_t from, uint64_t to, uint32_t position) {
  to = std::min<uint64_t>(to, original_length_);
  bool moved = false;
  uint64_t at = from;
  while (at < to) {
    // Skip what a saved run already holds; else save up to the next run.
    uint64_t next = to;
    bool covered = false;
    for (const auto& run : saved_) {
      const uint64_t start = run.first, end = start + run.second.size();
      if (start <= at && at < end) {
        at = end;
        covered = true;
        break;
      }
      if (start > at) next = std::min(next, start);
    }
    if (covered) continue;
    std::string bytes;
    moved = true;
    if (ReadAt(*file_, static_cast<uint32_t>(at), static_cast<uint32_t>(next - at), bytes) !=
            VEK_OK ||
        Append(EntryFor(static_cast<uint32_t>(at), bytes)) != VEK_OK) {
      file_->Seek(0, static_cast<int32_t>(position));
      return VEK_WRITE_FAILED;
    }
    saved_.emplace_back(static_cast<uint32_t>(at), std::move(bytes));
    at = next;
  }
  if (moved) return file_->Seek(0, static_cast<int32_t>(position));
  return VEK_OK;
}

int16_t JournaledStream::Append(const std::string& entry) {
  if (!journal_) return VEK_WRITE_FAILED;
  // A part of an entry left by a failed append is cut off before anything
  // follows it, or it would hide the entries after it from the next reader.
  if (torn_) {
    if (journal_->Truncate(journal_length_) != VEK_OK) return VEK_WRITE_FAILED;
    torn_ = false;
  }
  if (journal_->Write(entry) == VEK_OK && journal_->Sync() == VEK_OK) {
    journal_length_ += static_cast<uint32_t>(entry.size());
    return VEK_OK;
  }
  torn_ = journal_->Truncate(journal_length_) != VEK_OK;
  return VEK_WRITE_FAILED;
}

int16_t JournaledStream::Commit(FileSystem& file_system) {
  if (!active_) return VEK_OK;
  if (ForgetJournal(file_system) != VEK_OK) return VEK_WRITE_FAILED;
  active_ = false;
  return VEK_OK;
}

int16_t JournaledStream::RollBack(FileSystem& file_system) {
  if (!active_) return VEK_OK;
  // Once the journal is gone the continuation stands: the file is the new
  // finished batch, whose trailer is on the disk.
  if (!removed_ && PutBack(*file_, saved_, original_length_) != VEK_OK) return VEK_WRITE_FAILED;
  return Commit(file_system);
}

int16_t JournaledStream::ForgetJournal(FileSystem& file_system) {
  if (journal_) {
    const int16_t closed = journal_->Close();
    journal_.reset();
    if (closed != VEK_OK) return VEK_WRITE_FAILED;
  }
  if (!removed_) {
    if (!file_system.Remove(journal_path_)) return VEK_WRITE_FAILED;
    removed_ = true;
  }
  // Removed but not on the disk, the journal could come back after a power
  // cut and take the finished batch back.
  return file_system.SyncFolder(journal_path_) ? VEK_OK : VEK_WRITE_FAILED;
}

}  // namespace vekturo
