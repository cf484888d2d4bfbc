// What the WebAssembly build cannot do, for the tests of it that are skipped
// there: its file system (emscripten's, in memory in a browser and on the
// machine's files under Node) has no locks and no file identity, its memory
// holds no file of 4 GiB, it sets no limit on a path's length, it runs no
// second process, a FIFO's open waits for its writer, and it keeps file names
// as UTF-8 only. Each limit is the browser build's, as the manual says.
#pragma once

#include <gtest/gtest.h>

namespace testing {

constexpr const char* kNoFileLocks =
    "has no file locks (flock does nothing): a second writer is not refused";
constexpr const char* kNoFileIdentity =
    "gives an open file or folder no identity of its own (fstat and openat look its name up "
    "again)";
constexpr const char* kNoLargeFiles =
    "holds files under 4 GiB only (a module's memory is at most 4 GiB)";
constexpr const char* kNoPathLimit = "sets no limit on a path's length";
constexpr const char* kNoProcesses = "runs one process: none to start or kill";
constexpr const char* kNoFifos =
    "opens a FIFO as a file and waits for its writer (it knows no O_NONBLOCK)";
constexpr const char* kUtf8NamesOnly =
    "keeps file names as UTF-8: a byte that is no UTF-8 comes back as U+FFFD";

#ifdef __EMSCRIPTEN__
constexpr bool kInWebAssembly = true;
#else
constexpr bool kInWebAssembly = false;
#endif

}  // namespace testing

// Skips the rest of the test in the WebAssembly build, naming the limit.
#ifdef __EMSCRIPTEN__
#define VEK_SKIP_IN_WEB_ASSEMBLY(limit) GTEST_SKIP() << "the WebAssembly build " << (limit)
#else
#define VEK_SKIP_IN_WEB_ASSEMBLY(limit) static_cast<void>(0)
#endif
