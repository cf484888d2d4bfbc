// What the tool's file operations share on every platform.
#include "target_file_system.h"

#include <system_error>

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

// One entry at a time, not std::filesystem::remove_all: MinGW's tries an
// entry again, without end, when it is gone by the time it removes it (the
// system's removal of a missing file fails, which remove reports as nothing
// removed and no error).
bool RemoveStagingFolder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::directory_iterator entry(folder, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    std::error_code ignored;
    fs::remove(entry->path(), ignored);
  }
  fs::remove(folder, error);
  return !fs::exists(fs::symlink_status(folder, error));
}

}  // namespace vekbatch
