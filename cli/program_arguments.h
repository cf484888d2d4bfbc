// The arguments vekbatch was started with, as its commands and the library
// take them. One form per platform: posix_program_arguments.cc and
// win32_program_arguments.cc; CMake compiles one of the two.
#ifndef VEKBATCH_PROGRAM_ARGUMENTS_H
#define VEKBATCH_PROGRAM_ARGUMENTS_H

#include <string>
#include <vector>

namespace vekbatch {

// The program's arguments, `argv[0]` first. On POSIX systems they are
// `argv` as given. On Windows, where the library takes its texts and paths
// in the ANSI code page, they are read from the command line as the system
// keeps it (UTF-16) and each is given in that code page exactly: an argument
// holding a character the code page cannot hold is refused (false, with
// `refusal`), since Windows would hand it on changed, "pāy" as "pay", and the
// batch would go to a file other than the one named.
bool ProgramArguments(int argc, char** argv, std::vector<std::string>* arguments,
                      std::string* refusal);

}  // namespace vekbatch

#endif  // VEKBATCH_PROGRAM_ARGUMENTS_H
