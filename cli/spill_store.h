// Bytes kept in the order they came: in memory up to a given size, past it
// in an unnamed temporary file that goes with the store, so that keeping a
// whole run's worth costs no more memory than that size; then read back from
// the first byte in pieces.
#ifndef VEKBATCH_SPILL_STORE_H
#define VEKBATCH_SPILL_STORE_H

#include <cstdio>
#include <string>

#include "temporary_file.h"

namespace vekbatch {

class SpillStore {
 public:
  using MakeFile = std::FILE* (*)();

  // Keeps fewer than `memory_bytes` in memory. `make_file` makes the file
  // past them (null, errno set, when it cannot): a seam for tests.
  explicit SpillStore(size_t memory_bytes, MakeFile make_file = TemporaryFile);
  ~SpillStore();
  SpillStore(const SpillStore&) = delete;
  SpillStore& operator=(const SpillStore&) = delete;

  // Keeps `count` bytes after those kept. False, with `problem` saying why,
  // when the temporary file cannot be made or written; once that failed,
  // nothing more is kept and every call says the same.
  bool Append(const char* bytes, size_t count, std::string* problem) {
    // Inline: inspect holds each of its many small pieces of output here.
    if (memory_.size() + count >= room_) return AppendPastRoom(bytes, count, problem);
    memory_.append(bytes, count);
    return true;
  }
  // Starts reading at the first byte kept; false, with `problem`, when the
  // temporary file cannot be read. Nothing is appended after it.
  bool Rewind(std::string* problem);
  // Reads the next bytes into `into`, up to `most`, and sets `got` to their
  // count: fewer than `most` only at the end. False, with `problem`, when the
  // temporary file cannot be read.
  bool Read(char* into, size_t most, size_t* got, std::string* problem);

 private:
  bool AppendPastRoom(const char* bytes, size_t count, std::string* problem);
  bool Fail(const char* what, std::string* problem);

  const size_t memory_bytes_;
  const MakeFile make_file_;
  std::string memory_;      // the bytes after those in the file
  size_t room_ = 0;         // memory_bytes_ once memory_ has its room, 0 again once the file failed
  size_t memory_read_ = 0;  // of memory_, the bytes read since the rewind
  std::FILE* file_ = nullptr;
  bool file_read_ = false;  // since the rewind, the file was read to its end
  std::string failed_;      // why the file failed, "" while it has not
};

}  // namespace vekbatch

#endif  // VEKBATCH_SPILL_STORE_H
