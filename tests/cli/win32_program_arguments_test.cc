// On Windows an argument reaches the tool in the ANSI code page: each
// character exactly, or not at all. A near letter in place of one the code
// page lacks ("pāy" as "pay") would send the batch to another file.
#include "win32_program_arguments.h"

#include <gtest/gtest.h>

#include <string>

namespace vekbatch {
namespace {

struct CodePageCase {
  const wchar_t* argument;
  unsigned code_page;
  bool held;
  const char* text;  // the argument in the code page, or as shown when refused
  const char* why;
};

const CodePageCase kCodePageCases[] = {
    {L"pay 1", 1252, true, "pay 1", "plain letters"},
    {L"caf\u00e9", 1252, true, "caf\xE9", "the code page's own letter, byte E9"},
    {L"\u20ac5", 1252, true,
     "\x80"
     "5",
     "the euro sign, byte 80 of code page 1252"},
    {L"p\u0101y 1", 1252, false, "p?y 1", "a macron the code page lacks, never \"a\""},
    {L"\u0141\u00f3d\u017a", 1252, false,
     "?\xF3"
     "d?",
     "each missing character shown as \"?\""},
    {L"p\u0101y", 65001, true, "p\xC4\x81y", "UTF-8 holds every character"},
    {L"", 1252, true, "", "an empty argument stays empty"},
};

TEST(Win32ProgramArgumentsTest, AnArgumentIsTheCodePagesExactlyOrRefused) {
  for (const CodePageCase& c : kCodePageCases) {
    SCOPED_TRACE(c.why);
    std::string text, shown;
    EXPECT_EQ(c.held, ArgumentInCodePage(c.argument, c.code_page, &text, &shown));
    EXPECT_EQ(c.text, c.held ? text : shown);
  }
}

}  // namespace
}  // namespace vekbatch
