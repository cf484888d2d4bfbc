// Field-formatting helpers with which every layout builds its records. All work
// on 8-bit text (widths are in bytes), return a new value and leave their input
// unchanged; every cut of a text follows CutLength or CutStart; the
// overloads for a temporary text reuse its storage. None cuts a
// number silently: whether a value fits a field is its own check (FitsDigits),
// made before anything is written.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vekturo {

// Copies `length` bytes, as memcpy does. Most of the texts a record is made of
// are short: up to 16 bytes are copied as two pieces that may overlap, without
// a call.
inline void CopyBytes(char* to, const char* from, std::size_t length) {
  if (length >= 8 && length <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + length - 8, from + length - 8, 8);
  } else if (length >= 4 && length < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + length - 4, from + length - 4, 4);
  } else if (length < 4) {
    for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, length);
  }
}

// Space, tab, line feed, vertical tab, form feed and carriage return; bytes
// above 127 are never white space.
inline bool IsWhiteSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');  // tab, LF, VT, FF, CR
}

// TrimLeft("  a b ") == "a b "
std::string TrimLeft(const std::string& text);
// TrimRight("  a b ") == "  a b"
std::string TrimRight(const std::string& text);
// Trim("  a b ") == "a b"; Trim("   ") == ""
std::string Trim(const std::string& text);
std::string Trim(std::string&& text);
// Whether the bytes are valid UTF-8: no stray continuation byte, no sequence
// cut short, no overlong form, no surrogate, nothing past U+10FFFF. ASCII is.
bool IsValidUtf8(const char* text, std::size_t length);
// The rule of every cut of a text to n bytes: how many of its first bytes to
// keep. n, or all when there are no more; but where the text is valid UTF-8
// and byte n continues a character, the cut goes before that character, so
// that no field ends in part of one. Other 8-bit text is cut at n bytes.
// CutLength("M\xC4\x81ori", 6, 2) == 1; CutLength("M\xC4\x81\xFF", 4, 2) == 2
std::size_t CutLength(const char* text, std::size_t length, std::size_t n);

// A field's width as a count of bytes: a width below one holds none.
inline std::size_t ClampedCount(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// The same rule for keeping the last n bytes: where the text keeping them
// starts. CutStart("\xC4\x81" "1", 3, 2) == 2
std::size_t CutStart(const char* text, std::size_t length, std::size_t n);

// Left("abcdef", 2) == "ab"; Left("ab", 5) == "ab"; Left("M\xC4\x81ori", 2) == "M"
std::string Left(const std::string& text, int n);
std::string Left(std::string&& text, int n);
// Right("abcdef", 2) == "ef"; Right("5", 2) == "5"; both cut as CutStart says.
std::string Right(const std::string& text, int n);
// PadLeft("42", 5, '0') == "00042"; a text as long as the width or longer is
// returned unchanged.
std::string PadLeft(const std::string& text, int width, char fill);
std::string PadLeft(std::string&& text, int width, char fill);
// PadRight("42", 5, ' ') == "42   "; a text as long as the width or longer is
// returned unchanged.
std::string PadRight(const std::string& text, int width, char fill);
std::string PadRight(std::string&& text, int width, char fill);
// Spaces(3) == "   "
std::string Spaces(int n);
// ReplaceChar("12-34-5", "-", "") == "12345"; ReplaceChar("1.5", ".", ",") == "1,5".
// Only the first character of `from` and of `to` counts; an empty `to` removes.
std::string ReplaceChar(const std::string& text, const std::string& from, const std::string& to);
// ToUpper("Ab-1z") == "AB-1Z"; only a-z change.
std::string ToUpper(const std::string& text);
std::string ToUpper(std::string&& text);

// The decimal number that starts the text, after leading white space: optional
// sign, digits, optional "." and digits, optional exponent. Reading stops at the
// first character that does not fit; 0.0 when no number starts the text. The
// same whatever the process's locale.
// TextToDouble(" 1,234.56") == 1.0; TextToDouble("x.ab") == 0.0
double TextToDouble(std::string_view text);
// Whether TextToDouble(text) < 0.0, told from the digits: a "-" and a number
// whose value is not 0 and does not vanish below the smallest double.
// StartsAsNegativeNumber("-0.01x") is true; StartsAsNegativeNumber("-0.00") is false
bool StartsAsNegativeNumber(std::string_view text);
// The integer that starts the text, after leading white space: optional sign,
// digits up to the first other character; 0 when there are none. Held within
// the 32-bit range. LenientInteger(" 42abc") == 42; LenientInteger("-1-5") == -1
int32_t LenientInteger(const std::string& text);
// IsDigit('7') is true; only '0' to '9' are digits.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// AllDigits("0902") is true, AllDigits("09 02") is false; AllDigits("") is true.
bool AllDigits(const std::string& text);
// DigitValue('7') == 7; no check that the character is a digit.
inline int DigitValue(char c) { return static_cast<int>(c) - '0'; }

// The value in decimal, "-" for negatives; when width is not 0, space-filled on
// the right to the width and cut to it. FormatInteger(-7, 3) == "-7 "
std::string FormatInteger(int32_t value, int width);
// The value with 12 significant digits, every "." removed: fixed notation for
// 0.1 <= |value| < 10^12 (and 0), exponent notation otherwise; when width is not
// 0, space-filled on the right to the width and cut to it.
// FormatDigits(12345.0, 0) == "12345"; FormatDigits(28.999999999999996, 0) == "29";
// FormatDigits(123.456, 0) == "123456"; FormatDigits(1e12, 0) == "1e+012";
// FormatDigits(0.05, 0) == "5e-002"
std::string FormatDigits(double value, int width);
// Trim(FormatDigits(value, width)), made without the padding when the value is
// a whole number below 10^12 (its plain digits, cut to the width).
// TrimmedDigits(1234.0, 10) == "1234"
std::string TrimmedDigits(double value, int width);
// PadLeft(TrimmedDigits(value, digits), width, '0'), made in one step for a
// whole number from 0 to below 10^12. ZeroFilledDigits(42.0, 11, 5) == "00042"
std::string ZeroFilledDigits(double value, int digits, int width);
// Right-aligned in `width` characters, "0"-filled on the left; with two decimals
// in fixed notation, otherwise with `width` significant digits in general
// notation. Longer than the width when it does not fit, never cut.
// FormatPadded(12.5, 8, true) == "00012.50"; FormatPadded(42.0, 5, false) == "00042"
std::string FormatPadded(double value, int width, bool two_decimals);

// A whole number written in decimal without exponent or point.
// WholeNumberText(123456.0) == "123456"
std::string WholeNumberText(double whole_number);
// Money: every amount and total is a count of whole cents in 64 bits, from
// the moment the caller's text is accepted to the digits a record writes.
// Parsed here once and printed here once.
//
// The cents of dollars written as digits (possibly none, leading zeros
// being no digits of the value), a point and two digits: "1234.56" gives
// 123456, ".05" gives 5. False for any other text. A value past the 64-bit
// count gives kMostCents, which no layout's limit holds.
bool DollarsToCents(std::string_view text, int64_t& cents);
constexpr int64_t kMostCents = INT64_MAX;
// A sum of cents; kMostCents once past it (only totals no layout writes get
// there).
int64_t AddCents(int64_t total, int64_t cents);
// Whether `cents` has at most `digits` digits. CentsFit(99999999999, 11) is true
// Asked for every payment: inline.
inline bool CentsFit(int64_t cents, int digits) {
  static constexpr int64_t kLimits[] = {1,
                                        10,
                                        100,
                                        1000,
                                        10000,
                                        100000,
                                        1000000,
                                        10000000,
                                        100000000,
                                        1000000000,
                                        10000000000,
                                        100000000000,
                                        1000000000000,
                                        10000000000000,
                                        100000000000000,
                                        1000000000000000,
                                        10000000000000000,
                                        100000000000000000,
                                        1000000000000000000};
  if (digits >= 19) return cents >= 0;
  return cents >= 0 && cents < kLimits[digits > 0 ? digits : 0];
}
// Cents as dollars with two decimals, without leading zeros.
// CentsAsDollars(123456) == "1234.56"; CentsAsDollars(5) == "0.05"
std::string CentsAsDollars(int64_t cents);
// CentsAsDollars zero-filled on the left to `width`: ZeroFilledDollars(1250, 8) == "00012.50"
std::string ZeroFilledDollars(int64_t cents, int width);
// The cents' digits without fill, cut to the first `most` when `most` is not
// 0: CentsDigits(1250) == "1250". A writer checks that a figure fits before
// it writes it; only a figure told for another layout's trailer is cut.
std::string CentsDigits(int64_t cents, int most = 0);
// CentsDigits(cents, width) zero-filled on the left to `width`.
// ZeroFilledCents(1250, 6) == "001250"
std::string ZeroFilledCents(int64_t cents, int width);
// The largest amount `cents_digits` digits of whole cents hold, as dollars
// with two decimals: LargestDollars(11) == "999999999.99"; "" for 0, no limit.
std::string LargestDollars(int cents_digits);
// Whether a non-negative whole number has at most `digits` digits.
// FitsDigits(99999999999.0, 11) is true; FitsDigits(1e11, 11) is false
bool FitsDigits(double whole_number, int digits);
// A text made safe to write inside a record: CR and LF become spaces, so that no
// text can start a new line, and so does `separator` when it is not NUL.
// ScrubField("a,b\r\n", ',') == "a b  "
std::string ScrubField(const std::string& text, char separator = '\0');
std::string ScrubField(std::string&& text, char separator = '\0');

// Appending a caller's text to a record as a field, without making the
// pieces on the way: what the layouts do for every payment.

// record += Left(Trim(ScrubField(text, separator)), n). The separator counts
// as white space at the ends, as the space ScrubField makes of it does.
// AppendTrimmed(r = "2,", "  Smith, J ", 6, ',') leaves r == "2,Smith "
void AppendTrimmed(std::string& record, const std::string& text, int n, char separator = '\0');
// record += PadRight(Left(Trim(ScrubField(text, separator)), n), n, ' ').
// AppendPadded(r = "", " ab ", 4) leaves r == "ab  "
void AppendPadded(std::string& record, const std::string& text, int n, char separator = '\0');
// The field AppendPadded appends, as a text of its own.
// PaddedField(" ab ", 4) == "ab  "
std::string PaddedField(const std::string& text, int n);
// record += PadRight(Trim(Left(ScrubField(text), n)), n, ' '): cut first.
// AppendCutThenTrimmed(r = "", "ab  cd", 4) leaves r == "ab  "
void AppendCutThenTrimmed(std::string& record, const std::string& text, int n);
// record += Left(ScrubField(text, separator), n): cut, not trimmed.
// AppendCut(r = "", " a,b", 3, ',') leaves r == " a "
void AppendCut(std::string& record, const std::string& text, int n, char separator = '\0');

}  // namespace vekturo
