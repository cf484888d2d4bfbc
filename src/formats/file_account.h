// The originating account a continued file already holds. A continuation
// naming another account (property 14) would send the new payments out under
// the file's account, or mix two accounts in one file: it is refused.
#pragma once

#include <cstdint>
#include <string>

namespace vekturo {

class FileStream;

// 0 when the `field.size()` bytes of the file at `offset` are `field`, 23
// (another account) when they differ, 13 when they cannot be read. The
// stream's position is kept.
int16_t CompareFileAccount(FileStream& stream, uint32_t offset, const std::string& field);

// 0 when `in_file` is `field`, else 23.
int16_t CompareAccountField(const std::string& in_file, const std::string& field);

}  // namespace vekturo
