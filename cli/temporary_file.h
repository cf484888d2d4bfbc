// An unnamed temporary file for what vekbatch holds back past a small
// buffer: made exclusively, readable by its owner only, and gone when it is
// closed or the process ends.
#ifndef VEKBATCH_TEMPORARY_FILE_H
#define VEKBATCH_TEMPORARY_FILE_H

#include <cstdio>

namespace vekbatch {

// Opened for reading and writing, in binary; null (errno set) when none can
// be made. On POSIX it is std::tmpfile's; on Windows it is made in the
// user's temporary folder (GetTempPath), since the C runtime's tmpfile makes
// its file in the root of the drive, where a user may not write.
std::FILE* TemporaryFile();

}  // namespace vekbatch

#endif  // VEKBATCH_TEMPORARY_FILE_H
