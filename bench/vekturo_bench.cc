// The library's cost against what it cannot avoid, in four groups:
//   Write/<layout>/<N>     N payments through the exported functions
//                          (payments/s, MB/s) and, interleaved with each run,
//                          the floor: the same bytes with one write() per record
//                          (floor_ratio = library time / floor time)
//   Validate/<pool>        property 20 for valid and invalid account numbers
//   Continue/<layout>/<size>  VekAddHeader with property 4 "F" on an existing file
//   PeakMemory/<layout>/<N>   peak resident size of a process writing N payments
// and the speed targets (targets.h): Read/<bank>/<size>, Inspect/<bank>/<size>,
// ToolWrite/<bank>/<N>, Linear/<what>/12.
// A summary of every group, against its targets, follows the usual output;
// VEK_BENCH_TARGETS=1 runs the speed targets alone.
//
// VEK_BENCH_SMOKE=1 runs every benchmark once with small sizes; VEK_BENCH_DIR
// names the folder for the files (default: a new folder in $TMPDIR or /tmp).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "batch.h"
#include "support.h"
#include "targets.h"
#include "vekturo.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the drivers
// inherit this process's environment.
extern char** environ;

namespace vekbench {
namespace {

// Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole path is returned.
std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// ---------------------------------------------------------------- 1, 2: writing and the floor

// One file's bytes cut after every line feed: what the layouts write as one
// record (bank 12 starts its records with CR LF instead, which cuts into the
// same number of pieces).
struct FileRecords {
  std::string name;
  std::string bytes;
  std::vector<std::pair<size_t, size_t>> records;  // offset, length
};

std::vector<FileRecords> CaptureRecords(const std::vector<std::string>& files) {
  std::vector<FileRecords> captured;
  for (const std::string& path : files) {
    FileRecords file;
    file.name = BaseName(path);
    file.bytes = ReadWholeFile(path);
    size_t start = 0;
    // Each piece includes its line feed. The bytes "ab\ncd" give the pieces (0, 3) and, after the
    // loop, (3, 2); an empty file gives none.
    for (size_t i = 0; i < file.bytes.size(); ++i) {
      if (file.bytes[i] == '\n') {
        file.records.emplace_back(start, i + 1 - start);
        start = i + 1;
      }
    }
    // Keeps the bytes after the last line feed as a record of their own, so that the pieces
    // together always make up the whole file.
    if (start < file.bytes.size()) file.records.emplace_back(start, file.bytes.size() - start);
    captured.push_back(std::move(file));
  }
  return captured;
}

// The floor: create each file, write it one record per system call and sync
// it once, as the library syncs each file it finishes.
bool ReplayRecords(const std::vector<FileRecords>& files, const std::string& folder) {
  for (const FileRecords& file : files) {
    const std::string path = folder + "/" + file.name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    for (const auto& record : file.records) {
      if (!WriteAll(fd, file.bytes.data() + record.first, record.second)) {
        ::close(fd);
        return false;
      }
    }
    if (::fsync(fd) != 0) {
      ::close(fd);
      return false;
    }
    if (::close(fd) != 0) return false;
  }
  return true;
}

// The floor's records of one batch, captured once however often its
// benchmark runs (repetitions call it again); only the current one is kept.
struct CapturedBatch {
  // Layout name and number of payments, such as "12/1000"; empty until the first capture.
  std::string key;
  std::vector<FileRecords> records;
  uint64_t bytes = 0;
  // Records over all files of the batch, which is the number of write() calls the floor makes when
  // none is cut short.
  size_t writes = 0;
  std::string error;
};

const CapturedBatch& Capture(const Layout& layout, long payments, const std::string& library_folder,
                             const std::string& floor_folder) {
  static CapturedBatch captured;
  const std::string key = std::string(layout.name) + "/" + std::to_string(payments);
  // A failed capture is also found here with its error, so repetitions report it again without
  // writing the batch again.
  if (captured.key == key) return captured;
  // Releases the previous batch's bytes before the next batch is read, so two large batches are
  // not held at once.
  captured = CapturedBatch();
  captured.key = key;
  // The bytes the floor replays: the library's own output of this batch.
  const BatchResult first = WriteBatch(layout, payments, library_folder);
  if (first.status != VEK_OK) {
    captured.error = first.failed_call + " returned " + std::to_string(first.status);
    return captured;
  }
  captured.records = CaptureRecords(first.files);
  // An untimed rehearsal. The files are read back below and compared byte for byte, so the ratio
  // is known to compare equal output.
  if (!ReplayRecords(captured.records, floor_folder)) {
    captured.error = "the floor could not write its files";
    return captured;
  }
  for (const FileRecords& file : captured.records) {
    captured.bytes += file.bytes.size();
    captured.writes += file.records.size();
    if (ReadWholeFile(floor_folder + "/" + file.name) != file.bytes) {
      captured.error = "the floor wrote other bytes than the library";
    }
  }
  // Both folders start the timed runs empty, so neither side truncates an existing file where the
  // other creates one.
  EmptyFolder(library_folder);
  EmptyFolder(floor_folder);
  return captured;
}

void WriteBenchmark(benchmark::State& state, const Layout* layout, long payments) {
  const std::string library_folder = Folder("write");
  const std::string floor_folder = Folder("floor");
  EmptyFolder(library_folder);
  EmptyFolder(floor_folder);
  // The capture writes and reads the batch outside the timed loop. The reference stays good
  // throughout, as the static behind it changes only when another layout or size is captured.
  const CapturedBatch& captured = Capture(*layout, payments, library_folder, floor_folder);
  if (!captured.error.empty()) {
    state.SkipWithError(captured.error.c_str());
    return;
  }
  const std::vector<FileRecords>& records = captured.records;
  const uint64_t bytes = captured.bytes;
  const size_t writes = captured.writes;

  double library_seconds = 0.0;
  double floor_seconds = 0.0;
  bool library_first = true;
  for (auto _ : state) {
    // Alternating which runs first keeps either from always meeting a warmer
    // (or more crowded) page cache.
    double library = 0.0;
    double floor = 0.0;
    for (int turn = 0; turn < 2; ++turn) {
      // True for exactly one of the two turns. With library_first the library runs in turn 0;
      // without it, turn 1 gives false == false and the library runs second.
      if ((turn == 0) == library_first) {
        const Clock::time_point start = Clock::now();
        const BatchResult result = WriteBatch(*layout, payments, library_folder);
        library = Seconds(start, Clock::now());
        if (result.status != VEK_OK) {
          state.SkipWithError((result.failed_call + " failed").c_str());
          return;
        }
      } else {
        const Clock::time_point start = Clock::now();
        const bool replayed = ReplayRecords(records, floor_folder);
        floor = Seconds(start, Clock::now());
        if (!replayed) {
          state.SkipWithError("the floor could not write its files");
          return;
        }
      }
    }
    library_first = !library_first;
    // Only the library's time becomes the benchmark's time. The floor's goes into the counters,
    // and deleting the files below is charged to neither.
    state.SetIterationTime(library);
    library_seconds += library;
    floor_seconds += floor;
    EmptyFolder(library_folder);
    EmptyFolder(floor_folder);
  }
  const double iterations = static_cast<double>(state.iterations());
  // Rates come from the summed times: 1000 payments over 10 iterations in 0.05 s of library time
  // make 200000 payments/s.
  state.counters["payments_per_s"] = static_cast<double>(payments) * iterations / library_seconds;
  state.counters["MB_per_s"] = static_cast<double>(bytes) * iterations / library_seconds / 1e6;
  // The ratio of the two sums, not a mean of ratios, so a single very short iteration cannot
  // dominate it.
  state.counters["floor_ratio"] = library_seconds / floor_seconds;
  state.counters["floor_ms"] = floor_seconds / iterations * 1e3;
  state.counters["files"] = static_cast<double>(records.size());
  state.counters["writes"] = static_cast<double>(writes);
  state.counters["bytes"] = static_cast<double>(bytes);
}

// ---------------------------------------------------------------- 3: validation

void ValidateBenchmark(benchmark::State& state, int which) {
  // Built by the first of the three validation benchmarks and shared by the others, so all of them
  // draw on the same numbers.
  static const std::vector<ValidationCase> all = ValidationPool();
  std::vector<ValidationCase> pool;
  for (const ValidationCase& c : all) {
    // 0 takes the whole pool, 1 the valid numbers and 2 the invalid ones: for 2 the left side is
    // false, so a number stays when its status is not VEK_OK.
    if (which == 0 || (which == 1) == (c.status == VEK_OK)) pool.push_back(c);
  }
  // Holds pointers into the strings of pool, which therefore must not change from here on.
  // Separate arrays leave the timed loop with little work besides the library's call.
  std::vector<const char*> texts;
  std::vector<int16_t> expected;
  for (const ValidationCase& c : pool) {
    texts.push_back(c.text.c_str());
    expected.push_back(c.status);
  }
  VekResetAllProperties();
  size_t i = 0;
  long wrong = 0;
  for (auto _ : state) {
    // Adds 0 or 1 without a branch, so checking the status costs almost nothing and the library's
    // work cannot go unused. A mismatch is reported after the loop.
    wrong += VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, texts[i]) != expected[i];
    if (++i == texts.size()) i = 0;
  }
  VekResetAllProperties();
  if (wrong != 0) state.SkipWithError("a number got another status than when the pool was made");
  state.counters["numbers_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["pool"] = static_cast<double>(pool.size());
}

// ---------------------------------------------------------------- 4: continuation

struct ContinueCase {
  const Layout* layout;
  bool finished;  // imp only: false for a file whose first line is still the placeholder
  std::string label;
};

// The file name a continued file of the layout is given: the caller's
// extension decides two layouts, so it stays.
std::string ContinueName(const Layout& layout) {
  const std::string given = layout.file_name;
  const std::string::size_type dot = given.rfind('.');
  // "pay" gives "cont" and "pay.xyz" gives "cont.xyz".
  return "cont" + (dot == std::string::npos ? std::string() : given.substr(dot));
}

// What a big file of the layout is made of: the bytes before the payments, one
// payment's line to copy, and the bytes after them, cut from a small file the
// library wrote.
struct FileShape {
  std::string head, detail, tail;
};

bool SmallFileShape(const Layout& layout, FileShape& shape, std::string& error) {
  const std::string folder = Folder("seed");
  EmptyFolder(folder);
  // Three payments are enough to show the shape, and they fit in one file, so looking at the first
  // file is enough.
  const BatchResult result = WriteBatch(layout, 3, folder);
  if (result.status != VEK_OK) {
    error = result.failed_call + " returned " + std::to_string(result.status);
    return false;
  }
  const std::vector<FileRecords> records = CaptureRecords({result.files.front()});
  EmptyFolder(folder);
  std::vector<std::string> lines;
  for (const auto& record : records[0].records)
    lines.push_back(records[0].bytes.substr(record.first, record.second));
  // With a head and a tail, the second line is the first payment and the last line is the tail.
  // Fewer than three lines would make these overlap.
  if (lines.size() < 3) {
    error = "the small file has fewer lines than expected";
    return false;
  }
  const std::string name = layout.name;
  // For these three names head and tail stay empty, and the copied file consists of payment lines
  // alone.
  if (name == "03" || name == "06" || name == "31") {
    shape.detail = lines[0];  // payment lines only
  } else {
    // A header (bank 12: its first record) and a trailer (bank 12: its last
    // record, which has no CR LF) around the payments.
    shape.head = lines[0];
    shape.detail = lines[1];
    shape.tail = lines.back();
  }
  return true;
}

// A file of about `size` bytes: the head, copies of one detail line, the tail.
bool MakeCopiedFile(const std::string& path, const FileShape& shape, uint64_t size) {
  const uint64_t fixed = shape.head.size() + shape.tail.size();
  // Rounds down to whole lines. With 1024 bytes asked for, 200 of head and tail and a line of 160,
  // (1024 - 200) / 160 gives 5 copies and a file of 1000 bytes. The test avoids an unsigned wrap
  // when the size is smaller than the fixed part.
  uint64_t copies = size > fixed ? (size - fixed) / shape.detail.size() : 0;
  // There is always a payment to continue after, even if the file then becomes larger than asked.
  if (copies == 0) copies = 1;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, shape.head.data(), shape.head.size());
  // Writes about 4 MB at a time, in whole lines: a line of 160 bytes gives 26214 lines a chunk.
  // This keeps memory small even for a file of 1 GB.
  const uint64_t per_chunk = std::max<uint64_t>(1, (4u << 20) / shape.detail.size());
  std::string chunk;
  for (uint64_t i = 0; i < std::min(per_chunk, copies); ++i) chunk += shape.detail;
  for (uint64_t done = 0; ok && done < copies;) {
    const uint64_t now = std::min(per_chunk, copies - done);
    // The last round may need only part of the chunk. The length is a multiple of the line, so no
    // payment is cut.
    ok = WriteAll(fd, chunk.data(), now * shape.detail.size());
    done += now;
  }
  ok = ok && WriteAll(fd, shape.tail.data(), shape.tail.size());
  return ::close(fd) == 0 && ok;
}

// Layouts whose continuation checks the count its summary or trailer holds
// against the payment lines: a file of copied lines would not be continued, so
// the library writes these itself, up to the most payments a file holds.
struct CountedLayout {
  const char* name;
  // Includes the line ending, since PrepareBigFile and MakeWrittenFile turn file sizes into line
  // counts with it.
  uint64_t line_bytes;
  uint64_t other_lines;  // besides the payments
  uint64_t most_payments;
  const char* largest;  // the largest file, as the summary says it
};
// The sizes in the texts follow from the numbers: (32767 + 1) * 137 = 4489216 bytes and (9999 + 2)
// * 162 = 1620162 bytes. PrintSummary looks for "holds at most" in these texts, so that wording
// has to stay.
constexpr CountedLayout kCountedLayouts[] = {
    {"imp", 137, 1, 32767, "an imp file holds at most 32767 payments (4.3 MB)"},
    {"15", 162, 2, 9999, "a bank 15 file holds at most 9,999 payments (1.6 MB)"},
};

const CountedLayout* Counted(const Layout& layout) {
  for (const CountedLayout& counted : kCountedLayouts) {
    if (std::string(layout.name) == counted.name) return &counted;
  }
  // A null result tells PrepareBigFile that copies of one line will do for this layout.
  return nullptr;
}

// A file written by the library itself, its count matching its lines:
// finished or (imp) stopped before its trailer (placeholder first, as a
// crashed caller leaves it).
bool MakeWrittenFile(const Layout& layout, const CountedLayout& counted, const std::string& folder,
                     uint64_t size, bool finished, std::string& error) {
  // For 1024 bytes an imp file gets 1024 / 137 - 1 = 6 payments and a bank 15 file 1024 / 162 - 2
  // = 4. The casts make the subtraction signed, so a tiny size falls back to 1 instead of
  // wrapping.
  const long payments = std::max<long>(
      1, static_cast<long>(size / counted.line_bytes) - static_cast<long>(counted.other_lines));
  const PaymentPools& pools = Pools();
  VekResetAllProperties();
  int16_t status = SetBatchProperties(layout, folder, ContinueName(layout), true);
  if (status == VEK_OK) status = VekAddHeader();
  // The first status other than VEK_OK ends the loop and falls through to the reset below, so the
  // library is left fresh on failure as well.
  for (long i = 0; status == VEK_OK && i < payments; ++i) {
    const size_t n = static_cast<size_t>(i);
    status = VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT,
                            pools.accounts[n % pools.accounts.size()].c_str());
    if (status == VEK_OK)
      status = VekSetProperty(VEK_PROP_AMOUNT, pools.amounts[n % pools.amounts.size()].c_str());
    if (status == VEK_OK)
      status =
          VekSetProperty(VEK_PROP_OTHER_PARTY_NAME, pools.names[n % pools.names.size()].c_str());
    if (status == VEK_OK) status = VekAddDetail();
  }
  // Leaving the trailer out is what makes the unfinished imp case.
  if (status == VEK_OK && finished) status = VekAddTrailer();
  VekResetAllProperties();  // an unfinished file is abandoned without its summary
  if (status != VEK_OK) error = "writing the file gave status " + std::to_string(status);
  return status == VEK_OK;
}

struct BigFile {
  // Label and requested size of the file in the folder; the one static object stands for the one
  // big file kept on disk.
  std::string key;
  std::string path;
  std::string name;
  uint64_t bytes = 0;
  std::string error;
};

BigFile& CurrentBigFile() {
  // Reached through a function so that main can also clear it before the folders are removed.
  static BigFile file;
  return file;
}

// Made once per layout and size, kept while its benchmark repeats.
const BigFile& PrepareBigFile(const ContinueCase& c, uint64_t size) {
  const uint64_t requested = size;
  BigFile& file = CurrentBigFile();
  // Uses the size as requested, because size itself may be cut down below and a repetition would
  // then not recognise its own file.
  const std::string key = c.label + "/" + std::to_string(requested);
  if (file.key == key) return file;
  const std::string folder = Folder("continue");
  // Deletes the previous big file before the free space is measured, so that its room counts as
  // available.
  EmptyFolder(folder);
  file = BigFile();
  file.key = key;
  const Layout& layout = *c.layout;
  // A layout that counts its payments holds at most so many: its largest file
  // stands in for 100 MB, and 1 GB is left out.
  const CountedLayout* counted = Counted(layout);
  const uint64_t largest =
      counted == nullptr ? 0
                         : (counted->most_payments + counted->other_lines) * counted->line_bytes;
  // For imp at 100 MB the size drops to 4489216 bytes. At 1 GB the benchmark ends with an error
  // text that PrintSummary treats as a note, not as a failure.
  if (counted != nullptr && size > largest) {
    if (size > (100ull << 20)) {
      file.error = std::string(counted->largest) + ": no file of this size";
      return file;
    }
    size = largest;
  }
  const uint64_t free_bytes = FreeBytes(folder);
  // Leaves 512 MB on the disk after the file: a file of 1 GB needs 1.5 GB free. The "skipped:" at
  // the start of the message keeps PrintSummary from counting it as a failure.
  if (free_bytes < size + (512ull << 20)) {
    file.error = "skipped: " + std::to_string(free_bytes >> 20) + " MB free in " + folder +
                 ", not enough for this file";
    return file;
  }
  // The library names the file from the layout; continuation looks there.
  VekResetAllProperties();
  // Sets the properties only to learn the file name the library derives from them. They are reset
  // at once, so that making the file starts afresh.
  SetBatchProperties(layout, folder, ContinueName(layout), false);
  file.name = VekGetProperty(VEK_PROP_FILE_NAME);
  VekResetAllProperties();
  if (counted != nullptr) {
    // file.error is filled in by the callee, so returning the object is enough to report the
    // failure.
    if (!MakeWrittenFile(layout, *counted, folder, size, c.finished, file.error)) return file;
  } else {
    FileShape shape;
    if (!SmallFileShape(layout, shape, file.error)) return file;
    if (!MakeCopiedFile(folder + "/" + file.name, shape, size)) {
      file.error = "could not write the file to continue";
      return file;
    }
  }
  file.path = folder + "/" + file.name;
  struct stat status;
  // The real size, which ContinueBenchmark uses to tell whether the file was changed; it also
  // shows the summary when a smaller file stood in.
  if (::stat(file.path.c_str(), &status) == 0) file.bytes = static_cast<uint64_t>(status.st_size);
  return file;
}

void ContinueBenchmark(benchmark::State& state, ContinueCase c, uint64_t size) {
  const BigFile& file = PrepareBigFile(c, size);
  if (!file.error.empty()) {
    state.SkipWithError(file.error.c_str());
    return;
  }
  const std::string folder = Folder("continue");
  for (auto _ : state) {
    // Reset and batch properties come before the clock starts, so only opening and closing the
    // file for continuation is measured.
    VekResetAllProperties();
    int16_t status = SetBatchProperties(*c.layout, folder, ContinueName(*c.layout), false);
    if (status != VEK_OK) {
      state.SkipWithError("setting the batch properties failed");
      return;
    }
    const Clock::time_point start = Clock::now();
    status = VekAddHeader();
    VekResetAllProperties();  // closes the file without writing
    state.SetIterationTime(Seconds(start, Clock::now()));
    if (status != VEK_OK) {
      state.SkipWithError(
          ("VekAddHeader refused to continue the file: " + std::to_string(status)).c_str());
      return;
    }
  }
  struct stat status;
  // No payment was added, so the size must be as before. A difference means that continuing
  // altered the file, and that later iterations worked on another file than the first.
  if (::stat(file.path.c_str(), &status) != 0 ||
      static_cast<uint64_t>(status.st_size) != file.bytes) {
    state.SkipWithError("continuing without writing changed the file");
    return;
  }
  state.counters["file_bytes"] = static_cast<double>(file.bytes);
}

// ---------------------------------------------------------------- 5: peak memory

std::string& DriverPath() {
  static std::string path;
  return path;
}

// The driver's report: "peak_kB <n> maxrss_kB <n>".
bool ParseDriverReport(const std::string& report, long& peak_kb, long& maxrss_kb) {
  // Both figures must be read; a report that is empty or cut short is a failure.
  return std::sscanf(report.c_str(), "peak_kB %ld maxrss_kB %ld", &peak_kb, &maxrss_kb) == 2;
}

// Runs the driver in a process of its own and reads its report. The peak is
// the driver's own high-water mark (VmHWM): getrusage's ru_maxrss of a
// process started from this one also counts this process's size at the start,
// which the batch has nothing to do with.
void PeakMemoryBenchmark(benchmark::State& state, const Layout* layout, long payments) {
  const std::string folder = Folder("memory");
  long peak_kb = 0, maxrss_kb = 0;
  for (auto _ : state) {
    EmptyFolder(folder);
    // Has to be a named string, because argv keeps a pointer into it until the process is started.
    const std::string count = std::to_string(payments);
    const char* argv[] = {DriverPath().c_str(), layout->name, count.c_str(), folder.c_str(),
                          nullptr};
    int report_pipe[2];
    // Close-on-exec on both ends keeps the pipe itself out of the driver. The copy that dup2 makes
    // as descriptor 1 does not have the flag, so just that one survives into the new program.
    if (::pipe2(report_pipe, O_CLOEXEC) != 0) {
      state.SkipWithError("cannot make a pipe for the driver's report");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report_pipe[1], 1);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(report_pipe[1]);
    std::string report;
    char buffer[256];
    // Reading goes on until the driver has closed its end, which works because this process closed
    // its own copy of the writing end. Reading before waiting also means a full pipe cannot block
    // the driver.
    for (ssize_t got; (got = ::read(report_pipe[0], buffer, sizeof buffer)) > 0;)
      report.append(buffer, got);
    ::close(report_pipe[0]);
    // Checked after the pipe is closed, so a failed start leaks no descriptor. The loop above
    // ended at once in that case, as nobody held the writing end.
    if (spawned != 0) {
      state.SkipWithError(("cannot start " + DriverPath()).c_str());
      return;
    }
    int wait_status = 0;
    struct rusage usage;
    if (::wait4(pid, &wait_status, 0, &usage) != pid || !WIFEXITED(wait_status) ||
        WEXITSTATUS(wait_status) != 0 || !ParseDriverReport(report, peak_kb, maxrss_kb)) {
      state.SkipWithError("the peak-memory driver failed");
      return;
    }
    // The time shown is the driver's processor time, user plus system, and not the time that
    // passed.
    state.SetIterationTime(static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6);
  }
  EmptyFolder(folder);
  state.counters["peak_kB"] = static_cast<double>(peak_kb);
}

// ---------------------------------------------------------------- summary

// Keeps each benchmark's median (or its only run) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // The bare name as registered, without endings for manual time or iterations. PrintSummary
      // rebuilds exactly this name to find the figures.
      const std::string name = run.run_name.function_name;
      if (run.error_occurred) {
        figures_[name].error = run.error_message;
        continue;
      }
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Passes over the other aggregates, such as mean and standard deviation.
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      // Once a median is known, single runs no longer replace it; before that, the latest run
      // stands.
      if (!median && has_median_[name]) continue;
      if (median) has_median_[name] = true;
      Figures& f = figures_[name];
      for (const auto& counter : run.counters) f.counters[counter.first] = counter.second.value;
      // The adjusted time is per iteration in the benchmark's own unit, and the multiplier is that
      // unit's count per second: 12.5 ms / 1000 = 0.0125 s.
      f.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }

  const Figures* Find(const std::string& name) const {
    const auto found = figures_.find(name);
    // Null means that no run was reported, for example because a filter left the benchmark out.
    return found == figures_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, Figures> figures_;
  std::map<std::string, bool> has_median_;
};

std::string SizeLabel(uint64_t size) {
  // Powers of 1024, rounded down: 100 << 20 gives "100MB". The label is part of the benchmark
  // names, so main and PrintSummary must both take it from here.
  if (size >= (1ull << 30)) return std::to_string(size >> 30) + "GB";
  if (size >= (1ull << 20)) return std::to_string(size >> 20) + "MB";
  return std::to_string(size >> 10) + "KB";
}

std::string Thousands(long n) {
  std::string digits = std::to_string(n);
  // Works from the right, so the earlier positions stay correct: 1000000 becomes 1000,000 at
  // position 4 and 1,000,000 at position 1.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
  return digits;
}

struct Plan {
  // main registers the benchmarks from these lists and PrintSummary looks them up from the same
  // ones, which keeps the names in step.
  std::vector<long> write_sizes;
  std::vector<ContinueCase> continue_cases;
  std::vector<uint64_t> continue_sizes;
  std::vector<long> memory_sizes;
};

// Prints the five groups, each figure beside its target. Returns whether any
// benchmark failed to run.
bool PrintSummary(const SummaryReporter& r, const Plan& plan) {
  bool failed = false;
  std::vector<std::string> errors;
  // "" for a benchmark with figures; otherwise why there are none. Errors
  // other than a skipped size are listed after the tables.
  auto note_error = [&failed](const Figures* f) {
    if (f == nullptr) return std::string("not run");
    if (f->error.empty()) return std::string();
    if (f->error.rfind("skipped:", 0) != 0 && f->error.find("holds at most") == std::string::npos)
      failed = true;
    return f->error;
  };
  // What a table shows in place of a figure: "-" when the filter left the
  // benchmark out.
  auto blank = [&errors](const std::string& name, const Figures* f) {
    if (f == nullptr) return "-";
    errors.push_back(name + ": " + f->error);
    return "error";
  };
  std::printf("\n==== Summary (medians when repeated; %ld cores)%s\n",
              ::sysconf(_SC_NPROCESSORS_ONLN),
              Smoke() ? " - smoke run, figures not meaningful" : "");

  std::printf("\n1. Writing N payments: payments/s, MB/s\n%-8s", "layout");
  for (long n : plan.write_sizes) std::printf(" | %26s", ("N=" + Thousands(n)).c_str());
  std::printf("\n");
  for (const Layout& layout : Layouts()) {
    std::printf("%-8s", layout.name);
    for (long n : plan.write_sizes) {
      const std::string name = "Write/" + std::string(layout.name) + "/" + std::to_string(n);
      const auto* f = r.Find(name);
      if (!note_error(f).empty()) {
        std::printf(" | %26s", blank(name, f));
        continue;
      }
      std::printf(" | %11.0f/s %8.1f MB/s", f->counters.at("payments_per_s"),
                  f->counters.at("MB_per_s"));
    }
    std::printf("\n");
  }

  std::printf("\n2. Library time / floor time (one write() per record), target <= 1.25\n%-8s",
              "layout");
  for (long n : plan.write_sizes) std::printf(" | %14s", ("N=" + Thousands(n)).c_str());
  std::printf("\n");
  for (const Layout& layout : Layouts()) {
    std::printf("%-8s", layout.name);
    for (long n : plan.write_sizes) {
      const auto* f = r.Find("Write/" + std::string(layout.name) + "/" + std::to_string(n));
      if (!note_error(f).empty()) {
        std::printf(" | %14s", f == nullptr ? "-" : "error");
        continue;
      }
      const double ratio = f->counters.at("floor_ratio");
      std::printf(" | %7.3f %-6s", ratio, ratio <= 1.25 ? "ok" : "MISSED");
    }
    std::printf("\n");
  }

  std::printf("\n3. Property 20 (validate and normalise), target >= 5,000,000/s on one core\n");
  for (const char* pool : {"mixed", "valid", "invalid"}) {
    const auto* f = r.Find(std::string("Validate/") + pool);
    const std::string error = note_error(f);
    if (!error.empty()) {
      std::printf("%-8s %s\n", pool, f == nullptr ? "-" : error.c_str());
      continue;
    }
    const double rate = f->counters.at("numbers_per_s");
    std::printf("%-8s %12.0f numbers/s (%4.0f numbers in the pool) %s\n", pool, rate,
                f->counters.at("pool"), rate >= 5e6 ? "ok" : "MISSED");
  }

  std::printf(
      "\n4. Continuing an existing file (VekAddHeader, property 4 \"F\"): microseconds;\n"
      "   target: the largest file within 2x the 1 KB time\n%-15s",
      "layout");
  for (uint64_t size : plan.continue_sizes) std::printf(" | %9s", SizeLabel(size).c_str());
  std::printf(" | largest/1KB\n");
  std::vector<std::string> notes;
  for (const ContinueCase& c : plan.continue_cases) {
    std::printf("%-15s", c.label.c_str());
    double first = 0.0, last = 0.0;
    std::string last_label;
    for (uint64_t size : plan.continue_sizes) {
      const auto* f = r.Find("Continue/" + c.label + "/" + SizeLabel(size));
      const std::string error = note_error(f);
      if (!error.empty()) {
        std::printf(" | %9s", f == nullptr ? "-" : "n/a");
        if (f != nullptr) notes.push_back(c.label + " " + SizeLabel(size) + ": " + error);
        continue;
      }
      const double us = f->seconds * 1e6;
      std::printf(" | %9.1f", us);
      const double bytes = f->counters.count("file_bytes") ? f->counters.at("file_bytes") : 0.0;
      if (bytes < static_cast<double>(size) / 2) {
        char note[128];
        std::snprintf(note, sizeof note, "a file of %.1f MB, the largest the layout holds",
                      bytes / (1 << 20));
        notes.push_back(c.label + " " + SizeLabel(size) + ": " + note);
      }
      if (first == 0.0) first = us;
      last = us;
      last_label = SizeLabel(size);
    }
    if (first > 0.0 && last > 0.0) {
      std::printf(" | %5.2f (%s) %s", last / first, last_label.c_str(),
                  last / first <= 2.0 ? "ok" : "MISSED");
    }
    std::printf("\n");
  }
  for (const std::string& note : notes) std::printf("   %s\n", note.c_str());

  std::printf(
      "\n5. Peak resident memory of a process writing N payments, target: same within 10%%\n"
      "%-8s",
      "layout");
  for (long n : plan.memory_sizes) std::printf(" | %12s", ("N=" + Thousands(n)).c_str());
  std::printf(" | ratio\n");
  for (const Layout& layout : Layouts()) {
    std::printf("%-8s", layout.name);
    std::vector<double> peaks;
    for (long n : plan.memory_sizes) {
      const std::string name = "PeakMemory/" + std::string(layout.name) + "/" + std::to_string(n);
      const auto* f = r.Find(name);
      if (!note_error(f).empty()) {
        std::printf(" | %12s", blank(name, f));
        continue;
      }
      peaks.push_back(f->counters.at("peak_kB"));
      std::printf(" | %9.0f kB", peaks.back());
    }
    if (peaks.size() == 2) {
      const double ratio = peaks[1] / peaks[0];
      std::printf(" | %5.3f %s", ratio, ratio <= 1.10 && ratio >= 0.90 ? "ok" : "MISSED");
    }
    std::printf("\n");
  }
  for (const std::string& error : errors) std::printf("error: %s\n", error.c_str());
  return failed;
}

bool TargetsOnly() {
  const char* only = std::getenv("VEK_BENCH_TARGETS");
  return only != nullptr && *only != '\0' && std::strcmp(only, "0") != 0;
}

}  // namespace
}  // namespace vekbench

int main(int argc, char** argv) {
  using namespace vekbench;
  const bool smoke = Smoke();
  const bool targets_only = TargetsOnly();
  DriverPath() = HelperPath("vekturo_peak_memory");
  if (const char* folder = std::getenv("VEK_BENCH_DIR")) {
    BaseFolder() = folder;
    ::mkdir(folder, 0755);
  } else {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vekbench.XXXXXX";
    if (::mkdtemp(&pattern[0]) == nullptr) {
      std::perror("mkdtemp");
      return 2;
    }
    BaseFolder() = pattern;
  }

  const TargetPlan targets = MakeTargetPlan(smoke);
  Plan plan;
  plan.write_sizes =
      smoke ? std::vector<long>{200} : std::vector<long>{1000, 10000, 100000, 1000000};
  plan.continue_sizes =
      smoke ? std::vector<uint64_t>{1ull << 10, 1ull << 20}
            : std::vector<uint64_t>{1ull << 10, 1ull << 20, 100ull << 20, 1ull << 30};
  plan.memory_sizes = smoke ? std::vector<long>{1000, 20000} : std::vector<long>{1000, 1000000};
  for (const Layout& layout : Layouts()) {
    plan.continue_cases.push_back({&layout, true, layout.name});
    if (std::string(layout.name) == "imp")
      plan.continue_cases.push_back({&layout, false, "imp-unfinished"});
  }

  for (const Layout& layout : Layouts()) {
    const bool target_layout = std::find(targets.write_layouts.begin(), targets.write_layouts.end(),
                                         layout.name) != targets.write_layouts.end();
    if (targets_only && !target_layout) continue;
    for (long n : targets_only ? targets.write_sizes : plan.write_sizes) {
      auto* b = benchmark::RegisterBenchmark(
          ("Write/" + std::string(layout.name) + "/" + std::to_string(n)).c_str(), WriteBenchmark,
          &layout, n);
      b->UseManualTime()->Unit(benchmark::kMillisecond);
      if (smoke) b->Iterations(1);
    }
  }
  if (!targets_only) {
    const char* pools[] = {"mixed", "valid", "invalid"};
    for (int which = 0; which < 3; ++which) {
      auto* b = benchmark::RegisterBenchmark((std::string("Validate/") + pools[which]).c_str(),
                                             ValidateBenchmark, which);
      b->Unit(benchmark::kNanosecond);
      if (smoke) b->Iterations(1000);
    }
    for (const ContinueCase& c : plan.continue_cases) {
      for (uint64_t size : plan.continue_sizes) {
        auto* b = benchmark::RegisterBenchmark(
            ("Continue/" + c.label + "/" + SizeLabel(size)).c_str(), ContinueBenchmark, c, size);
        b->UseManualTime()->Unit(benchmark::kMicrosecond);
        if (smoke) b->Iterations(1);
      }
    }
    for (const Layout& layout : Layouts()) {
      for (long n : plan.memory_sizes) {
        auto* b = benchmark::RegisterBenchmark(
            ("PeakMemory/" + std::string(layout.name) + "/" + std::to_string(n)).c_str(),
            PeakMemoryBenchmark, &layout, n);
        b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
      }
    }
  }
  RegisterTargetBenchmarks(targets);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bool failed = false;
  if (!targets_only) failed = PrintSummary(reporter, plan);
  const FindFigures find = [&reporter](const std::string& name) { return reporter.Find(name); };
  failed = PrintTargets(find, targets) || failed;
  CurrentBigFile() = BigFile();
  RemoveTargetFiles();
  RemoveBaseFolder();
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
