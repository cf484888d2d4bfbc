// What the tool's file operations share on every platform.
#include "target_file_system.h"

namespace vekbatch {

const char* const kHeldElsewhere =
    "is being written by another run (of vekbatch or of a program using the library): "
    "try again once it has finished";

bool ReplaceHeldFile(HeldBatchFile& held, const std::filesystem::path& staged,
                     const std::filesystem::path& target, std::string* reason) {
  if (!held.StillAt(target)) {
    *reason = "was replaced by another run meanwhile";
    return false;
  }
  return held.ReplaceBy(staged, target, reason);
}

}  // namespace vekbatch
