// Writes one batch and reports the process's peak resident size, so that
// batches of different sizes can be compared in fresh processes:
//   vekturo_peak_memory <layout> <payments> <folder>
// Prints "peak_kB <n>"; exits 1 when a call fails. The payment texts come from
// small pools, so the driver itself holds no more for a bigger batch.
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
  std::printf("peak_kB %ld\n", usage.ru_maxrss);
  return 0;
}
