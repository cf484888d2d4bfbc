// The arguments on POSIX systems: the bytes the caller passed, as they are.
#include "program_arguments.h"

namespace vekbatch {

bool ProgramArguments(int argc, char** argv, std::vector<std::string>* arguments,
                      std::string* refusal) {
  (void)refusal;
  arguments->assign(argv, argv + argc);
  return true;
}

}  // namespace vekbatch
