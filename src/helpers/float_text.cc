/*
 * Turns doubles into decimal text and back with "." as the point, whatever the C locale is.
 * ScientificText, FixedText and ParseDecimal use to_chars and from_chars when
 * VEK_HAS_FLOAT_CHARCONV is set, and otherwise forward to the printf and strtod forms. Those forms
 * are compiled either way, and swap the locale's point for "." after printing and "." for the
 * locale's point before parsing.
 */
#include "helpers/float_text.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if VEK_HAS_FLOAT_CHARCONV
#include <charconv>
#include <system_error>
#endif

namespace vekturo {

namespace {

// printf and strtod write and read the locale's decimal point; ours is ".".
const char* LocalePoint() {
  const char* point = std::localeconv()->decimal_point;
  return point != nullptr && *point != '\0' ? point : ".";
}

// The point may be longer than one byte, so its whole length is replaced; a text without one, such
// as "12", is returned as it is.
std::string WithPointFromLocale(std::string text) {
  const std::string point = LocalePoint();
  if (point == ".") return text;
  const std::string::size_type at = text.find(point);
  if (at != std::string::npos) text.replace(at, point.size(), ".");
  return text;
}

std::string Printed(const char* format, int digits, double value) {
  // A double's integer part has at most 309 digits; the digits asked for
  // follow it.
  std::string text(static_cast<std::string::size_type>(320 + (digits > 0 ? digits : 0)), '\0');
  const int length = std::snprintf(&text[0], text.size(), format, digits, value);
  // snprintf's count leaves out the closing NUL, so this drops the NUL and the unused rest; a
  // negative count, its error result, gives "".
  text.resize(length > 0 ? static_cast<std::string::size_type>(length) : 0);
  return WithPointFromLocale(std::move(text));
}

}  // namespace

std::string ScientificTextWithPrintf(double value, int precision) {
  return Printed("%.*e", precision, value);
}

std::string FixedTextWithPrintf(double value, int decimals) {
  return Printed("%.*f", decimals, value);
}

bool ParseDecimalWithStrtod(const char* first, const char* last, double* value) {
  // strtod needs a NUL after the number, which [first, last) need not have.
  std::string text(first, last);
  const std::string point = LocalePoint();
  const std::string::size_type at = text.find('.');
  if (point != "." && at != std::string::npos) text.replace(at, 1, point);
  // strtod sets errno on a range error but does not reset it on success, so an old ERANGE would
  // make a plain "0" fail below.
  errno = 0;
  const double parsed = std::strtod(text.c_str(), nullptr);
  // As from_chars: out of range when it overflows, or underflows to zero; a
  // subnormal result is a result.
  if (std::isinf(parsed) || (parsed == 0.0 && errno == ERANGE)) return false;
  *value = parsed;
  return true;
}

#if VEK_HAS_FLOAT_CHARCONV

std::string ScientificText(double value, int precision) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific, precision);
  return std::string(buffer, result.ptr);
}

std::string FixedText(double value, int decimals) {
  // A sign, 309 integer digits and the point take 311 characters, which leaves room for 89
  // decimals.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

bool ParseDecimal(const char* first, const char* last, double* value) {
  const auto result = std::from_chars(first, last, *value, std::chars_format::general);
  // A text without digits is not reported here: TextToDouble makes sure of one before it calls.
  return result.ec != std::errc::result_out_of_range;
}

#else

std::string ScientificText(double value, int precision) {
  return ScientificTextWithPrintf(value, precision);
}

std::string FixedText(double value, int decimals) { return FixedTextWithPrintf(value, decimals); }

bool ParseDecimal(const char* first, const char* last, double* value) {
  return ParseDecimalWithStrtod(first, last, value);
}

#endif

}  // namespace vekturo
