/*
 * Gives the local date and time from one replaceable function when it is set, and otherwise from
 * the operating system, through the Windows or the POSIX branch chosen at compile time.
 */
#include "helpers/clock.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

#include <utility>

namespace vekturo {

namespace {
// Returns a reference to the one stored function, so the setter's assignment is what the next
// reading sees; it starts empty.
std::function<LocalDateTime()>& TestClock() {
  static std::function<LocalDateTime()> clock;
  return clock;
}
}  // namespace

LocalDateTime CurrentLocalTime() {
  const std::function<LocalDateTime()>& clock = TestClock();
  // An empty std::function converts to false, so clearing the clock brings the platform's time
  // back.
  return clock ? clock() : PlatformLocalTime();
}

void SetClockForTesting(std::function<LocalDateTime()> clock) { TestClock() = std::move(clock); }

#if defined(_WIN32)

LocalDateTime PlatformLocalTime() {
  SYSTEMTIME local;
  ::GetLocalTime(&local);
  return LocalDateTime{local.wYear, local.wMonth,  local.wDay,
                       local.wHour, local.wMinute, local.wSecond};
}

#else

LocalDateTime PlatformLocalTime() {
  // Several layouts ask for today once per payment; within one second the
  // answer is the same, without converting the time again.
  static time_t converted_at = static_cast<time_t>(-1);
  static LocalDateTime converted;
  const time_t now = ::time(nullptr);
  if (now == converted_at) return converted;
  struct tm local;
  ::localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
  converted = LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                            local.tm_hour,        local.tm_min,     local.tm_sec};
  converted_at = now;
  return converted;
}

#endif

}  // namespace vekturo
