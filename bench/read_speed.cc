// Reads one batch file back and reports how fast and with how much memory:
//   vekturo_read_speed <file> [all | read] [repeats]
// "all" (the default) times, in each repeat, the floor (read() of 64 kB at a
// time and memchr for every line feed, nothing else), VekReadFile (which
// reads and checks every record) and then asking for every payment's
// account and amount in order; the floor goes first in every other repeat.
// "read" times VekReadFile alone. Prints the medians of the repeats: the
// status, the payments, the file's size, the seconds and MB/s of each step
// and the process's peak resident size (VmHWM).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vekturo.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

long PeakKilobytes() {
  long peak_kb = -1;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      if (std::sscanf(line, "VmHWM: %ld kB", &peak_kb) == 1) break;
    }
    std::fclose(status);
  }
  return peak_kb;
}

// What no reader can avoid: every byte read into a buffer the size of the
// library's and every line found. Returns the line feeds, -1 on an error.
long FloorPass(const char* path, uint64_t& bytes) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  static char buffer[1 << 16];
  long lines = 0;
  bytes = 0;
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    bytes += static_cast<uint64_t>(got);
    const char* at = buffer;
    const char* end = buffer + got;
    while ((at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr) {
      ++lines;
      ++at;
    }
  }
  ::close(fd);
  return lines;
}

// Every payment's account and amount, in order; returns their bytes so that
// the compiler keeps the calls.
size_t Walk(int32_t count) {
  size_t bytes = 0;
  for (int32_t n = 1; n <= count; ++n) {
    bytes += std::strlen(VekGetReadProperty(n, VEK_PROP_OTHER_PARTY_ACCOUNT));
    bytes += std::strlen(VekGetReadProperty(n, VEK_PROP_AMOUNT));
  }
  return bytes;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4 ||
      (argc > 2 && std::strcmp(argv[2], "all") != 0 && std::strcmp(argv[2], "read") != 0)) {
    std::fprintf(stderr, "usage: %s <file> [all | read] [repeats]\n", argv[0]);
    return 2;
  }
  const bool all = argc < 3 || std::strcmp(argv[2], "all") == 0;
  const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
  std::vector<double> read_seconds, walk_seconds, floor_seconds;
  int16_t status = 0;
  int32_t count = 0;
  uint64_t file_bytes = 0;
  size_t walked = 0;
  auto floor_pass = [&] {
    const auto start = Clock::now();
    const bool ok = FloorPass(argv[1], file_bytes) >= 0;
    floor_seconds.push_back(Seconds(start));
    return ok;
  };
  for (int repeat = 0; repeat < repeats; ++repeat) {
    // The floor goes first in the even repeats, last in the odd ones.
    const bool floor_first = repeat % 2 == 0;
    if (all && floor_first && !floor_pass()) return 1;
    const auto start = Clock::now();
    status = VekReadFile(argv[1]);
    read_seconds.push_back(Seconds(start));
    count = VekGetReadCount();
    if (all) {
      const auto walk = Clock::now();
      walked += Walk(count);
      walk_seconds.push_back(Seconds(walk));
    }
    if (all && !floor_first && !floor_pass()) return 1;
  }
  if (!all && FloorPass(argv[1], file_bytes) < 0) return 1;  // only for its size
  const double megabytes = static_cast<double>(file_bytes) / 1e6;
  const double read = Median(read_seconds);
  const double walk = Median(walk_seconds);
  const double floor = Median(floor_seconds);
  auto rate = [megabytes](double seconds) { return seconds > 0 ? megabytes / seconds : 0.0; };
  std::printf(
      "status %d payments %d size_MB %.1f read_s %.6f walk_s %.6f floor_s %.6f read_MB/s %.1f "
      "walk_MB/s %.1f read_and_walk_MB/s %.1f floor_MB/s %.1f peak_kB %ld (%zu)\n",
      status, count, megabytes, read, walk, floor, rate(read), rate(walk), rate(read + walk),
      rate(floor), PeakKilobytes(), walked);
  return status == VEK_OK ? 0 : 1;
}
