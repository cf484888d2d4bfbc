// Small text helpers shared by vekbatch's reports.
#ifndef VEKBATCH_CLI_TEXT_H
#define VEKBATCH_CLI_TEXT_H

#include <string>

namespace vekbatch {

// A value as a report shows it: in double quotes, so that an empty value and
// blanks at its ends can be seen; CR, LF and tab written as \r, \n and \t, a
// double quote as \", and every other control byte as \xHH, so that a value
// from the payments file cannot steer the terminal that shows the report.
// Quoted("Smith, J") == "\"Smith, J\"".
std::string Quoted(const std::string& value);

// ASCII letters lower-cased; column names compare this way.
std::string Lower(std::string text);

// True when the text holds nothing but spaces and tabs.
bool IsBlank(const std::string& text);

}  // namespace vekbatch

#endif  // VEKBATCH_CLI_TEXT_H
