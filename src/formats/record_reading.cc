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
  for (std::string& text : texts) text.clear();
  sequence = 0;
  line = 0;
}

void ReadBatch::Clear() {
  for (std::string& value : values) value.clear();
}

FieldList::FieldList(std::string_view record, char separator) {
  const char* start = record.data();
  const char* const end = start + record.size();
  for (const char* at = start;; ++at) {
    if (at != end && *at != separator) continue;
    if (count_ < kMaxFields) fields_[count_] = {start, static_cast<std::size_t>(at - start)};
    ++count_;
    if (at == end) return;
    start = at + 1;
  }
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
