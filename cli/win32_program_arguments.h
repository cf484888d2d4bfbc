// How the Windows form of ProgramArguments gives one argument in a code page,
// apart so that a test can give it the code page.
#ifndef VEKBATCH_WIN32_PROGRAM_ARGUMENTS_H
#define VEKBATCH_WIN32_PROGRAM_ARGUMENTS_H

#include <string>

namespace vekbatch {

// `argument` (UTF-16) in the code page `code_page`, each character exactly:
// never a near letter in place of one the code page lacks (Windows' best
// fit, "ā" as "a"). False, with `shown` the argument with "?" for each
// character the code page cannot hold, when there is one.
bool ArgumentInCodePage(const std::wstring& argument, unsigned code_page, std::string* text,
                        std::string* shown);

}  // namespace vekbatch

#endif  // VEKBATCH_WIN32_PROGRAM_ARGUMENTS_H
