#include "interface/continuation_journal.h"

#include <algorithm>

#include "output/file_system.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// The journal is text lines with the saved bytes between them:
//   vekturo journal 2
//   file <index> length <length> head <digest> tail <digest> check <checksum>
// where index names the batch file (its inode or file index), length is the
// file's before the continuation, head and tail are the digests of its first
// and its last kWindow bytes then (the whole of a smaller file, twice), and
// checksum is of the line's text before " check". A continuation changes only
// the file's end (and imp its first line), so the two windows hold every byte
// it saves, and checking them costs the same whatever the file's size. Then,
// for every run of bytes saved before it was written over,
//   bytes <offset> <count> <checksum>
//   <the count bytes>
// each followed by a line feed, the checksum of "<offset> <count> " and the
// bytes. An entry cut short (its write did not finish) shows by its missing
// line feed, bytes or checksum; the bytes it would have saved were never
// written over, so it is passed over.
constexpr const char* kFirstLine = "vekturo journal 2\n";
constexpr const char* kJournalSuffix = ".vekjournal";
constexpr uint32_t kReadChunk = 65536;
// The bytes at each end of the file whose digests the journal keeps.
constexpr uint32_t kWindow = 65536;

// FNV-1a over the bytes: enough to tell a whole entry from a torn one.
uint32_t Checksum(const std::string& bytes) {
  uint32_t hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// The 64-bit FNV-1a digest of a file's bytes, fed a part at a time.
constexpr uint64_t kDigestStart = 14695981039346656037ull;
uint64_t Digest(uint64_t digest, const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    digest ^= static_cast<unsigned char>(bytes[i]);
    digest *= 1099511628211ull;
  }
  return digest;
}

// The file's first and last kWindow bytes of a file of `length`: [0, head_end)
// and [tail_start, length).
uint32_t HeadEnd(uint32_t length) { return std::min(length, kWindow); }
uint32_t TailStart(uint32_t length) { return length > kWindow ? length - kWindow : 0; }

std::string HeaderFields(uint64_t index, uint32_t length, uint64_t head, uint64_t tail) {
  return "file " + std::to_string(index) + " length " + std::to_string(length) + " head " +
         std::to_string(head) + " tail " + std::to_string(tail);
}

std::string HeaderFor(uint64_t index, uint32_t length, uint64_t head, uint64_t tail) {
  const std::string fields = HeaderFields(index, length, head, tail);
  return std::string(kFirstLine) + fields + " check " + std::to_string(Checksum(fields)) + "\n";
}

std::string EntryFor(uint32_t offset, const std::string& bytes) {
  const std::string counted = std::to_string(offset) + " " + std::to_string(bytes.size()) + " ";
  return "bytes " + counted + std::to_string(Checksum(counted + bytes)) + "\n" + bytes + "\n";
}

// Reads a number of at most 20 digits, not above `largest`, ending at `end`.
bool ReadNumber(const std::string& text, std::size_t& at, char end, uint64_t largest,
                uint64_t& number) {
  uint64_t value = 0;
  std::size_t digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 20) {
    const uint64_t digit = static_cast<uint64_t>(text[at] - '0');
    if (value > (largest - digit) / 10) return false;
    value = value * 10 + digit;
    ++at;
    ++digits;
  }
  if (digits == 0 || at >= text.size() || text[at] != end) return false;
  ++at;
  number = value;
  return true;
}

bool Read32(const std::string& text, std::size_t& at, char end, uint32_t& number) {
  uint64_t value = 0;
  if (!ReadNumber(text, at, end, kUnknownSize, value)) return false;
  number = static_cast<uint32_t>(value);
  return true;
}

bool Read64(const std::string& text, std::size_t& at, char end, uint64_t& number) {
  return ReadNumber(text, at, end, ~0ull, number);
}

bool ReadWord(const std::string& text, std::size_t& at, const std::string& word) {
  if (text.compare(at, word.size(), word) != 0) return false;
  at += word.size();
  return true;
}

struct JournalContents {
  uint64_t index = 0;
  uint32_t length = 0;
  uint64_t head = 0;  // digests of the file's first and last kWindow bytes
  uint64_t tail = 0;
  std::vector<std::pair<uint32_t, std::string>> runs;
};

enum class Parsed {
  kTorn,     // cut short before its first line ended: the file never changed
  kDamaged,  // not a journal this library wrote, or changed since
  kWhole,
};

// Whether `text` is a part, from its start, of a header as Begin writes it:
// the first line, then the words and numbers of the second, ending anywhere.
bool HeaderCutShort(const std::string& text) {
  const std::string first = kFirstLine;
  const std::size_t common = std::min(text.size(), first.size());
  if (text.compare(0, common, first, 0, common) != 0) return false;
  std::size_t at = common;
  for (const std::string word : {"file ", " length ", " head ", " tail ", " check "}) {
    const std::size_t part = std::min(word.size(), text.size() - at);
    if (text.compare(at, part, word, 0, part) != 0) return false;
    at += part;
    const std::size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == text.size()) return true;
    if (at == digits) return false;
  }
  return false;
}

// The journal's header and its whole entries.
Parsed ParseJournal(const std::string& text, JournalContents& contents) {
  const std::string first = kFirstLine;
  // Begin writes the header in one write: a part of it is a torn journal,
  // left before the file changed.
  if (HeaderCutShort(text)) return Parsed::kTorn;
  std::size_t at = 0;
  uint32_t check = 0;
  if (!ReadWord(text, at, first) || !ReadWord(text, at, "file ") ||
      !Read64(text, at, ' ', contents.index) || !ReadWord(text, at, "length ") ||
      !Read32(text, at, ' ', contents.length) || !ReadWord(text, at, "head ") ||
      !Read64(text, at, ' ', contents.head) || !ReadWord(text, at, "tail ") ||
      !Read64(text, at, ' ', contents.tail) || !ReadWord(text, at, "check ") ||
      !Read32(text, at, '\n', check) ||
      Checksum(HeaderFields(contents.index, contents.length, contents.head, contents.tail)) !=
          check) {
    return Parsed::kDamaged;
  }
  while (at < text.size()) {
    uint32_t offset = 0, count = 0, checksum = 0;
    const std::size_t counted_from = at + 6;
    if (!ReadWord(text, at, "bytes ") || !Read32(text, at, ' ', offset) ||
        !Read32(text, at, ' ', count)) {
      break;
    }
    const std::string counted = text.substr(counted_from, at - counted_from);
    if (!Read32(text, at, '\n', checksum) ||
        text.size() - at < static_cast<std::size_t>(count) + 1 || text[at + count] != '\n') {
      break;
    }
    std::string bytes = text.substr(at, count);
    if (Checksum(counted + bytes) != checksum) break;
    at += static_cast<std::size_t>(count) + 1;
    contents.runs.emplace_back(offset, std::move(bytes));
  }
  return Parsed::kWhole;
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

// Feeds the file's bytes [from, to) into the digest, a chunk at a time.
int16_t DigestFile(FileStream& file, uint64_t from, uint64_t to, uint64_t& digest) {
  std::string chunk;
  while (from < to) {
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(kReadChunk, to - from));
    if (ReadAt(file, static_cast<uint32_t>(from), count, chunk) != VEK_OK) {
      return VEK_WRITE_FAILED;
    }
    digest = Digest(digest, chunk.data(), chunk.size());
    from += count;
  }
  return VEK_OK;
}

using SavedRun = std::pair<uint32_t, std::string>;

enum class Fit { kFits, kDoesNotFit, kUnreadable };

// The digest of the bytes [from, to) of the file the runs would make when
// put back over `file`: a run's bytes where it holds them, the file's
// elsewhere (which the file, of `size` bytes, must hold). `runs` are sorted
// by offset.
Fit WouldBeDigest(FileStream& file, uint32_t size, const std::vector<const SavedRun*>& runs,
                  uint64_t from, uint64_t to, uint64_t& digest) {
  digest = kDigestStart;
  uint64_t at = from;
  for (const SavedRun* run : runs) {
    const uint64_t start = std::max<uint64_t>(run->first, at);
    const uint64_t end = std::min<uint64_t>(run->first + run->second.size(), to);
    if (start >= end) continue;
    if (start > size) return Fit::kDoesNotFit;
    if (DigestFile(file, at, start, digest) != VEK_OK) return Fit::kUnreadable;
    digest = Digest(digest, run->second.data() + (start - run->first), end - start);
    at = end;
  }
  if (at < to && to > size) return Fit::kDoesNotFit;
  return DigestFile(file, at, to, digest) == VEK_OK ? Fit::kFits : Fit::kUnreadable;
}

// Whether putting the runs back over the file and cutting it to the length
// gives the file the journal was written for: the runs lie inside that
// length and inside the two windows, none over another, the file holds every
// other byte of the windows, and both windows have the digests the journal
// recorded. Decided before a byte changes.
Fit RestoreFits(FileStream& file, const JournalContents& contents) {
  std::vector<const SavedRun*> runs;
  for (const SavedRun& run : contents.runs) runs.push_back(&run);
  std::sort(runs.begin(), runs.end(),
            [](const SavedRun* a, const SavedRun* b) { return a->first < b->first; });
  const uint32_t size = file.Size();
  if (size == kUnknownSize) return Fit::kUnreadable;
  const uint32_t head_end = HeadEnd(contents.length);
  const uint32_t tail_start = TailStart(contents.length);
  uint64_t previous_end = 0;
  for (const SavedRun* run : runs) {
    const uint64_t end = static_cast<uint64_t>(run->first) + run->second.size();
    const bool in_window = end <= head_end || run->first >= tail_start || tail_start <= head_end;
    if (run->first < previous_end || end > contents.length || !in_window) return Fit::kDoesNotFit;
    previous_end = end;
  }
  uint64_t head = 0, tail = 0;
  Fit fit = WouldBeDigest(file, size, runs, 0, head_end, head);
  if (fit == Fit::kFits) fit = WouldBeDigest(file, size, runs, tail_start, contents.length, tail);
  if (fit != Fit::kFits) return fit;
  return head == contents.head && tail == contents.tail ? Fit::kFits : Fit::kDoesNotFit;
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

// The system's reason for the file failure just met, after a colon.
std::string SystemReason(FileSystem& file_system) {
  const int16_t code = file_system.LastErrorCode();
  return ": " + (code == 0 ? std::string("the system gave no reason") : SystemErrorText(code));
}

// Why the journal could not be written, in the terms the system gave.
std::string JournalWriteProblem(FileSystem& file_system, const std::string& path) {
  return "the journal beside the file (" + path + ") cannot be written" + SystemReason(file_system);
}

// A journal or batch file that could not be read, with the system's reason.
std::string Unreadable(FileSystem& file_system, const char* what) {
  return std::string(what) + " cannot be read" + SystemReason(file_system);
}

int16_t Refuse(const std::string& path, const std::string& why, std::string& problem) {
  problem = "the journal beside the file (" + path + ") cannot be applied: " + why +
            "; the file and the journal are left as they are";
  return VEK_WRITE_FAILED;
}

// Whether the journal at `path`, opened without following a link, may be
// read as ours: 0, or 13 with the reason.
int16_t CheckOwnJournal(FileSystem& file_system, FileStream& journal, const FileFacts* batch,
                        const std::string& path, std::string& problem) {
  FileFacts facts;
  if (journal.Facts(facts) != VEK_OK) return Refuse(path, Unreadable(file_system, "it"), problem);
  if (facts.kind != FileFacts::Kind::kRegular) {
    return Refuse(path, "it is not a regular file", problem);
  }
  const bool owner_trusted = facts.owner == file_system.RunningUser() || facts.owner == 0 ||
                             (batch != nullptr && facts.owner == batch->owner);
  if (!owner_trusted) return Refuse(path, "it belongs to another user", problem);
  if (facts.others_may_write) {
    return Refuse(path, "users other than its owner may write it", problem);
  }
  return VEK_OK;
}

// The journal's text, once it is known to be ours: 0 (`present` false when
// there is none), 12 when whether there is one cannot be told, or 13 with the
// reason. What is at the path is looked at before it is opened, so that no
// link is followed and no FIFO or device opened.
int16_t ReadOwnJournal(FileSystem& file_system, const std::string& path, FileStream* batch,
                       bool& present, std::string& text, std::string& problem) {
  FileFacts at_path;
  present = false;
  if (!file_system.Describe(path, at_path)) {
    if (file_system.LastErrorCode() == kFileNotFoundError) return VEK_OK;
    problem = "whether a journal is beside the file (" + path + ") cannot be told" +
              SystemReason(file_system);
    return VEK_CANNOT_CREATE_FILE;
  }
  if (at_path.kind == FileFacts::Kind::kLink) return Refuse(path, "it is a link", problem);
  if (at_path.kind != FileFacts::Kind::kRegular) {
    return Refuse(path, "it is not a regular file", problem);
  }
  present = true;
  FileFacts batch_facts;
  const bool batch_known = batch != nullptr && batch->Facts(batch_facts) == VEK_OK;
  if (batch != nullptr && !batch_known) {
    return Refuse(path, Unreadable(file_system, "the file"), problem);
  }
  std::unique_ptr<FileStream> journal = file_system.OpenToRead(path, false);
  if (!journal) return Refuse(path, Unreadable(file_system, "it"), problem);
  int16_t status =
      CheckOwnJournal(file_system, *journal, batch_known ? &batch_facts : nullptr, path, problem);
  const uint32_t size = journal->Size();
  if (status == VEK_OK &&
      (size == kUnknownSize || (size > 0 && ReadAt(*journal, 0, size, text) != VEK_OK))) {
    status = Refuse(path, Unreadable(file_system, "it"), problem);
  }
  // Windows removes no file that is still open.
  if (journal->Close() != VEK_OK && status == VEK_OK) {
    status = Refuse(path, Unreadable(file_system, "it"), problem);
  }
  return status;
}

}  // namespace

std::string JournalPath(const std::string& batch_path) { return batch_path + kJournalSuffix; }

int16_t RestoreFromJournal(FileSystem& file_system, const std::string& batch_path,
                           FileStream* batch, std::string& problem) {
  const std::string path = JournalPath(batch_path);
  std::string text;
  bool present = false;
  const int16_t read = ReadOwnJournal(file_system, path, batch, present, text, problem);
  if (read != VEK_OK || !present) return read;
  JournalContents contents;
  const Parsed parsed = ParseJournal(text, contents);
  if (parsed == Parsed::kDamaged) return Refuse(path, "it is damaged", problem);
  if (batch != nullptr && parsed == Parsed::kWhole) {
    FileFacts facts;
    if (batch->Facts(facts) != VEK_OK) {
      return Refuse(path, Unreadable(file_system, "the file"), problem);
    }
    if (facts.index != contents.index) {
      return Refuse(path, "it was written for another file", problem);
    }
    const Fit fit = RestoreFits(*batch, contents);
    if (fit == Fit::kUnreadable) return Refuse(path, Unreadable(file_system, "the file"), problem);
    if (fit == Fit::kDoesNotFit) {
      return Refuse(path, "it does not put back the file it was written for", problem);
    }
    if (PutBack(*batch, contents.runs, contents.length) != VEK_OK) {
      problem = "the file could not be put back from its journal (" + path + ")" +
                SystemReason(file_system) + "; the journal is kept for the next try";
      return VEK_WRITE_FAILED;
    }
  }
  if (!file_system.Remove(path) || !file_system.SyncFolder(path)) {
    problem = "the journal beside the file (" + path + ") could not be removed" +
              SystemReason(file_system);
    return VEK_WRITE_FAILED;
  }
  return VEK_OK;
}

int16_t JournaledStream::Begin(FileSystem& file_system, const std::string& journal_path,
                               std::string& problem) {
  const uint32_t length = file_->Size();
  uint32_t position = 0;
  FileFacts facts;
  uint64_t head = kDigestStart, tail = kDigestStart;
  // The digests read the file's two ends; the position is put back for the
  // writer.
  if (length == kUnknownSize || file_->Tell(position) != VEK_OK || file_->Facts(facts) != VEK_OK ||
      DigestFile(*file_, 0, HeadEnd(length), head) != VEK_OK ||
      DigestFile(*file_, TailStart(length), length, tail) != VEK_OK ||
      file_->Seek(0, static_cast<int32_t>(position)) != VEK_OK) {
    problem = Unreadable(file_system, "the file") + "; its journal cannot begin";
    return VEK_WRITE_FAILED;
  }
  journal_ = file_system.CreateNew(journal_path);
  if (!journal_) {
    problem = "the journal beside the file (" + journal_path + ") cannot be created" +
              SystemReason(file_system);
    return VEK_CANNOT_CREATE_FILE;
  }
  journal_path_ = journal_path;
  original_length_ = length;
  const std::string start = HeaderFor(facts.index, length, head, tail);
  // The journal's entry in its folder must be on the disk too, or a power cut
  // could lose the journal of a file already changed.
  if (journal_->Write(start) != VEK_OK || journal_->Sync() != VEK_OK ||
      !file_system.SyncFolder(journal_path)) {
    problem = JournalWriteProblem(file_system, journal_path);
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
