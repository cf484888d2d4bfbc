/*
 * Collects the bytes a stream writes in a store and replays them in order on request; a failure to
 * store goes unseen by the stream and surfaces at the copy, before any output.
 */
#include "held_output.h"

#include <vector>

namespace vekbatch {
namespace {

constexpr size_t kMemoryBytes = 64 * 1024;

}  // namespace

HeldOutput::HeldOutput() : store_(kMemoryBytes) {}

HeldOutput::int_type HeldOutput::overflow(int_type c) {
  // An eof argument carries no byte to hold; returning eof here would signal failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  Hold(&byte, 1);
  return c;
}

std::streamsize HeldOutput::xsputn(const char* bytes, std::streamsize count) {
  Hold(bytes, static_cast<size_t>(count));
  return count;
}

// A stream takes no failure of its buffer: it is kept for CopyTo.
void HeldOutput::Hold(const char* bytes, size_t count) { store_.Append(bytes, count, &problem_); }

bool HeldOutput::CopyTo(std::ostream& out, std::string* problem) {
  if (!problem_.empty()) {
    *problem = problem_;
    return false;
  }
  if (!store_.Rewind(problem)) return false;
  std::vector<char> chunk(kMemoryBytes);
  // Starting `got` at the full size enters the loop, and a short read ends it: 150 KiB goes out as
  // 64, 64 and 22.
  for (size_t got = chunk.size(); got == chunk.size();) {
    if (!store_.Read(chunk.data(), chunk.size(), &got, problem)) return false;
    out.write(chunk.data(), static_cast<std::streamsize>(got));
  }
  return true;
}

}  // namespace vekbatch
