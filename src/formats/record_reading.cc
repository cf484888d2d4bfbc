#include "formats/record_reading.h"

#include "helpers/formatting.h"
#include "records/calendar_date.h"

namespace vekturo {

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

void ReadPayment::Clear() {
  account.clear();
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
  for (char c : field) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

bool IsBlankField(std::string_view field) {
  for (char c : field) {
    if (c != ' ') return false;
  }
  return true;
}

bool DigitsValue(std::string_view field, int64_t& value) {
  if (!IsDigitField(field) || field.size() > 18) return false;
  value = 0;
  for (char c : field) value = value * 10 + DigitValue(c);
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
  account.assign(field.data(), field.size());
  return true;
}

bool Account18(std::string_view field, std::string& account) {
  if (field.size() != 18 || !IsDigitField(field) || field[6] != '0' || field[14] != '0') {
    return false;
  }
  account.assign(field.data(), 6);
  account.append(field.data() + 7, 7);
  account.append(field.data() + 15, 3);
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
  // Built in place: a date read on every line allocates nothing.
  date.assign(year.size() == 2 ? "20" : "");
  date.append(year).append(month).append(day);
  return true;
}

}  // namespace

bool DateFromYyyymmdd(std::string_view f, std::string& date) {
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
