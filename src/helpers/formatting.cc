#include "helpers/formatting.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "helpers/float_text.h"

namespace vekturo {

namespace {

constexpr bool kDoublesAreExact = FLT_EVAL_METHOD == 0;

// A byte that continues a UTF-8 character: 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Space-fills on the right to `width` and cuts to it; width 0 leaves the text.
std::string FitToWidth(std::string text, int width) {
  if (width == 0) return text;
  text.resize(ClampedCount(width), ' ');
  return text;
}

// The value in scientific notation with `precision` digits after the point,
// split into its mantissa text and its decimal exponent. Locale-independent.
void Scientific(double value, int precision, std::string& mantissa, int& exponent) {
  const std::string text = ScientificText(value, precision);
  const std::string::size_type e = text.find('e');
  mantissa = text.substr(0, e);
  exponent = std::stoi(text.substr(e + 1));
}

std::string Fixed(double value, int decimals) { return FixedText(value, decimals); }

// "12.3400" -> "12.34", "12.000" -> "12."; a text without a point is unchanged.
std::string StripFractionZeros(std::string text) {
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
    magnitude +=
        exponent.size() > 6 ? (exponent[0] == '-' ? -1000000 : 1000000) : std::stol(exponent);
  }
  return magnitude;
}

}  // namespace

bool IsValidUtf8(const char* text, std::size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* const end = p + length;
  while (p < end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    // The bytes that follow the lead, and the range the first of them must lie
    // in: no overlong form, no surrogate (U+D800-U+DFFF), nothing past U+10FFFF.
    std::size_t following;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      following = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      following = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      following = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) <= following) return false;
    if (p[1] < low || p[1] > high) return false;
    for (std::size_t i = 2; i <= following; ++i) {
      if (!IsContinuationByte(static_cast<char>(p[i]))) return false;
    }
    p += following + 1;
  }
  return true;
}

std::size_t CutLength(const char* text, std::size_t length, std::size_t n) {
  if (length <= n || !IsContinuationByte(text[n])) return std::min(length, n);
  if (!IsValidUtf8(text, length)) return n;
  while (n > 0 && IsContinuationByte(text[n])) --n;
  return n;
}

std::size_t CutStart(const char* text, std::size_t length, std::size_t n) {
  if (length <= n) return 0;
  if (n == 0) return length;
  std::size_t start = length - n;
  if (!IsContinuationByte(text[start]) || !IsValidUtf8(text, length)) return start;
  while (start < length && IsContinuationByte(text[start])) ++start;
  return start;
}

namespace {

// Where the text starts and ends without its white space at either end.
void TrimmedRange(const std::string& text, std::string::size_type& first,
                  std::string::size_type& end) {
  first = 0;
  end = text.size();
  while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
  while (first < end && IsWhiteSpace(text[first])) ++first;
}

}  // namespace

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

std::string Trim(const std::string& text) {
  std::string::size_type first, end;
  TrimmedRange(text, first, end);
  return text.substr(first, end - first);
}

std::string Trim(std::string&& text) {
  std::string::size_type first, end;
  TrimmedRange(text, first, end);
  if (end < text.size()) text.resize(end);
  if (first > 0) text.erase(0, first);
  return std::move(text);
}

std::string Left(const std::string& text, int n) {
  return text.substr(0, CutLength(text.data(), text.size(), ClampedCount(n)));
}

std::string Left(std::string&& text, int n) {
  text.resize(CutLength(text.data(), text.size(), ClampedCount(n)));
  return std::move(text);
}

std::string Right(const std::string& text, int n) {
  return text.substr(CutStart(text.data(), text.size(), ClampedCount(n)));
}

std::string PadLeft(const std::string& text, int width, char fill) {
  const std::string::size_type target = ClampedCount(width);
  return text.size() >= target ? text : std::string(target - text.size(), fill) + text;
}

std::string PadLeft(std::string&& text, int width, char fill) {
  const std::string::size_type target = ClampedCount(width);
  if (text.size() < target) text.insert(0, target - text.size(), fill);
  return std::move(text);
}

std::string PadRight(const std::string& text, int width, char fill) {
  const std::string::size_type target = ClampedCount(width);
  return text.size() >= target ? text : text + std::string(target - text.size(), fill);
}

std::string PadRight(std::string&& text, int width, char fill) {
  const std::string::size_type target = ClampedCount(width);
  if (text.size() < target) text.append(target - text.size(), fill);
  return std::move(text);
}

std::string Spaces(int n) { return std::string(ClampedCount(n), ' '); }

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

std::string ToUpper(const std::string& text) { return ToUpper(std::string(text)); }

std::string ToUpper(std::string&& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return std::move(text);
}

double TextToDouble(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  auto digit_at = [end](const char* at) { return at < end && *at >= '0' && *at <= '9'; };
  while (p < end && IsWhiteSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = (*p++ == '-');
  const char* start = p;
  bool any_digit = false;
  // Digits and fraction digits gathered as one whole number, for the texts
  // (amounts, account digits) that it holds exactly.
  uint64_t whole = 0;
  int digits = 0;
  int fraction_digits = 0;
  while (digit_at(p)) {
    whole = whole * 10 + static_cast<uint64_t>(*p++ - '0');
    ++digits;
    any_digit = true;
  }
  if (p < end && *p == '.') {
    ++p;
    while (digit_at(p)) {
      whole = whole * 10 + static_cast<uint64_t>(*p++ - '0');
      ++digits;
      ++fraction_digits;
      any_digit = true;
    }
  }
  if (!any_digit) return 0.0;
  bool exponent = false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    if (digit_at(q)) {
      while (digit_at(q)) ++q;
      p = q;
      exponent = true;
    }
  }
  double value = 0.0;
  // Fewer than 2^53 and divided by an exact power of ten: the one division
  // rounds once, to the same double that a full decimal conversion gives. Only
  // where doubles are computed as doubles: the x87 unit of a 32-bit build
  // divides with more bits and would round twice.
  if (kDoublesAreExact && !exponent && digits <= 15) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    value = static_cast<double>(whole) / kPowersOfTen[fraction_digits];
  } else {
    if (!ParseDecimal(start, p, &value)) {
      value = DecimalMagnitude(start, p) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
  }
  return negative ? -value : value;
}

bool StartsAsNegativeNumber(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  auto digit_at = [end](const char* at) { return at < end && *at >= '0' && *at <= '9'; };
  while (p < end && IsWhiteSpace(*p)) ++p;
  if (p == end || *p != '-') return false;
  ++p;
  // The decimal magnitude of the first digit that is not 0: the value lies
  // in [10^(magnitude - 1), 10^magnitude).
  bool any_digit = false;
  bool nonzero = false;
  long magnitude = 0;
  for (; digit_at(p); ++p) {
    any_digit = true;
    if (*p != '0') nonzero = true;
    if (nonzero) ++magnitude;
  }
  if (p < end && *p == '.') {
    for (++p; digit_at(p); ++p) {
      any_digit = true;
      if (nonzero) continue;
      if (*p != '0') {
        nonzero = true;
      } else {
        --magnitude;
      }
    }
  }
  if (!any_digit || !nonzero) return false;  // 0.0, or -0.0: not below zero
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    bool negative_exponent = false;
    if (q < end && (*q == '+' || *q == '-')) negative_exponent = (*q++ == '-');
    long exponent = 0;
    for (; digit_at(q); ++q) exponent = std::min(exponent * 10 + (*q - '0'), 100000000L);
    magnitude += negative_exponent ? -exponent : exponent;
  }
  // Far from the smallest double (about 4.9e-324) the answer is plain; only a
  // text whose value lies near it is read as a double to tell.
  if (magnitude > -300) return true;
  if (magnitude < -340) return false;
  return TextToDouble(text) < 0.0;
}

int32_t LenientInteger(const std::string& text) {
  const char* p = text.c_str();
  while (IsWhiteSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

std::string FormatInteger(int32_t value, int width) {
  return FitToWidth(std::to_string(value), width);
}

std::string FormatDigits(double value, int width) {
  std::string text;
  if (value == 0.0) {
    text = "0";
  } else if (std::fabs(value) < 1e12 && value == std::trunc(value)) {
    // A whole number of at most 12 digits: its 12 significant digits have
    // nothing after the point, which leaves the integer as it is.
    text = std::to_string(static_cast<int64_t>(value));
  } else {
    std::string mantissa;
    int exponent = 0;
    Scientific(value, 11, mantissa, exponent);  // rounded to 12 significant digits
    if (exponent >= -1 && exponent <= 11) {
      text = StripFractionZeros(Fixed(value, 11 - exponent));
    } else {
      text = StripFractionZeros(mantissa) + ExponentText(exponent);
    }
    text = ReplaceChar(text, ".", "");
  }
  return FitToWidth(std::move(text), width);
}

std::string TrimmedDigits(double value, int width) {
  // FormatDigits writes such a number as its digits, with no blank to trim.
  if (std::fabs(value) < 1e12 && value == std::trunc(value)) {
    std::string text = WholeNumberText(value);
    return width != 0 ? Left(std::move(text), width) : text;
  }
  return Trim(FormatDigits(value, width));
}

std::string ZeroFilledDigits(double value, int digits, int width) {
  if (value >= 0.0 && value < 1e12 && value == std::trunc(value) && digits > 0) {
    char text[16];
    const char* const end =
        std::to_chars(text, text + sizeof text, static_cast<int64_t>(value)).ptr;
    const std::size_t length = std::min<std::size_t>(end - text, ClampedCount(digits));
    std::string result;
    if (ClampedCount(width) > length) result.assign(ClampedCount(width) - length, '0');
    return result.append(text, length);
  }
  return PadLeft(TrimmedDigits(value, digits), width, '0');
}

std::string FormatPadded(double value, int width, bool two_decimals) {
  // A whole number of at most `width` digits (and no sign) is written in
  // general notation as its plain digits: only the zero fill is left to do.
  if (!two_decimals && width > 0 && width <= 15 && !std::signbit(value) &&
      value == std::trunc(value) && FitsDigits(value, width)) {
    char digits[16];
    const char* const end =
        std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(value)).ptr;
    std::string result(static_cast<std::size_t>(width) - (end - digits), '0');
    return result.append(digits, static_cast<std::size_t>(end - digits));
  }
  std::string text;
  if (two_decimals) {
    text = Fixed(value, 2);
  } else {
    const int precision = width > 0 ? width : 1;
    std::string mantissa;
    int exponent = 0;
    Scientific(value, precision - 1, mantissa, exponent);
    if (value == 0.0) {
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

std::string WholeNumberText(double whole_number) {
  if (std::fabs(whole_number) < 1e15 && whole_number == std::trunc(whole_number)) {
    return std::to_string(static_cast<int64_t>(whole_number));
  }
  return Fixed(whole_number + 0.0, 0);
}

bool FitsDigits(double whole_number, int digits) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double limit = digits >= 0 && digits <= 22 ? kPowersOfTen[digits] : std::pow(10.0, digits);
  return std::fabs(whole_number) < limit;
}

std::string ScrubField(const std::string& text, char separator) {
  return ScrubField(std::string(text), separator);
}

std::string ScrubField(std::string&& text, char separator) {
  for (char& c : text) {
    if (c == '\r' || c == '\n' || (separator != '\0' && c == separator)) c = ' ';
  }
  return std::move(text);
}

namespace {

// Whether c is taken off the ends of a trimmed field: white space, and the
// separator, which ScrubField turns into a space.
bool IsBlankInField(char c, char separator) {
  return IsWhiteSpace(c) || (separator != '\0' && c == separator);
}

// Whether any of the 8 bytes of `word` equals `byte`.
bool HasByte(uint64_t word, char byte) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
  return ((x - kOnes) & ~x & (kOnes << 7)) != 0;
}

// Whether any of the `length` bytes at p is a carriage return, a line feed or
// `other`. They are looked at 8 bytes at a time; a last part shorter than 8 is
// read as the last 8 bytes (or, in a short text, as two overlapping halves).
bool HasLineBreakOr(const char* p, std::size_t length, char other) {
  const auto has_one = [other](uint64_t word) {
    return HasByte(word, '\r') || HasByte(word, '\n') || HasByte(word, other);
  };
  uint64_t word;
  if (length >= 8) {
    const char* const last = p + length - 8;
    for (; p < last; p += 8) {
      std::memcpy(&word, p, 8);
      if (has_one(word)) return true;
    }
    std::memcpy(&word, last, 8);
    return has_one(word);
  }
  if (length >= 4) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + length - 4, 4);
    return has_one(low | static_cast<uint64_t>(high) << 32);
  }
  for (; length > 0; ++p, --length) {
    if (*p == '\r' || *p == '\n' || *p == other) return true;
  }
  return false;
}

// Turns the line breaks and separators among the `length` bytes at `at` into
// spaces, as ScrubField does. Most texts hold none: they are only looked at.
void ScrubInPlace(char* at, std::string::size_type length, char separator) {
  // With no separator, a line feed stands in for it: one more test of the same.
  const char other = separator != '\0' ? separator : '\n';
  if (!HasLineBreakOr(at, length, other)) return;
  for (char* p = at; p < at + length; ++p) {
    if (*p == '\r' || *p == '\n' || *p == other) *p = ' ';
  }
}

// Appends text[first, end) as ScrubField writes it, space-filled on the right
// to `width` characters when it is shorter.
void AppendScrubbed(std::string& record, const std::string& text, std::string::size_type first,
                    std::string::size_type end, char separator, std::string::size_type width = 0) {
  const std::string::size_type at = record.size();
  const std::string::size_type length = end - first;
  if (length < width) {
    record.append(width, ' ');
    if (length > 0) std::memcpy(&record[at], text.data() + first, length);
  } else {
    record.append(text.data() + first, length);
  }
  if (length > 0) ScrubInPlace(&record[at], length, separator);
}

}  // namespace

void AppendTrimmed(std::string& record, const std::string& text, int n, char separator) {
  std::string::size_type first = 0, end = text.size();
  while (first < end && IsBlankInField(text[first], separator)) ++first;
  while (end > first && IsBlankInField(text[end - 1], separator)) --end;
  end = first + CutLength(text.data() + first, end - first, ClampedCount(n));
  AppendScrubbed(record, text, first, end, separator);
}

void AppendPadded(std::string& record, const std::string& text, int n, char separator) {
  std::string::size_type first = 0, end = text.size();
  while (first < end && IsBlankInField(text[first], separator)) ++first;
  while (end > first && IsBlankInField(text[end - 1], separator)) --end;
  end = first + CutLength(text.data() + first, end - first, ClampedCount(n));
  AppendScrubbed(record, text, first, end, separator, ClampedCount(n));
}

void AppendCutThenTrimmed(std::string& record, const std::string& text, int n) {
  std::string::size_type first = 0, end = CutLength(text.data(), text.size(), ClampedCount(n));
  while (first < end && IsWhiteSpace(text[first])) ++first;
  while (end > first && IsWhiteSpace(text[end - 1])) --end;
  AppendScrubbed(record, text, first, end, '\0', ClampedCount(n));
}

void AppendCut(std::string& record, const std::string& text, int n, char separator) {
  AppendScrubbed(record, text, 0, CutLength(text.data(), text.size(), ClampedCount(n)), separator);
}

std::string PaddedField(const std::string& text, int n) {
  std::string field;
  AppendPadded(field, text, n);
  return field;
}

bool DollarsToCents(std::string_view text, int64_t& cents) {
  if (text.size() < 3 || text[text.size() - 3] != '.') return false;
  const std::string_view whole = text.substr(0, text.size() - 3);
  const std::string_view hundredths = text.substr(text.size() - 2);
  if (!IsDigit(hundredths[0]) || !IsDigit(hundredths[1])) return false;
  const int64_t fraction = (hundredths[0] - '0') * 10 + (hundredths[1] - '0');
  int64_t value = 0;
  // Up to 16 digits of dollars the cents always hold: no check on the way.
  if (whole.size() <= 16) {
    for (char c : whole) {
      if (!IsDigit(c)) return false;
      value = value * 10 + (c - '0');
    }
    cents = value * 100 + fraction;
    return true;
  }
  bool past_most = false;
  for (char c : whole) {
    if (!IsDigit(c)) return false;
    const int digit = c - '0';
    if (past_most || value > (kMostCents / 100 - digit) / 10) {
      past_most = true;  // the rest must still be digits
      continue;
    }
    value = value * 10 + digit;
  }
  if (past_most) {
    cents = kMostCents;
    return true;
  }
  value = value * 100;
  cents = value > kMostCents - fraction ? kMostCents : value + fraction;
  return true;
}

int64_t AddCents(int64_t total, int64_t cents) {
  return total > kMostCents - cents ? kMostCents : total + cents;
}

std::string CentsDigits(int64_t cents, int most) {
  std::string digits = std::to_string(cents);
  return most > 0 ? Left(std::move(digits), most) : digits;
}

std::string ZeroFilledCents(int64_t cents, int width) {
  return PadLeft(CentsDigits(cents, width), width, '0');
}

std::string CentsAsDollars(int64_t cents) {
  std::string digits = PadLeft(CentsDigits(cents), 3, '0');
  digits.insert(digits.size() - 2, 1, '.');
  return digits;
}

std::string ZeroFilledDollars(int64_t cents, int width) {
  return PadLeft(CentsAsDollars(cents), width, '0');
}

std::string LargestDollars(int cents_digits) {
  if (cents_digits < 3) return std::string();
  return std::string(static_cast<std::size_t>(cents_digits - 2), '9') + ".99";
}

}  // namespace vekturo
