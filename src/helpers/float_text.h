// Decimal texts of doubles that no locale changes: the standard library's
// floating-point to_chars and from_chars where it has them, else the C
// library's printf and strtod. Both round correctly (to the nearest, ties to
// even), so the two give the same texts and the same doubles; the tests hold
// one against the other.
#pragma once

#include <string>

namespace vekturo {

// The value in scientific notation with `precision` digits after the point,
// as std::to_chars writes it: ScientificText(1234.5, 2) == "1.23e+03".
std::string ScientificText(double value, int precision);

// The value with `decimals` digits after the point: FixedText(2.005, 2) ==
// "2.00" (2.005 is a little less than it reads).
std::string FixedText(double value, int decimals);

// The double nearest to the decimal number in [first, last), which holds
// digits, at most one point and an optional exponent ("12.5", "1e-3"), no
// sign. False when it is too large or too small for a double (`value` then
// unchanged).
bool ParseDecimal(const char* first, const char* last, double* value);

// The C library's forms, used where the standard library lacks the floating
// point forms; declared for the tests that compare the two.
std::string ScientificTextWithPrintf(double value, int precision);
std::string FixedTextWithPrintf(double value, int decimals);
bool ParseDecimalWithStrtod(const char* first, const char* last, double* value);

}  // namespace vekturo
