// The clock the layouts read: the test clock while one is set, otherwise the
// machine's local time.
#include "helpers/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "support/test_support.h"

namespace vekturo {
namespace {

TEST(ClockTest, ATestClockIsWhatTheLibraryReads) {
  testing::FixedClock clock(2090, 6, 15, 23, 59, 58);
  const LocalDateTime now = CurrentLocalTime();
  EXPECT_EQ(2090, now.year);
  EXPECT_EQ(6, now.month);
  EXPECT_EQ(15, now.day);
  EXPECT_EQ(23, now.hour);
  EXPECT_EQ(59, now.minute);
  EXPECT_EQ(58, now.second);
}

// Seconds since 1970-01-01 of a calendar date and time read as UTC.
int64_t SecondsSinceEpoch(int year, int month, int day, int hour, int minute, int second) {
  // Days from the civil calendar, counting years from March so that the leap
  // day comes last.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  const int64_t days = era * 146097 + day_of_era - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

TEST(ClockTest, WithoutATestClockTheMachinesTime) {
  // The platform's own clock: now, in a time zone of the world. (The C
  // library's localtime is no judge of local time here: on Windows it reads a
  // TZ variable of its own syntax, which the system's local time ignores.)
  const std::time_t before = std::time(nullptr);
  const LocalDateTime now = CurrentLocalTime();
  const std::time_t after = std::time(nullptr);
  const int64_t local =
      SecondsSinceEpoch(now.year, now.month, now.day, now.hour, now.minute, now.second);
  bool a_zone_of_now = false;
  for (int64_t moment = before; moment <= after; ++moment) {
    const int64_t offset = local - moment;  // zones run from UTC-12:00 to UTC+14:00
    if (offset >= -12 * 3600 && offset <= 14 * 3600 && offset % (15 * 60) == 0) {
      a_zone_of_now = true;
    }
  }
  EXPECT_TRUE(a_zone_of_now) << now.year << "-" << now.month << "-" << now.day << " " << now.hour
                             << ":" << now.minute << ":" << now.second << " is no local time of "
                             << before;
}

}  // namespace
}  // namespace vekturo
