#include "formats/record_reading.h"

#include "helpers/formatting.h"
#include "records/calendar_date.h"

namespace vekturo {

// The views point into `record`, which must outlive them unchanged. Empty fields are kept: "a,,b,"
// split at commas gives "a", "", "b" and "".
void SplitFields(const std::string& record, char separator, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = record.find(separator, start);
    if (end == std::string::npos) break;
    fields.emplace_back(record.data() + start, end - start);
    start = end + 1;
  }
  fields.emplace_back(record.data() + start, record.size() - start);
}

namespace {

// Puts the 16 digits of an account in `account`: over the digits already
// there when it holds an account (a copy the compiler makes inline), else as
// a new text.
void SetAccount(std::string_view digits, std::string& account) {
  if (account.size() == digits.size()) {
    digits.copy(&account[0], digits.size());
  } else {
    account = digits;
  }
}

}  // namespace

void ReadPayment::Clear() {
  cents = 0;
  for (std::string_view& text : texts) text = std::string_view();
  sequence = 0;
  line = 0;
}

void ReadBatch::Clear() {
  for (std::string& value : values) value.clear();
}

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kLowSeven = 0x7f7f7f7f7f7f7f7fu;

// The eight characters at `at` as one word, the first in the lowest byte
// whatever the machine's byte order (compilers make this one load).
uint64_t WordAt(const char* at) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(at);
  return uint64_t{b[0]} | uint64_t{b[1]} << 8 | uint64_t{b[2]} << 16 | uint64_t{b[3]} << 24 |
         uint64_t{b[4]} << 32 | uint64_t{b[5]} << 40 | uint64_t{b[6]} << 48 | uint64_t{b[7]} << 56;
}

// 0x80 in every byte of `word` that equals the byte `pattern` repeats, 0
// elsewhere (exact: no carry crosses from one byte into the next).
uint64_t BytesEqual(uint64_t word, uint64_t pattern) {
  const uint64_t x = word ^ pattern;
  return ~(((x & kLowSeven) + kLowSeven) | x | kLowSeven);
}

constexpr uint64_t kHighBits = 0x8080808080808080u;
constexpr uint64_t kEightSpaces = 0x2020202020202020u;

// Whether all eight characters of `word` are digits: a character below '0'
// borrows into its high bit, one above '9' carries into it, one of 128 or
// more has it already. A borrow or carry reaches the next character only from
// one that is no digit, so a word of digits is never flagged.
bool EightDigits(uint64_t word) {
  constexpr uint64_t kPastNine = kEveryByte * (0x80 - ('9' + 1));  // '9' + 1 reaches 0x80
  return (((word - kEveryByte * '0') | (word + kPastNine) | word) & kHighBits) == 0;
}

// Which byte of a word its lowest flagged byte is: `flags` holds 0x80 in
// flagged bytes only and is not 0.
std::size_t LowestFlaggedByte(uint64_t flags) {
  const uint64_t lowest = (flags & (~flags + 1)) >> 7;  // 1 in the byte's lowest bit
  return static_cast<std::size_t>((lowest * 0x0001020304050607u) >> 56);
}

}  // namespace

// Eight characters at a time: a field of usual length costs a few word
// operations, not a test of every character.
FieldList::FieldList(std::string_view record, char separator) {
  const char* const data = record.data();
  const std::size_t size = record.size();
  const uint64_t pattern = kEveryByte * static_cast<unsigned char>(separator);
  std::size_t start = 0;
  const auto add = [&](std::size_t end) {
    if (count_ < kMaxFields) fields_[count_] = {data + start, end - start};
    ++count_;
    start = end + 1;
  };
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    for (uint64_t flags = BytesEqual(WordAt(data + at), pattern); flags != 0; flags &= flags - 1) {
      add(at + LowestFlaggedByte(flags));
    }
  }
  for (; at < size; ++at) {
    if (data[at] == separator) add(at);
  }
  add(size);
}

std::string_view WithoutFillRight(std::string_view field) {
  std::size_t end = field.size();
  while (end >= 8 && WordAt(field.data() + end - 8) == kEightSpaces) end -= 8;
  while (end > 0 && field[end - 1] == ' ') --end;
  return field.substr(0, end);
}

std::string_view WithoutFillLeft(std::string_view field) {
  std::size_t first = 0;
  while (first < field.size() && field[first] == ' ') ++first;
  return field.substr(first);
}

bool IsDigitField(std::string_view field) {
  if (field.empty()) return false;
  std::size_t at = 0;
  for (; at + 8 <= field.size(); at += 8) {
    if (!EightDigits(WordAt(field.data() + at))) return false;
  }
  for (; at < field.size(); ++at) {
    if (!IsDigit(field[at])) return false;
  }
  return true;
}

bool IsBlankField(std::string_view field) {
  std::size_t at = 0;
  for (; at + 8 <= field.size(); at += 8) {
    if (WordAt(field.data() + at) != kEightSpaces) return false;
  }
  for (; at < field.size(); ++at) {
    if (field[at] != ' ') return false;
  }
  return true;
}

// Checks and adds up the digits in one pass.
bool DigitsValue(std::string_view field, int64_t& value) {
  if (field.empty() || field.size() > 18) return false;
  int64_t sum = 0;
  for (char c : field) {
    const unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
    if (digit > 9) return false;
    sum = sum * 10 + static_cast<int64_t>(digit);
  }
  value = sum;
  return true;
}

bool DollarsValue(std::string_view field, int64_t& cents) {
  if (!field.empty() && field[0] == '+') field.remove_prefix(1);
  // Banks 06 and 12 write the amount as the caller gave it: leading zeros,
  // however many, are no digits of the value.
  return DollarsToCents(field, cents) && CentsFit(cents, 16);
}

bool Account16(std::string_view field, std::string& account) {
  if (field.size() != 16 || !IsDigitField(field)) return false;
  SetAccount(field, account);
  return true;
}

bool Account18(std::string_view field, std::string& account) {
  if (field.size() != 18 || !IsDigitField(field) || field[6] != '0' || field[14] != '0') {
    return false;
  }
  char digits[16];
  field.copy(digits, 6);
  field.copy(digits + 6, 7, 7);
  field.copy(digits + 13, 3, 15);
  SetAccount(std::string_view(digits, sizeof digits), account);
  return true;
}

namespace {

bool DateOf(std::string_view year, std::string_view month, std::string_view day,
            std::string& date) {
  int64_t y = 0, m = 0, d = 0;
  if (!DigitsValue(year, y) || !DigitsValue(month, m) || !DigitsValue(day, d)) return false;
  if (year.size() == 2) y += 2000;
  if (!CalendarDate::IsValidDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d))) {
    return false;
  }
  // Built aside and copied only when it differs: a layout repeats its date
  // on every line.
  char digits[8];
  std::size_t at = 0;
  if (year.size() == 2) {
    digits[at++] = '2';
    digits[at++] = '0';
  }
  at += year.copy(digits + at, year.size());
  at += month.copy(digits + at, 2);
  at += day.copy(digits + at, 2);
  const std::string_view built(digits, at);
  if (date != built) date = built;
  return true;
}

}  // namespace

bool DateFromYyyymmdd(std::string_view f, std::string& date) {
  // The length is tested first because substr throws when its start lies past the end.
  return f.size() == 8 && DateOf(f.substr(0, 4), f.substr(4, 2), f.substr(6, 2), date);
}

bool DateFromDdmmyy(std::string_view f, std::string& date) {
  return f.size() == 6 && DateOf(f.substr(4, 2), f.substr(2, 2), f.substr(0, 2), date);
}

bool DateFromYymmdd(std::string_view f, std::string& date) {
  return f.size() == 6 && DateOf(f.substr(0, 2), f.substr(2, 2), f.substr(4, 2), date);
}

bool DateFromDdmmyyyy(std::string_view f, std::string& date) {
  return f.size() == 8 && DateOf(f.substr(4, 4), f.substr(2, 2), f.substr(0, 2), date);
}

}  // namespace vekturo
