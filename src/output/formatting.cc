/*
 * Converts between numbers and the text of record fields, byte by byte and without the locale. The
 * number writers get their digits from Scientific and Fixed, strip zeros where the form asks for
 * it, and then fill to the width. FitToWidth cuts a long text, while PadLeft and PadRight leave it
 * whole, so the choice decides whether an oversized value is shortened or widens its field.
 * Reading is lenient: it takes the longest numeric start and gives 0 when there is none.
 */
#include "output/formatting.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vekturo {

namespace {

// Turns a negative count into 0 before the cast, since -1 as an unsigned size would be a huge
// length.
std::string::size_type ClampedCount(int n) {
  return n > 0 ? static_cast<std::string::size_type>(n) : 0;
}

// Space-fills on the right to `width` and cuts to it; width 0 leaves the text.
std::string FitToWidth(std::string text, int width) {
  if (width == 0) return text;
  // A negative width is clamped to 0 here and so empties the text, unlike width 0 itself.
  text.resize(ClampedCount(width), ' ');
  return text;
}

// The value in scientific notation with `precision` digits after the point,
// split into its mantissa text and its decimal exponent. Locale-independent.
void Scientific(double value, int precision, std::string& mantissa, int& exponent) {
  // The value must be finite, so that its text has an "e" to split at; 1.5e-03 gives the mantissa
  // "1.5" and the exponent -3.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific, precision);
  const std::string text(buffer, result.ptr);
  const std::string::size_type e = text.find('e');
  mantissa = text.substr(0, e);
  exponent = std::stoi(text.substr(e + 1));
}

std::string Fixed(double value, int decimals) {
  // The largest double has 309 digits before its point; with sign and point, 400 bytes leave room
  // for 89 decimals.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

// "12.3400" -> "12.34", "12.000" -> "12."; a text without a point is unchanged.
std::string StripFractionZeros(std::string text) {
  // Without a point the zeros belong to the whole number: "100" must not become "1".
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  return text;
}

// "e", the exponent's sign and at least three digits: 12 -> "e+012".
std::string ExponentText(int exponent) {
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  return std::string("e") + (exponent < 0 ? '-' : '+') + PadLeft(digits, 3, '0');
}

// Roughly the decimal exponent of a number text that is out of the double
// range: positive for an overflow, not positive for an underflow.
long DecimalMagnitude(const char* first, const char* last) {
  const char* p = first;
  long magnitude = 0;
  while (p < last && *p == '0') ++p;
  while (p < last && *p >= '0' && *p <= '9') {
    ++p;
    ++magnitude;
  }
  if (p < last && *p == '.') {
    ++p;
    // Zeros after the point lower the magnitude only when no whole digits were counted: "0.001"
    // gives -2, "123.001" gives 3.
    if (magnitude == 0) {
      while (p < last && *p == '0') {
        ++p;
        --magnitude;
      }
    }
    while (p < last && *p >= '0' && *p <= '9') ++p;
  }
  if (p < last && (*p == 'e' || *p == 'E')) {
    const std::string exponent(p + 1, last);
    // More than six characters of exponent are replaced by a million of the same sign, so stol
    // cannot overflow. "123e400" gives 3 + 400 = 403.
    magnitude +=
        exponent.size() > 6 ? (exponent[0] == '-' ? -1000000 : 1000000) : std::stol(exponent);
  }
  return magnitude;
}

}  // namespace

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string TrimLeft(const std::string& text) {
  std::string::size_type first = 0;
  while (first < text.size() && IsWhiteSpace(text[first])) ++first;
  return text.substr(first);
}

std::string TrimRight(const std::string& text) {
  std::string::size_type end = text.size();
  while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
  return text.substr(0, end);
}

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

std::string Left(const std::string& text, int n) { return text.substr(0, ClampedCount(n)); }

std::string Right(const std::string& text, int n) {
  const std::string::size_type count = ClampedCount(n);
  // The length is compared first because the unsigned subtraction would wrap for a text shorter
  // than the count.
  return text.size() <= count ? text : text.substr(text.size() - count);
}

std::string PadLeft(const std::string& text, int width, char fill) {
  const std::string::size_type target = ClampedCount(width);
  return text.size() >= target ? text : std::string(target - text.size(), fill) + text;
}

std::string PadRight(const std::string& text, int width, char fill) {
  const std::string::size_type target = ClampedCount(width);
  return text.size() >= target ? text : text + std::string(target - text.size(), fill);
}

std::string Spaces(int n) { return std::string(ClampedCount(n), ' '); }

std::string Zeros(int n) { return std::string(ClampedCount(n), '0'); }

// Uses just the first character of `from` and of `to`; an empty `to` deletes the matches, which is
// how FormatDigits drops the decimal point.
std::string ReplaceChar(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c != from[0]) {
      result += c;
    } else if (!to.empty()) {
      result += to[0];
    }
  }
  return result;
}

std::string ToUpper(const std::string& text) {
  std::string result = text;
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

double TextToDouble(const std::string& text) {
  const char* p = text.c_str();
  while (IsWhiteSpace(*p)) ++p;
  bool negative = false;
  // The sign is taken off here because from_chars refuses a leading plus; it is put back on the
  // result.
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  const char* start = p;
  bool any_digit = false;
  while (*p >= '0' && *p <= '9') {
    ++p;
    any_digit = true;
  }
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') {
      ++p;
      any_digit = true;
    }
  }
  if (!any_digit) return 0.0;
  // An exponent counts only with a digit behind it: "5e+" reads as 5, "5e+2" as 500.
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (*q >= '0' && *q <= '9') {
      while (*q >= '0' && *q <= '9') ++q;
      p = q;
    }
  }
  double value = 0.0;
  const auto result = std::from_chars(start, p, value, std::chars_format::general);
  // Out of range, from_chars leaves the value alone and does not tell overflow from underflow, so
  // the magnitude decides: "1e400" gives infinity, "1e-400" gives 0.
  if (result.ec == std::errc::result_out_of_range) {
    value = DecimalMagnitude(start, p) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

int32_t LenientInteger(const std::string& text) {
  const char* p = text.c_str();
  while (IsWhiteSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  int64_t value = 0;
  // One above the largest int32_t, because the negative side reaches -2147483648. Clamping after
  // each digit keeps the 64-bit value from overflowing however long the text; a positive result is
  // then cut to 2147483647.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty text counts as all digits.
bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

int DigitValue(char c) { return static_cast<int>(c) - '0'; }

// Inherits the lenient reading: "12abc" is tested as 12 and an empty text as 0.
bool IsIntegerInRange(const std::string& text, int32_t low, int32_t high) {
  const int32_t value = LenientInteger(text);
  return low <= value && value <= high;
}

// Left-aligned, and cut on the right when too long: 12345 at width 3 becomes "123".
std::string FormatInteger(int32_t value, int width) {
  return FitToWidth(std::to_string(value), width);
}

std::string FormatDigits(double value, int width) {
  std::string text;
  if (value == 0.0) {
    text = "0";
  } else {
    std::string mantissa;
    int exponent = 0;
    Scientific(value, 11, mantissa, exponent);  // rounded to 12 significant digits
    // The exponent is taken after rounding, so 9.999999999999 counts as 10. Within these bounds
    // the decimals complete 12 significant digits: 12.5 has exponent 1, is written with 10
    // decimals, stripped to "12.5" and ends as "125". Outside them the exponent form is used: 1e12
    // becomes "1e+012".
    if (exponent >= -1 && exponent <= 11) {
      text = StripFractionZeros(Fixed(value, 11 - exponent));
    } else {
      text = StripFractionZeros(mantissa) + ExponentText(exponent);
    }
    text = ReplaceChar(text, ".", "");
  }
  return FitToWidth(text, width);
}

std::string FormatAmount13(double value) { return PadLeft(Fixed(value, 2), 13, ' '); }

std::string FormatPadded(double value, int width, bool two_decimals) {
  std::string text;
  if (two_decimals) {
    text = Fixed(value, 2);
  } else {
    // The width doubles as the number of significant digits, at least one.
    const int precision = width > 0 ? width : 1;
    std::string mantissa;
    int exponent = 0;
    Scientific(value, precision - 1, mantissa, exponent);
    if (value == 0.0) {
      // The choice follows printf's "%g": at width 6, 12.5 is written plainly and filled to
      // "0012.5", while 1000000 has exponent 6 and becomes "1e+006".
      text = "0";
    } else if (exponent < -4 || exponent >= precision) {
      std::string m = StripFractionZeros(mantissa);
      if (!m.empty() && m.back() == '.') m.pop_back();
      text = m + ExponentText(exponent);
    } else {
      text = StripFractionZeros(Fixed(value, precision - 1 - exponent));
      if (!text.empty() && text.back() == '.') text.pop_back();
    }
  }
  // Zero fill goes after the sign, as printf's "0" flag does.
  if (!text.empty() && text[0] == '-') return "-" + PadLeft(text.substr(1), width - 1, '0');
  return PadLeft(text, width, '0');
}

// Rounding absorbs binary error: 19.99 * 100 falls just below 1999. Adding 0.0 turns a negative
// zero, as from -0.001, into plain zero, which would otherwise print as "-0".
double WholeCents(double dollars) { return std::round(dollars * 100.0) + 0.0; }

std::string WholeNumberText(double whole_number) { return Fixed(whole_number + 0.0, 0); }

// Counts digits without the sign: with 3 digits both 999 and -999 fit, 1000 does not.
bool FitsDigits(double whole_number, int digits) {
  return std::fabs(whole_number) < std::pow(10.0, digits);
}

// Each offending character becomes one space, so the length and the columns stay as they were; a
// separator of '\0' means that only line breaks are replaced.
std::string ScrubField(const std::string& text, char separator) {
  std::string result = text;
  for (char& c : result) {
    if (c == '\r' || c == '\n' || (separator != '\0' && c == separator)) c = ' ';
  }
  return result;
}

}  // namespace vekturo
