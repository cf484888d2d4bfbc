// Two runs may remove one staging folder at once on Windows: its own run as
// it ends, and another run's search for leftovers once the lock is free.
// Each file then goes under one of them, and neither waits on the other.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "target_file_system.h"

namespace vekbatch {
namespace {

namespace fs = std::filesystem;

// The folder's own run tries again while the other has the folder open
// (Windows removes no open folder), as it does when it ends; the search for
// leftovers tries once.
struct Removal {
  fs::path folder;
  int attempts;
  bool gone = false;
};

DWORD WINAPI Remove(void* removal) {
  auto* of = static_cast<Removal*>(removal);
  for (int attempt = 0; attempt < of->attempts && !of->gone; ++attempt) {
    if (attempt > 0) ::Sleep(10);
    of->gone = RemoveStagingFolder(of->folder);
  }
  return 0;
}

// A removal that met a file the other had removed since it listed the
// folder would, as std::filesystem::remove_all does there, try it again
// without end: the test waits a bounded time and fails.
TEST(Win32StagingRemovalTest, TwoRemovalsAtOnceBothEnd) {
  const fs::path folder = fs::temp_directory_path() / "vekbatch-two-removals";
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    fs::create_directories(folder);
    for (int file = 0; file < 100; ++file)
      std::ofstream(folder / ("staged-" + std::to_string(file))) << "bytes";
    Removal own{folder, 25}, search{folder, 1};
    HANDLE threads[2] = {::CreateThread(nullptr, 0, Remove, &own, 0, nullptr),
                         ::CreateThread(nullptr, 0, Remove, &search, 0, nullptr)};
    ASSERT_NE(threads[0], nullptr);
    ASSERT_NE(threads[1], nullptr);
    const DWORD waited = ::WaitForMultipleObjects(2, threads, TRUE, 30000);
    if (waited == WAIT_TIMEOUT) {
      ADD_FAILURE() << "a removal did not end within 30 seconds";
      std::fflush(nullptr);
      ::TerminateProcess(::GetCurrentProcess(), 1);  // the looping thread ends with it
    }
    ::CloseHandle(threads[0]);
    ::CloseHandle(threads[1]);
    EXPECT_TRUE(own.gone);
    EXPECT_FALSE(fs::exists(folder));
  }
}

}  // namespace
}  // namespace vekbatch
