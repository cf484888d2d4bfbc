// Writes one batch and reports the process's peak resident size, so that
// batches of different sizes can be compared in fresh processes:
//   vekturo_peak_memory <layout> <payments> <folder>
// Prints "peak_kB <n> maxrss_kB <n>" and exits 0, or exits 1 when a call
// fails. peak_kB is the high-water mark of this program's own memory (VmHWM);
// maxrss_kB is getrusage's, which after exec also covers the process that
// started this one (the same figure when started from a shell). The payment
// texts come from small pools, so the driver holds no more for a bigger batch.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "batch.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <layout> <payments> <folder>\n", argv[0]);
    return 2;
  }
  const vekbench::Layout* layout = vekbench::FindLayout(argv[1]);
  if (layout == nullptr) {
    std::fprintf(stderr, "no layout %s\n", argv[1]);
    return 2;
  }
  vekbench::Pools();  // made before the batch, so a profile of WriteBatch shows the batch alone
  const vekbench::BatchResult result = vekbench::WriteBatch(*layout, std::atol(argv[2]), argv[3]);
  for (const std::string& file : result.files) ::unlink(file.c_str());
  if (result.status != 0) {
    std::fprintf(stderr, "%s returned %d\n", result.failed_call.c_str(), result.status);
    return 1;
  }
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  long peak_kb = -1;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      if (std::sscanf(line, "VmHWM: %ld kB", &peak_kb) == 1) break;
    }
    std::fclose(status);
  }
  if (peak_kb < 0) peak_kb = usage.ru_maxrss;
  std::printf("peak_kB %ld maxrss_kB %ld\n", peak_kb, usage.ru_maxrss);
  return 0;
}
