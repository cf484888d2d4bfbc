// The amount field that banks 06 and 12 write alike: both comma-separated,
// both writing the amount as the caller's own text. With it, the splitting of
// a line read back into its fields, so that the two layouts check a continued
// file's last record the same way.
#pragma once

#include <string>
#include <vector>

namespace vekturo {

// The amount as the caller gave it, without the white space around it; only
// a zero amount can carry a "-", and zero is written without it.
// AmountField(" 12.30 ") == "12.30"; AmountField("-0.00") == "0.00"
std::string AmountField(const std::string& amount);

// An optional "+", digits (possibly none), a point and two digits: what
// AmountField makes of any amount the detail accepts.
// IsAmountField("+.05") is true; IsAmountField("0.5") is false
bool IsAmountField(const std::string& text);

// The fields between the commas: SplitAtCommas("a,,b") == {"a", "", "b"};
// SplitAtCommas("") == {""}.
std::vector<std::string> SplitAtCommas(const std::string& line);

}  // namespace vekturo
