/*
 * Checks that a file being continued carries the expected account, by comparing raw bytes at a
 * given offset.
 */
#include "formats/file_account.h"

#include "output/file_system.h"
#include "vekturo.h"

namespace vekturo {

int16_t CompareAccountField(const std::string& in_file, const std::string& field) {
  return in_file == field ? VEK_OK : VEK_FILE_OF_ANOTHER_ACCOUNT;
}

int16_t CompareFileAccount(FileStream& stream, uint32_t offset, const std::string& field) {
  uint32_t position = 0;
  if (stream.Tell(position) != VEK_OK) return VEK_WRITE_FAILED;
  std::string bytes(field.size(), '\0');
  uint32_t done = 0;
  bool read = stream.Seek(0, static_cast<int32_t>(offset)) == VEK_OK;
  // A read may deliver fewer bytes than asked for, so each pass continues where the last one
  // stopped.
  while (read && done < bytes.size()) {
    uint32_t got = 0;
    read = stream.Read(static_cast<uint32_t>(bytes.size()) - done, &bytes[done], got) == VEK_OK;
    done += got;
  }
  // The seek back comes first in the condition, so the old position is restored even after a
  // failed read.
  if (stream.Seek(0, static_cast<int32_t>(position)) != VEK_OK || !read) return VEK_WRITE_FAILED;
  return CompareAccountField(bytes, field);
}

}  // namespace vekturo
