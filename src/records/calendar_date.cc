/*
 * Turns calendar dates into day numbers and back. Text is cut into year, month and day, checked
 * against the real month lengths and only then converted, so a refused date leaves the old one
 * standing. Printing fills a cache even on a const object, so threads sharing one date need a
 * lock.
 */
#include "records/calendar_date.h"

#include <cstdio>

#include "helpers/clock.h"
#include "helpers/formatting.h"

namespace vekturo {

CalendarDate::CalendarDate() {
  const LocalDateTime now = CurrentLocalTime();
  day_number_ = ToDayNumber(now.year, now.month, now.day);  // the clock is trusted
}

bool CalendarDate::Parse(const std::string& text) {
  if (text.size() != 8) return false;
  return SetDate(LenientInteger(text.substr(0, 4)), LenientInteger(text.substr(4, 2)),
                 LenientInteger(text.substr(6, 2)));
}

bool CalendarDate::SetDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return false;
  day_number_ = ToDayNumber(year, month, day);
  return true;
}

int CalendarDate::Year() const { return ToParts().year; }
int CalendarDate::Month() const { return ToParts().month; }
int CalendarDate::Day() const { return ToParts().day; }

const char* CalendarDate::Print() const {
  // SetDate leaves the cached text alone, so the day numbers are compared to detect a stale one.
  if (printed_day_number_ == day_number_ && !printed_.empty()) return printed_.c_str();
  printed_day_number_ = day_number_;
  const Parts parts = ToParts();
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", parts.year, parts.month, parts.day);
  printed_ = buffer;
  return printed_.c_str();
}

std::string CalendarDate::Ddmmyy() const {
  const char* yyyymmdd = Print();
  return std::string(yyyymmdd + 6, 2) + std::string(yyyymmdd + 4, 2) + std::string(yyyymmdd + 2, 2);
}

bool CalendarDate::IsValidDate(int year, int month, int day) {
  static const int kMonthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1601 || year > 9999) return false;
  // Has to come before the table lookup, which takes month - 1 as its index.
  if (month < 1 || month > 12) return false;
  const int length = (month == 2 && IsLeapYear(year)) ? 29 : kMonthLengths[month - 1];
  return day >= 1 && day <= length;
}

bool CalendarDate::IsLeapYear(int year) {
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

// The day-number formula counts years from March, so January and February
// belong to the year before.
uint32_t CalendarDate::ToDayNumber(int year, int month, int day) {
  int64_t m = month;
  int64_t y = year;
  if (m <= 2) {
    m += 9;
    if (y > 0) --y;
  } else {
    m -= 3;
  }
  const int64_t c = y / 100;
  const int64_t r = y % 100;
  // With March as month 0 the leap day ends the year and shifts no month's offset. 1 March 2000
  // gives 730485 + 0 + 0 + 1 + 1721119 = 2451605.
  return static_cast<uint32_t>(146097 * c / 4 + 1461 * r / 4 + (153 * m + 2) / 5 + day + 1721119);
}

CalendarDate::Parts CalendarDate::ToParts() const {
  // Undoes ToDayNumber: 2451605 gives j = 2921943, c = 20, t = 3, u = 2 and m = 0, which is 1
  // March 2000.
  const int64_t j = 4 * int64_t{day_number_} - 6884477;
  const int64_t c = j / 146097;
  const int64_t t = ((j % 146097) / 4) * 4 + 3;
  int64_t year = 100 * c + t / 1461;
  const int64_t u = ((t % 1461) / 4) * 5 + 2;
  const int64_t m = u / 153;
  const int64_t day = (u % 153) / 5 + 1;
  int64_t month;
  if (m < 10) {
    month = m + 3;
  } else {
    // Here m is 10 or 11, January or February, which were counted with the previous year.
    month = m - 9;
    year += 1;
  }
  return Parts{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

}  // namespace vekturo
