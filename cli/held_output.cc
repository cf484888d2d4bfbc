#include "held_output.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "temporary_file.h"

namespace vekbatch {
namespace {

constexpr size_t kMemoryBytes = 64 * 1024;

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

HeldOutput::~HeldOutput() {
  if (file_ != nullptr) std::fclose(file_);
}

HeldOutput::int_type HeldOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  Hold(&byte, 1);
  return c;
}

std::streamsize HeldOutput::xsputn(const char* bytes, std::streamsize count) {
  Hold(bytes, static_cast<size_t>(count));
  return count;
}

void HeldOutput::Hold(const char* bytes, size_t count) {
  if (memory_.size() + count < kMemoryBytes) {
    memory_.append(bytes, count);
    return;
  }
  if (!problem_.empty()) return;
  errno = 0;
  if (file_ == nullptr && (file_ = TemporaryFile()) == nullptr) {
    problem_ = Reason("cannot make a temporary file");
    return;
  }
  // A piece as big as the buffer goes to the file as it is, without a copy.
  if (!Put(memory_.data(), memory_.size()) || !Put(bytes, count)) {
    problem_ = Reason("cannot write a temporary file");
    return;
  }
  memory_.clear();
}

bool HeldOutput::Put(const char* bytes, size_t count) {
  return std::fwrite(bytes, 1, count, file_) == count;
}

bool HeldOutput::CopyTo(std::ostream& out, std::string* problem) {
  if (!problem_.empty()) {
    *problem = problem_;
    return false;
  }
  if (file_ != nullptr) {
    errno = 0;
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
      *problem = Reason("cannot read a temporary file");
      return false;
    }
    std::vector<char> chunk(kMemoryBytes);
    for (size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), file_)) > 0;)
      out.write(chunk.data(), static_cast<std::streamsize>(got));
    if (std::ferror(file_)) {
      *problem = Reason("cannot read a temporary file");
      return false;
    }
  }
  out << memory_;
  return true;
}

}  // namespace vekbatch
