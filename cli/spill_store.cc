#include "spill_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vekbatch {

SpillStore::SpillStore(size_t memory_bytes, MakeFile make_file)
    : memory_bytes_(memory_bytes), make_file_(make_file) {}

SpillStore::~SpillStore() {
  if (file_ != nullptr) std::fclose(file_);
}

bool SpillStore::Fail(const char* what, std::string* problem) {
  *problem = std::string(what) + ": " + std::strerror(errno);
  return false;
}

// The first append, one that memory cannot take, and every one after the
// file failed.
bool SpillStore::AppendPastRoom(const char* bytes, size_t count, std::string* problem) {
  if (!failed_.empty()) {
    *problem = failed_;
    return false;
  }
  if (room_ == 0) {
    // Room for all of memory made once: it never grows by doubling.
    memory_.reserve(memory_bytes_);
    room_ = memory_bytes_;
    if (memory_.size() + count < room_) {
      memory_.append(bytes, count);
      return true;
    }
  }
  errno = 0;
  if (file_ == nullptr && (file_ = make_file_()) == nullptr) {
    Fail("cannot make a temporary file", &failed_);
  } else if (std::fwrite(memory_.data(), 1, memory_.size(), file_) != memory_.size() ||
             std::fwrite(bytes, 1, count, file_) != count) {
    // A piece as big as memory goes to the file as it is, without a copy.
    Fail("cannot write a temporary file", &failed_);
  } else {
    memory_.clear();
    return true;
  }
  room_ = 0;
  *problem = failed_;
  return false;
}

bool SpillStore::Rewind(std::string* problem) {
  memory_read_ = 0;
  file_read_ = file_ == nullptr;
  if (file_ == nullptr) return true;
  errno = 0;
  if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0)
    return Fail("cannot read a temporary file", problem);
  return true;
}

bool SpillStore::Read(char* into, size_t most, size_t* got, std::string* problem) {
  *got = 0;
  if (!file_read_ && file_ != nullptr) {
    errno = 0;
    *got = std::fread(into, 1, most, file_);
    if (std::ferror(file_)) return Fail("cannot read a temporary file", problem);
    file_read_ = *got < most;
  }
  const size_t from_memory = std::min(most - *got, memory_.size() - memory_read_);
  std::memcpy(into + *got, memory_.data() + memory_read_, from_memory);
  memory_read_ += from_memory;
  *got += from_memory;
  return true;
}

}  // namespace vekbatch
