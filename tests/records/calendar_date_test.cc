/*
 * Checks CalendarDate from three sides: which eight-character texts Parse takes, how a date maps
 * to its day number and back to year, month and day, and which date a new object starts with.
 * Expected values are fixed, and the one test that depends on today's date sets its own clock
 * first.
 */
#include "records/calendar_date.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vekturo {
namespace {

struct ParseCase {
  const char* text;
  bool accepted;
  const char* why;
};
// The text is cut by position into four, two and two characters: "2010 1 5" gives the pieces " 1"
// and " 5", while "2010-1-5" gives "-1", which is no month.
constexpr ParseCase kParseCases[] = {
    {"20100229", false, "2010 is no leap year"},
    {"20120229", true, "2012 is a leap year"},
    {"20000229", true, "2000 is divisible by 400"},
    {"19000229", false, "1900 is divisible by 100, not 400"},
    {"16000101", false, "before 1601"},
    {"16010101", true, "the first valid year"},
    {"2010010", false, "7 characters"},
    {"201001011", false, "9 characters"},
    {"20101300", false, "month 13"},
    {"20100100", false, "day 0"},
    {"20100431", false, "April has 30 days"},
    {"2010 1 5", true, "a blank before a digit is skipped"},
    {"2010-1-5", false, "the month piece reads -1"},
};

TEST(CalendarDateTest, ParseFollowsTheValidityRule) {
  for (const ParseCase& c : kParseCases) {
    CalendarDate date;
    EXPECT_EQ(c.accepted, date.Parse(c.text)) << c.text << ": " << c.why;
  }
  CalendarDate blanks;
  ASSERT_TRUE(blanks.Parse("2010 1 5"));
  EXPECT_STREQ("20100105", blanks.Print());
}

TEST(CalendarDateTest, RefusedTextKeepsTheOldDate) {
  CalendarDate date;
  ASSERT_TRUE(date.Parse("20100506"));
  EXPECT_FALSE(date.Parse("20100230"));
  EXPECT_STREQ("20100506", date.Print());
}

TEST(CalendarDateTest, DayNumbersMatchTheFormula) {
  struct Case {
    const char* text;
    uint32_t day_number;
  };
  // Day numbers count single days, so rows can be checked against each other: 20100315 to 20101231
  // is 291 days, and 2455562 less 2455271 is 291.
  const Case cases[] = {{"20000101", 2451545}, {"20100315", 2455271}, {"20120229", 2455987},
                        {"20101231", 2455562}, {"16010101", 2305814}, {"99991231", 5373484}};
  for (const Case& c : cases) {
    CalendarDate date;
    ASSERT_TRUE(date.Parse(c.text));
    EXPECT_EQ(c.day_number, date.DayNumber()) << c.text;
    EXPECT_STREQ(c.text, date.Print()) << "printing gives the parsed text back";
  }
}

TEST(CalendarDateTest, EveryDayRoundTripsThroughItsDayNumber) {
  // 31 December must print with its own year, not the next.
  CalendarDate date;
  for (int year : {1601, 1700, 1999, 2000, 2023, 2024, 2100, 9999}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        // Skips days a month lacks, such as 31 April; whatever passes here SetDate must accept as
        // well.
        if (!CalendarDate::IsValidDate(year, month, day)) continue;
        ASSERT_TRUE(date.SetDate(year, month, day));
        ASSERT_EQ(year, date.Year());
        ASSERT_EQ(month, date.Month());
        ASSERT_EQ(day, date.Day());
      }
    }
  }
}

TEST(CalendarDateTest, NewDatesHoldTodayFromTheClock) {
  testing::FixedClock clock(2091, 12, 31);
  CalendarDate first;
  CalendarDate second;
  EXPECT_TRUE(first == second);
  EXPECT_STREQ("20911231", first.Print());
  // Moving the clock affects only dates made afterwards: first keeps 31 December, so next_day is
  // one day later across the year's end.
  clock.Set(LocalDateTime{2092, 1, 1, 0, 0, 0});
  CalendarDate next_day;
  EXPECT_TRUE(first < next_day);
  EXPECT_EQ(first.DayNumber() + 1, next_day.DayNumber());
}

}  // namespace
}  // namespace vekturo
