// Reads one batch file back and reports how fast and with how much memory:
//   vekturo_read_speed <file>
// Prints the status, the payments, the file's size, MB/s of VekReadFile (which
// reads and checks every record), MB/s of then asking for every payment's
// account and amount in order, and the process's peak resident size (VmHWM).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "vekturo.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
  const double megabytes = static_cast<double>(file.tellg()) / 1e6;
  const auto start = std::chrono::steady_clock::now();
  const int16_t status = VekReadFile(argv[1]);
  const double read_seconds = Seconds(start);
  const int32_t count = VekGetReadCount();
  const auto walk = std::chrono::steady_clock::now();
  std::size_t bytes = 0;
  for (int32_t n = 1; n <= count; ++n) {
    bytes += std::strlen(VekGetReadProperty(n, VEK_PROP_OTHER_PARTY_ACCOUNT));
    bytes += std::strlen(VekGetReadProperty(n, VEK_PROP_AMOUNT));
  }
  const double walk_seconds = Seconds(walk);
  std::printf(
      "status %d payments %d size_MB %.1f read_MB/s %.1f walk_MB/s %.1f peak_kB %ld (%zu)\n",
      status, count, megabytes, megabytes / read_seconds, megabytes / walk_seconds, PeakKilobytes(),
      bytes);
  return status == VEK_OK ? 0 : 1;
}
