// A calendar date held as its Julian Day Number, so that two dates compare as
// two integers. Made holding today; parsed from and printed as YYYYMMDD.
#pragma once

#include <cstdint>
#include <string>

namespace vekturo {

class CalendarDate {
 public:
  // Today's local date (the clock's, see output/clock.h).
  CalendarDate();

  // Sets the date from YYYYMMDD; false, and no change, unless the text is
  // exactly 8 characters and a valid date. Each piece is read leniently:
  // "2010 1 5" is 5 January 2010.
  bool Parse(const std::string& text);
  // False, and no change, unless the three numbers are a valid date.
  bool SetDate(int year, int month, int day);

  uint32_t DayNumber() const { return day_number_; }
  int Year() const;
  int Month() const;
  int Day() const;
  // YYYYMMDD; the text stays valid until the next Print on this object.
  const char* Print() const;
  // The printed date's pieces as the layouts write them: characters 3-8 of
  // YYYYMMDD, and day, month and the year's last two digits.
  std::string Yymmdd() const { return std::string(Print() + 2, 6); }
  std::string Ddmmyy() const;

  // From 1601-01-01, with real month lengths.
  static bool IsValidDate(int year, int month, int day);
  static bool IsLeapYear(int year);

  bool operator==(const CalendarDate& other) const { return day_number_ == other.day_number_; }
  bool operator<(const CalendarDate& other) const { return day_number_ < other.day_number_; }

 private:
  struct Parts {
    int year;
    int month;
    int day;
  };
  static uint32_t ToDayNumber(int year, int month, int day);
  Parts ToParts() const;

  uint32_t day_number_ = 0;
  // The last text Print made, kept because several layouts print a batch
  // date into every payment's record.
  mutable std::string printed_;
  mutable uint32_t printed_day_number_ = 0;  // the date printed_ holds
};

}  // namespace vekturo
