// The local date and time, with a seam so that tests do not depend on the day
// they run.
#pragma once

#include <functional>

namespace vekturo {

struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The machine's local date and time, or the test clock when one is set.
LocalDateTime CurrentLocalTime();

// The operating system's local date and time.
LocalDateTime PlatformLocalTime();

// Replaces the clock until called again with an empty function.
void SetClockForTesting(std::function<LocalDateTime()> clock);

}  // namespace vekturo
