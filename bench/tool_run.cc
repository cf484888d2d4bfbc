// Runs vekbatch (or any program) in a fresh process and reports what it cost:
//   vekturo_tool_run <program> <arguments...>
// Prints "peak_kB <n> seconds <s> exit <status>" and exits 0 when the program
// could be started, 1 otherwise; the program's own output goes to
// /dev/null. The program is started from this small process, not from the
// benchmark, so that its peak resident size (ru_maxrss) starts from this
// process's size and not from the benchmark's.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <program> <arguments...>\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    ::execv(argv[1], argv + 1);
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (::wait4(pid, &status, 0, &usage) != pid) return 1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  std::printf("peak_kB %ld seconds %.6f exit %d\n", usage.ru_maxrss, seconds, exit_status);
  return exit_status == 127 ? 1 : 0;
}
