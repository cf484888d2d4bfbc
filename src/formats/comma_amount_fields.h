// The amount field that banks 06 and 12 write alike: both comma-separated,
// both writing the amount as the caller's own text.
#pragma once

#include <string>

namespace vekturo {

// The amount as the caller gave it, without the white space around it; only
// a zero amount can carry a "-", and zero is written without it.
// AmountField(" 12.30 ") == "12.30"; AmountField("-0.00") == "0.00"
std::string AmountField(const std::string& amount);

}  // namespace vekturo
