// Output held back until it may be shown: kept in memory up to a small
// buffer, past it in an unnamed temporary file that goes with it, so that
// holding the output of a whole file costs no more memory than a line.
#ifndef VEKBATCH_HELD_OUTPUT_H
#define VEKBATCH_HELD_OUTPUT_H

#include <ostream>
#include <streambuf>
#include <string>

#include "spill_store.h"

namespace vekbatch {

class HeldOutput : public std::streambuf {
 public:
  HeldOutput();
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

  // Writes everything held to `out`, in order; false, with `problem` saying
  // why, when the temporary file could not be made, written or read.
  bool CopyTo(std::ostream& out, std::string* problem);

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;

 private:
  void Hold(const char* bytes, size_t count);

  SpillStore store_;
  std::string problem_;  // why the file failed, "" while it has not
};

}  // namespace vekbatch

#endif  // VEKBATCH_HELD_OUTPUT_H
