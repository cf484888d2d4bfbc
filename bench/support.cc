/*
 * System helpers for the benchmarks: timing, scratch folders, whole-file reads and writes, disk
 * space, helper programs and the CPUs the process may use. Folder makes and records subfolders
 * below BaseFolder, and RemoveBaseFolder later clears those and the base itself, so the base has
 * to be set before either is called.
 */
#include "support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace vekbench {

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// False when the variable is unset, empty or exactly 0; a word such as no still turns it on.
bool Smoke() {
  const char* smoke = std::getenv("VEK_BENCH_SMOKE");
  return smoke != nullptr && *smoke != '\0' && std::strcmp(smoke, "0") != 0;
}

std::string& BaseFolder() {
  static std::string folder;
  return folder;
}

namespace {
std::vector<std::string>& MadeFolders() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

std::string Folder(const std::string& name) {
  const std::string folder = BaseFolder() + "/" + name;
  // Only a folder that mkdir made here is recorded, so one that existed before is not emptied at
  // the end.
  if (::mkdir(folder.c_str(), 0755) == 0) MadeFolders().push_back(folder);
  return folder;
}

// Removes the regular files of a folder this program made (never recursing).
void EmptyFolder(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = ::readdir(dir)) {
    const std::string path = folder + "/" + entry->d_name;
    struct stat status;
    // lstat does not follow links, so symbolic links stay, as subfolders do, and the rmdir that
    // comes later then fails and leaves the folder.
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

void RemoveBaseFolder() {
  for (const std::string& folder : MadeFolders()) {
    EmptyFolder(folder);
    ::rmdir(folder.c_str());
  }
  EmptyFolder(BaseFolder());
  ::rmdir(BaseFolder().c_str());
}

// A file that cannot be opened gives the same empty string as an empty file.
std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[1 << 16];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  ::close(fd);
  return bytes;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, data, size);
    if (wrote <= 0) return false;
    data += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return true;
}

uint64_t FreeBytes(const std::string& folder) {
  struct statvfs status;
  if (::statvfs(folder.c_str(), &status) != 0) return 0;
  return static_cast<uint64_t>(status.f_bavail) * status.f_frsize;
}

uint64_t FileBytes(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

std::string HelperPath(const std::string& name) {
  char self[4096];
  // readlink adds no terminating zero, so one byte is kept free for it.
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return name;
  self[length] = '\0';
  const std::string path(self);
  return path.substr(0, path.rfind('/') + 1) + name;
}

bool RunHelper(const std::vector<std::string>& argv, std::string& report) {
  report.clear();
  std::vector<char*> args;
  for (const std::string& argument : argv) args.push_back(const_cast<char*>(argument.c_str()));
  args.push_back(nullptr);
  int report_pipe[2];
  if (::pipe2(report_pipe, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, report_pipe[1], 1);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(report_pipe[1]);
  // The parent's write end is closed by now; while it stayed open, read would never see the end of
  // the output. Reading comes before waitpid, so a helper that fills the pipe is not left blocked.
  char buffer[512];
  for (ssize_t got; (got = ::read(report_pipe[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, got);
  ::close(report_pipe[0]);
  if (spawned != 0) return false;
  int wait_status = 0;
  return ::waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status) &&
         WEXITSTATUS(wait_status) == 0;
}

std::string CpuSet() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return "unknown CPUs";
  std::string list;
  int count = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &set)) continue;
    ++count;
    int last = cpu;
    while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) ++last;
    if (!list.empty()) list += ",";
    list += last == cpu ? std::to_string(cpu) : std::to_string(cpu) + "-" + std::to_string(last);
    // Adds the rest of the run: CPUs 0 to 3 and 8 count 1 + 3 and then 1, which gives "5 CPUs:
    // 0-3,8".
    count += last - cpu;
    cpu = last;
  }
  return std::to_string(count) + " CPUs: " + list;
}

}  // namespace vekbench
