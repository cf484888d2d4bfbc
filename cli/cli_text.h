// Small text helpers shared by vekbatch's reports.
#ifndef VEKBATCH_CLI_TEXT_H
#define VEKBATCH_CLI_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace vekbatch {

// A value as a report shows it: in double quotes, so that an empty value and
// blanks at its ends can be seen; CR, LF and tab written as \r, \n and \t, a
// double quote as \", and every other control byte as \xHH, so that a value
// from the payments file cannot steer the terminal that shows the report.
// Quoted("Smith, J") == "\"Smith, J\"".
std::string Quoted(const std::string& value);

// ASCII letters lower-cased; column names compare this way.
std::string Lower(std::string text);

// An account number written with blanks between its parts, as in
// "12 3140 0123452 00", with "-" between them instead, as the library reads
// it; any other text as given.
std::string AccountText(const std::string& text);

// The number of one-character insertions, removals and replacements that make
// one text of the other: EditDistance("writ", "write") == 1.
size_t EditDistance(const std::string& a, const std::string& b);

// True when the text holds nothing but spaces and tabs.
bool IsBlank(const std::string& text);

// Today as YYYYMMDD on the local clock, as the library reads it; "" when the
// clock cannot be read.
std::string TodayOnLocalClock();

// A text as a JSON string, quotes included. Texts are 8-bit: a control byte
// (below 0x20, and 0x7F) and a byte above 0x7F are written as \u00XX, the
// Latin-1 character of the same number, so that the document is ASCII and
// valid whatever the text holds.
std::string JsonText(const std::string& text);
// The same, appended to `json`.
void AppendJsonText(std::string& json, std::string_view text);
// The same, written at `at`, which has room for kJsonBytesPerByte bytes a
// byte of `text` and 2 more; returns the end of what it wrote.
constexpr size_t kJsonBytesPerByte = 6;
char* PutJsonText(char* at, std::string_view text);

}  // namespace vekbatch

#endif  // VEKBATCH_CLI_TEXT_H
