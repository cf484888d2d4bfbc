/*
 * Tells the local time from one shared, replaceable clock: an installed function answers, and
 * while it is empty the platform's time is used.
 */
#include "output/clock.h"

#include <utility>

namespace vekturo {

namespace {
std::function<LocalDateTime()>& TestClock() {
  static std::function<LocalDateTime()> clock;
  return clock;
}
}  // namespace

LocalDateTime CurrentLocalTime() {
  const std::function<LocalDateTime()>& clock = TestClock();
  return clock ? clock() : PlatformLocalTime();
}

void SetClockForTesting(std::function<LocalDateTime()> clock) { TestClock() = std::move(clock); }

}  // namespace vekturo
