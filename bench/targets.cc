/*
 * Measures reading, the vekbatch tool and linear growth, each against a reference timed in the
 * same benchmark, and later judges the figures against fixed limits. MakeTargetPlan picks banks
 * and sizes, RegisterTargetBenchmarks turns them into named benchmarks, and PrintTargets rebuilds
 * the same names to look their counters up, so a name or counter key must change on both sides at
 * once. Input files live in function-local statics that outlast a single benchmark call, so that
 * repetitions do not write them again. RemoveTargetFiles clears those statics and belongs after
 * the last benchmark. Helpers report their figures as a line of text, which is parsed strictly
 * here.
 */
#include "targets.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "batch.h"
#include "support.h"
#include "vekturo.h"

namespace vekbench {
namespace {

// ---------------------------------------------------------------- files kept between repetitions

// A batch file of one layout, written by the library once and kept while the
// benchmarks that read it repeat; only the last one asked for is kept.
struct KeptFile {
  // The request the slot was filled for, as bank/bytes/payments: 1 GiB of bank 12 is
  // "12/1073741824/0". Empty means that nothing is kept.
  std::string key;
  std::string path;
  long payments = 0;
  // Kept together with the key, so a request that failed is answered with the same reason again
  // instead of being tried anew.
  std::string error;
};

// Read and Inspect ask for this slot with the same arguments and so share one file. Linear/Read
// asks by number of payments, which gives another key and replaces the file.
KeptFile& BigReadFile() {
  static KeptFile file;
  return file;
}

KeptFile& SmallReadFile() {
  static KeptFile file;
  return file;
}

// Resetting the whole slot clears the key too, so the next KeepFile writes again even for the same
// request. A slot that holds no file is left without an unlink.
void Forget(KeptFile& file) {
  if (!file.path.empty()) ::unlink(file.path.c_str());
  file = KeptFile();
}

// The bytes one payment of the layout takes, measured on a small batch.
double BytesPerPayment(const Layout& layout) {
  // The probe has its own folder because it is emptied before and after, which must not touch the
  // folder KeepFile is about to fill.
  const std::string folder = Folder("probe");
  EmptyFolder(folder);
  const long payments = 2000;
  const BatchResult result = WriteBatch(layout, payments, folder, true);
  // No file gives 0, which KeepFile takes as a failure before it divides by the result.
  const double bytes = result.files.empty() ? 0.0 : FileBytes(result.files.front());
  EmptyFolder(folder);
  return bytes / payments;
}

// One file of the layout of `bytes` (or of `payments` when bytes is 0),
// written through the library; a layout that counts at most so many payments
// a file is continued as often as it takes.
const KeptFile& KeepFile(KeptFile& file, const std::string& folder_name, const std::string& bank,
                         uint64_t bytes, long payments) {
  const std::string key = bank + "/" + std::to_string(bytes) + "/" + std::to_string(payments);
  // A match also returns a remembered error, so callers must look at `error` before they use
  // `path`.
  if (file.key == key) return file;
  Forget(file);
  // Set after Forget, which would wipe it, and before the first check that can fail, so that a
  // failure is remembered under its key.
  file.key = key;
  const Layout* layout = FindLayout(bank);
  if (layout == nullptr) {
    file.error = "no layout " + bank;
    return file;
  }
  const std::string folder = Folder(folder_name);
  EmptyFolder(folder);
  if (bytes > 0) {
    const double per_payment = BytesPerPayment(*layout);
    if (per_payment <= 0) {
      file.error = "the library wrote no file of layout " + bank;
      return file;
    }
    // Rounded up to whole payments: at 130 bytes each, 1073741824 bytes come to 8259552.5
    // payments, so 8259553 are written. The size reached is close to `bytes`, not exact, as the
    // average comes from a small batch.
    payments = static_cast<long>(std::ceil(static_cast<double>(bytes) / per_payment));
    // Asks for 1 GiB beyond the file itself. The "skipped:" at the start of the reason matters:
    // PrintTargets does not count such an error as a failure.
    if (FreeBytes(folder) < bytes + (1ull << 30)) {
      file.error = "skipped: not enough free space in " + folder;
      return file;
    }
  }
  const BatchResult result = WriteBatch(*layout, payments, folder, true);
  // The slot holds a single path, so a batch spread over several files is refused as well as a
  // failed one.
  if (result.status != VEK_OK || result.files.size() != 1) {
    file.error = result.failed_call + " returned " + std::to_string(result.status);
    return file;
  }
  file.path = result.files.front();
  file.payments = payments;
  return file;
}

// ---------------------------------------------------------------- reports of the helpers

struct ReadReport {
  int status = -1;
  long payments = 0;
  double size_mb = 0, read_s = 0, walk_s = 0, floor_s = 0;
  long peak_kb = 0;
};

// Reads the helper's one-line report. The %*f rates are matched but neither stored nor counted, so
// 7 is the number of stored fields; as peak_kB comes last, a count of 7 also shows that all the
// text before it matched. On false, `report` may be partly filled and must not be used.
bool RunReader(const std::string& path, const char* mode, int repeats, ReadReport& report) {
  std::string text;
  if (!RunHelper({HelperPath("vekturo_read_speed"), path, mode, std::to_string(repeats)}, text))
    return false;
  return std::sscanf(text.c_str(),
                     "status %d payments %ld size_MB %lf read_s %lf walk_s %lf floor_s %lf "
                     "read_MB/s %*f walk_MB/s %*f read_and_walk_MB/s %*f floor_MB/s %*f "
                     "peak_kB %ld",
                     &report.status, &report.payments, &report.size_mb, &report.read_s,
                     &report.walk_s, &report.floor_s, &report.peak_kb) == 7 &&
         report.status == VEK_OK;
}

// What vekturo_tool_run reports about the program it ran, not about itself.
struct RunReport {
  long peak_kb = 0;
  double seconds = 0;
};

// A program run by vekturo_tool_run: its wall time from start to exit and its
// peak resident size; false unless it exits 0.
bool RunTimed(std::vector<std::string> argv, RunReport& report) {
  // `argv` is taken by value, so putting the helper in front leaves the caller's command as it
  // was; the write benchmarks run the same command again and again.
  argv.insert(argv.begin(), HelperPath("vekturo_tool_run"));
  std::string text;
  int exit_status = -1;
  // The helper exits 0 even when the program it ran failed, so RunHelper alone is not enough: a
  // program that ends with 3 gives a successful helper and "exit 3" in the text, and one killed by
  // a signal gives "exit 128".
  return RunHelper(argv, text) &&
         std::sscanf(text.c_str(), "peak_kB %ld seconds %lf exit %d", &report.peak_kb,
                     &report.seconds, &exit_status) == 3 &&
         exit_status == 0;
}

// The path is fixed when the benchmark is built. Without the macro it is empty, and the benchmarks
// that need the tool test for that first and skip themselves.
std::string VekbatchPath() {
#ifdef VEKBENCH_VEKBATCH
  return VEKBENCH_VEKBATCH;
#else
  return std::string();
#endif
}

// Needs at least one value. It sorts its own copy: {3, 1, 2} gives 2, and {4, 1, 3, 2} gives (2 +
// 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// ---------------------------------------------------------------- Read/<bank>/<size>

// VekReadFile of a file of the bank against the floor (read() and memchr) in
// the same process, then every payment's account and amount, and the
// reader's peak resident size.
void ReadBenchmark(benchmark::State& state, std::string bank, uint64_t bytes) {
  const KeptFile& file = KeepFile(BigReadFile(), "read", bank, bytes, 0);
  if (!file.error.empty()) {
    state.SkipWithError(file.error.c_str());
    return;
  }
  // Declared outside the loop because size, payments and peak are taken from the last iteration
  // once the loop is over, while the times are summed over all of them.
  ReadReport report;
  double read = 0, floor = 0, walk = 0;
  for (auto _ : state) {
    if (!RunReader(file.path, "all", 1, report)) {
      state.SkipWithError("vekturo_read_speed failed or the file did not read as status 0");
      return;
    }
    // The helper's own measurement is handed over, so starting the process and the floor and walk
    // passes stay out of the reported time.
    state.SetIterationTime(report.read_s);
    read += report.read_s;
    floor += report.floor_s;
    walk += report.walk_s;
  }
  // Total megabytes over total seconds: a 1000 MB file read in 2 s and then in 3 s gives 2000 / 5
  // = 400 MB/s.
  const double megabytes = report.size_mb * static_cast<double>(state.iterations());
  state.counters["read_MB_s"] = megabytes / read;
  state.counters["floor_MB_s"] = megabytes / floor;
  // A ratio of times, so larger is slower: 2 means that VekReadFile took twice as long as the
  // floor.
  state.counters["floor_ratio"] = read / floor;
  state.counters["read_and_walk_MB_s"] = megabytes / (read + walk);
  state.counters["walk_MB_s"] = megabytes / walk;
  state.counters["peak_kB"] = static_cast<double>(report.peak_kb);
  state.counters["size_MB"] = report.size_mb;
  state.counters["payments"] = static_cast<double>(report.payments);
}

// ---------------------------------------------------------------- Inspect/<bank>/<size>

// vekbatch inspect --json of the file Read/<bank>/<size> reads, against a
// process that runs VekReadFile alone on it; which goes first alternates.
void InspectBenchmark(benchmark::State& state, std::string bank, uint64_t bytes) {
  if (VekbatchPath().empty()) {
    state.SkipWithError("skipped: vekbatch is not built");
    return;
  }
  const KeptFile& file = KeepFile(BigReadFile(), "read", bank, bytes, 0);
  if (!file.error.empty()) {
    state.SkipWithError(file.error.c_str());
    return;
  }
  double inspect = 0, read = 0;
  long peak = 0;
  bool inspect_first = true;
  for (auto _ : state) {
    RunReport tool, reader;
    for (int turn = 0; turn < 2; ++turn) {
      // With inspect_first true, turn 0 runs the tool and turn 1 the reader; with it false, turn 0
      // compares unequal and runs the reader, and turn 1 runs the tool. Both go through RunTimed,
      // so both times include starting a process and the ratio compares like with like.
      const bool ok = (turn == 0) == inspect_first
                          ? RunTimed({VekbatchPath(), "inspect", "--json", file.path}, tool)
                          : RunTimed({HelperPath("vekturo_read_speed"), file.path, "read"}, reader);
      if (!ok) {
        state.SkipWithError("vekbatch inspect or the reader failed");
        return;
      }
    }
    inspect_first = !inspect_first;
    state.SetIterationTime(tool.seconds);
    inspect += tool.seconds;
    read += reader.seconds;
    // The tool's peak alone, the highest over the iterations; the reader's is not reported here.
    peak = std::max(peak, tool.peak_kb);
  }
  state.counters["inspect_s"] = inspect / static_cast<double>(state.iterations());
  state.counters["read_s"] = read / static_cast<double>(state.iterations());
  state.counters["read_ratio"] = inspect / read;
  state.counters["peak_kB"] = static_cast<double>(peak);
}

// ---------------------------------------------------------------- ToolWrite/<bank>/<N>

// The payments CSV of N rows, kept while its benchmarks repeat.
struct KeptCsv {
  std::string path;
  // -1 stands for no CSV, a count no benchmark asks for.
  long payments = -1;
};

KeptCsv& CurrentCsv() {
  static KeptCsv csv;
  return csv;
}

// Keeps one CSV at a time and removes the old one when the count changes, so the returned
// reference shows another path after such a call. An empty path means that writing failed; the
// count then stays -1 and the next call tries again.
const std::string& PaymentsCsv(long payments) {
  KeptCsv& csv = CurrentCsv();
  if (csv.payments == payments) return csv.path;
  if (!csv.path.empty()) ::unlink(csv.path.c_str());
  // Lies in the run's folder itself, not in a subfolder, so emptying the output folders between
  // runs leaves it in place.
  csv.path = BaseFolder() + "/payments-" + std::to_string(payments) + ".csv";
  csv.payments = WritePaymentsCsv(payments, csv.path) ? payments : -1;
  if (csv.payments < 0) csv.path.clear();
  return csv.path;
}

// Needs a non-empty VekbatchPath. The layout's options come first and the CSV stands last, as the
// one argument without an option name.
std::vector<std::string> ToolWriteCommand(const Layout& layout, long payments,
                                          const std::string& folder, const std::string& csv) {
  std::vector<std::string> argv = {VekbatchPath(), "write"};
  for (const std::string& option : ToolOptions(layout, payments)) argv.push_back(option);
  for (const char* option : {"--file", "pay", "--folder"}) argv.push_back(option);
  argv.push_back(folder);
  for (const char* option : {"--replace", "--quiet"}) argv.push_back(option);
  argv.push_back(csv);
  return argv;
}

// The files of a folder in the order of their numbers (pay-2 before pay-10).
std::vector<std::string> NumberedFiles(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      // Leaves out "." and ".." along with other dot names. A folder that cannot be opened gives
      // an empty list, which then shows up as a difference in bytes.
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    ::closedir(dir);
  }
  // Shorter names first, then by text, puts pay-2 before pay-10, where plain text order would do
  // the reverse. This holds as long as the names differ in their number alone.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  for (std::string& name : names) name = folder + "/" + name;
  return names;
}

// Joins the contents in the order given, so file names and the places where one file ends and the
// next begins play no part in the comparison. The whole batch is held in memory.
std::string JoinedBytes(const std::vector<std::string>& files) {
  std::string bytes;
  for (const std::string& file : files) bytes += ReadWholeFile(file);
  return bytes;
}

// vekbatch write of N rows from a CSV against the library writing the same
// batch from memory (the payment texts of bank 38 left to the batch's, as
// the tool leaves them), which goes first alternating. The first run checks
// that both wrote the same bytes.
void ToolWriteBenchmark(benchmark::State& state, std::string bank, long payments) {
  if (VekbatchPath().empty()) {
    state.SkipWithError("skipped: vekbatch is not built");
    return;
  }
  const Layout* found = FindLayout(bank);
  if (found == nullptr) {
    state.SkipWithError(("no layout " + bank).c_str());
    return;
  }
  // A copy, because the layout found is const and the next line changes it for this benchmark.
  Layout layout = *found;
  layout.payment_texts = false;
  const std::string& csv = PaymentsCsv(payments);
  if (csv.empty()) {
    state.SkipWithError("cannot write the payments CSV");
    return;
  }
  const std::string tool_folder = Folder("tool");
  const std::string library_folder = Folder("tool-library");
  const std::vector<std::string> command = ToolWriteCommand(layout, payments, tool_folder, csv);
  double tool = 0, library = 0;
  long peak = 0;
  bool tool_first = true;
  bool compared = false;
  for (auto _ : state) {
    RunReport run;
    double library_seconds = 0;
    BatchResult result;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == tool_first) {
        if (!RunTimed(command, run)) {
          state.SkipWithError("vekbatch write failed");
          return;
        }
      } else {
        // The library is timed inside this process, so its time has no process start in it, while
        // the tool's time does.
        const Clock::time_point start = Clock::now();
        result = WriteBatch(layout, payments, library_folder);
        library_seconds = Seconds(start, Clock::now());
        if (result.status != VEK_OK) {
          state.SkipWithError((result.failed_call + " failed").c_str());
          return;
        }
      }
    }
    tool_first = !tool_first;
    state.SetIterationTime(run.seconds);
    // Runs after both turns, outside either timing, and must come before the folders are emptied
    // below. `compared` is tested first, so later iterations do not read the files again.
    if (!compared && JoinedBytes(result.files) != JoinedBytes(NumberedFiles(tool_folder))) {
      state.SkipWithError("vekbatch write wrote other bytes than the library");
      return;
    }
    compared = true;
    tool += run.seconds;
    library += library_seconds;
    peak = std::max(peak, run.peak_kb);
    // Clears the output after each iteration, so a run does not meet the files of the one before
    // and disk use does not grow with the iterations.
    EmptyFolder(tool_folder);
    EmptyFolder(library_folder);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["tool_ms"] = tool / iterations * 1e3;
  state.counters["library_ms"] = library / iterations * 1e3;
  // Despite its name this is tool time over library time; PrintTargets holds it to at most 1.5.
  state.counters["library_ratio"] = tool / library;
  state.counters["peak_kB"] = static_cast<double>(peak);
}

// ---------------------------------------------------------------- Linear/<what>/12

// How many times the smaller sizes run per turn (their median counts), so
// that they are timed over more than a few milliseconds.
constexpr int kSmallRepeats = 9;

// Measures the median seconds of `repeats` runs at `payments`; false when a
// run failed (after skipping the benchmark with the reason).
using MeasureRun = std::function<bool(long payments, int repeats, double& seconds)>;

// The cost per payment at the large size against the small one: each
// iteration measures one payment (the fixed cost of a run: starting, the
// header, the sync), the small size and the large one, in turns that go
// forward and backward alternating. The ratio compares the cost of each
// payment beyond the first, so that the fixed cost does not make the small
// size look dearer per payment than it is.
void MeasureLinearity(benchmark::State& state, const MeasureRun& measure, long small, long large,
                      int small_repeats) {
  // The index also picks the total and the repeats below. `small` and `large` must both be greater
  // than 1, because the cost per payment is divided by the size less one.
  const long sizes[] = {1, small, large};
  double totals[3] = {0, 0, 0};
  bool forward = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 3; ++turn) {
      const int which = forward ? turn : 2 - turn;
      double seconds = 0;
      // `measure` has already skipped the benchmark with its reason when it returns false, so
      // leaving without counters is enough. The large size runs once per turn.
      if (!measure(sizes[which], which == 2 ? 1 : small_repeats, seconds)) return;
      totals[which] += seconds;
      // The benchmark's own time is that of the large size; the other two appear in the counters
      // alone.
      if (which == 2) state.SetIterationTime(seconds);
    }
    forward = !forward;
  }
  const double iterations = static_cast<double>(state.iterations());
  const double one = totals[0] / iterations;
  // Takes off the single-payment run, then divides by the payments beyond it. With 5 ms for 1
  // payment, 15 ms for 1001 and 1105 ms for 100001, the small size costs 10 us each and the large
  // one 11 us, a ratio of 1.1. Without the subtraction the small size would look like 15 us each.
  const double small_per = (totals[1] / iterations - one) / static_cast<double>(small - 1);
  const double large_per = (totals[2] / iterations - one) / static_cast<double>(large - 1);
  state.counters["one_payment_ms"] = one * 1e3;
  state.counters["small_us_per_payment"] = small_per * 1e6;
  state.counters["large_us_per_payment"] = large_per * 1e6;
  state.counters["linear_ratio"] = large_per / small_per;
  state.counters["small_payments"] = static_cast<double>(small);
  state.counters["large_payments"] = static_cast<double>(large);
}

// Whether the folder has room for `copies` bank 12 files of `payments` (about
// 130 bytes each) and 1 GB to spare; skips the benchmark otherwise.
bool EnoughSpace(benchmark::State& state, const std::string& folder, long payments, int copies) {
  // Widened to 64 bits before multiplying. For 10,000,000 payments and one copy this is
  // 1,300,000,000 + 1,073,741,824 = 2,373,741,824 bytes.
  const uint64_t needed = static_cast<uint64_t>(payments) * 130 * copies + (1ull << 30);
  if (FreeBytes(folder) >= needed) return true;
  state.SkipWithError(("skipped: " + std::to_string(FreeBytes(folder) >> 20) + " MB free in " +
                       folder + ", not enough for this size")
                          .c_str());
  return false;
}

// The library writing bank 12 from memory.
void LinearWriteBenchmark(benchmark::State& state, long small, long large) {
  // Bank 12 has to be among the layouts, as the result is used without a check.
  const Layout& layout = *FindLayout("12");
  const std::string folder = Folder("linear");
  if (!EnoughSpace(state, folder, large, 1)) return;
  // Captures locals by reference, which holds because MeasureLinearity calls it before this
  // function returns.
  const MeasureRun measure = [&](long payments, int repeats, double& seconds) {
    std::vector<double> times;
    for (int repeat = 0; repeat < repeats; ++repeat) {
      const Clock::time_point start = Clock::now();
      const BatchResult result = WriteBatch(layout, payments, folder);
      times.push_back(Seconds(start, Clock::now()));
      // After the clock has been read, so that deleting is not timed, and before the status check,
      // so that a failed run's files go too.
      EmptyFolder(folder);
      if (result.status != VEK_OK) {
        state.SkipWithError((result.failed_call + " failed").c_str());
        return false;
      }
    }
    seconds = Median(times);
    return true;
  };
  MeasureLinearity(state, measure, small, large, kSmallRepeats);
}

KeptFile& TinyReadFile() {
  static KeptFile file;
  return file;
}

// The reader (VekReadFile, then every payment's account and amount) on
// bank 12 files of each size, written once.
void LinearReadBenchmark(benchmark::State& state, long small, long large) {
  // Three slots and three folders are needed because all the files must exist at once: KeepFile
  // forgets the slot's old file and empties the folder it writes to, so sharing either would
  // delete a file still in use.
  const KeptFile* files[] = {&KeepFile(TinyReadFile(), "read-tiny", "12", 0, 1),
                             &KeepFile(SmallReadFile(), "read-small", "12", 0, small),
                             &KeepFile(BigReadFile(), "read", "12", 0, large)};
  for (const KeptFile* file : files) {
    if (!file->error.empty()) {
      state.SkipWithError(file->error.c_str());
      return;
    }
  }
  const MeasureRun measure = [&](long payments, int repeats, double& seconds) {
    // The size tells which file to read, so 1, `small` and `large` must differ.
    const KeptFile& file = *files[payments == 1 ? 0 : payments == small ? 1 : 2];
    ReadReport report;
    // The repeats are passed on to the helper in one call, unlike the write measurements, which
    // loop here and take the median themselves.
    if (!RunReader(file.path, "all", repeats, report)) {
      state.SkipWithError("vekturo_read_speed failed or the file did not read as status 0");
      return false;
    }
    seconds = report.read_s + report.walk_s;
    return true;
  };
  MeasureLinearity(state, measure, small, large, kSmallRepeats);
}

// vekbatch write of bank 12 from CSVs of each size, its peak at the largest.
void LinearToolBenchmark(benchmark::State& state, long small, long large) {
  if (VekbatchPath().empty()) {
    state.SkipWithError("skipped: vekbatch is not built");
    return;
  }
  const Layout& layout = *FindLayout("12");
  const std::string folder = Folder("linear-tool");
  if (!EnoughSpace(state, folder, large, 3)) return;
  std::map<long, std::string> csvs;
  // All three CSVs are written before measuring starts, so making them is not timed and the turns
  // can go through the sizes in either order.
  for (long payments : {1l, small, large}) {
    csvs[payments] = BaseFolder() + "/linear-" + std::to_string(payments) + ".csv";
    if (!WritePaymentsCsv(payments, csvs[payments])) {
      state.SkipWithError("cannot write the payments CSV");
      return;
    }
  }
  long peak = 0;
  const MeasureRun measure = [&](long payments, int repeats, double& seconds) {
    const std::vector<std::string> command =
        ToolWriteCommand(layout, payments, folder, csvs[payments]);
    std::vector<double> times;
    for (int repeat = 0; repeat < repeats; ++repeat) {
      RunReport report;
      const bool ok = RunTimed(command, report);
      EmptyFolder(folder);
      if (!ok) {
        state.SkipWithError("vekbatch write failed");
        return false;
      }
      times.push_back(report.seconds);
      // The smaller sizes are left out, so the figure shows the memory used at the size where
      // growth with the input would be plainest.
      if (payments == large) peak = std::max(peak, report.peak_kb);
    }
    seconds = Median(times);
    return true;
  };
  MeasureLinearity(state, measure, small, large, 3);
  // Also reached when a measurement failed, since MeasureLinearity simply returns then.
  for (const auto& csv : csvs) ::unlink(csv.second.c_str());
  state.counters["peak_kB"] = static_cast<double>(peak);
}

// ---------------------------------------------------------------- names and the summary

std::string SizeName(uint64_t bytes) {
  // Whole units, rounded down: 1 << 30 gives "1GB" and 1 << 20 gives "1MB". The result is part of
  // benchmark names, so registering and looking up must both go through here.
  if (bytes >= (1ull << 30)) return std::to_string(bytes >> 30) + "GB";
  return std::to_string(bytes >> 20) + "MB";
}

std::string Thousands(long n) {
  std::string digits = std::to_string(n);
  // Works from the right, so a comma put in does not shift the places still to come: 10000000
  // becomes 10000,000 and then 10,000,000. Meant for counts, not for negative numbers.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
  return digits;
}

void Heavy(benchmark::internal::Benchmark* b, benchmark::TimeUnit unit) {
  // One iteration per run, as each is long. Manual time is required because these benchmarks
  // report through SetIterationTime.
  b->UseManualTime()->Iterations(1)->Unit(unit);
}

}  // namespace

TargetPlan MakeTargetPlan(bool smoke) {
  TargetPlan plan;
  // The write layouts and sizes are not registered in RegisterTargetBenchmarks; PrintTargets uses
  // them to look up the Write benchmarks of the main suite.
  plan.write_layouts = {"01", "12", "15", "38"};
  plan.write_sizes = smoke ? std::vector<long>{200} : std::vector<long>{10000, 100000};
  plan.read_banks = {"12", "38", "03"};
  // Must be a subset of read_banks: Inspect is registered while going through those, so a bank
  // missing there would be printed as not run. Linear/Read likewise depends on "12" being a read
  // bank.
  plan.inspect_banks = {"12", "38"};
  plan.read_bytes = smoke ? (1ull << 20) : (1ull << 30);
  plan.tool_banks = {"12", "38"};
  plan.tool_sizes = smoke ? std::vector<long>{200} : std::vector<long>{100000, 1000000};
  plan.linear_small = smoke ? 200 : 10000;
  plan.linear_large = smoke ? 20000 : 10000000;
  return plan;
}

void RegisterTargetBenchmarks(const TargetPlan& plan) {
  // Each bank's big file is made once for its Read, Inspect and (bank 12)
  // Linear/Read benchmarks, which therefore follow one another.
  for (const std::string& bank : plan.read_banks) {
    const std::string size = SizeName(plan.read_bytes);
    Heavy(benchmark::RegisterBenchmark(("Read/" + bank + "/" + size).c_str(), ReadBenchmark, bank,
                                       plan.read_bytes),
          benchmark::kMillisecond);
    if (std::find(plan.inspect_banks.begin(), plan.inspect_banks.end(), bank) !=
        plan.inspect_banks.end()) {
      Heavy(benchmark::RegisterBenchmark(("Inspect/" + bank + "/" + size).c_str(), InspectBenchmark,
                                         bank, plan.read_bytes),
            benchmark::kMillisecond);
    }
    if (bank == "12") {
      Heavy(benchmark::RegisterBenchmark("Linear/Read/12", LinearReadBenchmark, plan.linear_small,
                                         plan.linear_large),
            benchmark::kMillisecond);
    }
  }
  for (const std::string& bank : plan.tool_banks) {
    for (long n : plan.tool_sizes) {
      auto* b = benchmark::RegisterBenchmark(
          ("ToolWrite/" + bank + "/" + std::to_string(n)).c_str(), ToolWriteBenchmark, bank, n);
      b->UseManualTime()->Unit(benchmark::kMillisecond);
      // Runs of a million payments or more happen once; for smaller ones the benchmark library
      // chooses the number of iterations, over which the tool and the library take turns at going
      // first.
      if (Smoke() || n >= 1000000) b->Iterations(1);
    }
  }
  Heavy(benchmark::RegisterBenchmark("Linear/Write/12", LinearWriteBenchmark, plan.linear_small,
                                     plan.linear_large),
        benchmark::kMillisecond);
  Heavy(benchmark::RegisterBenchmark("Linear/Tool/12", LinearToolBenchmark, plan.linear_small,
                                     plan.linear_large),
        benchmark::kMillisecond);
}

// Leaves the slots empty, so a second call does nothing more. Call it before RemoveBaseFolder,
// because the CSV lies directly in the run's folder.
void RemoveTargetFiles() {
  Forget(BigReadFile());
  Forget(SmallReadFile());
  Forget(TinyReadFile());
  if (!CurrentCsv().path.empty()) ::unlink(CurrentCsv().path.c_str());
  CurrentCsv() = KeptCsv();
}

// The result turns true on a benchmark's error alone: a missed target, a benchmark that was not
// run and a skipped one leave it false. Counters are fetched with at(), which throws when a key is
// absent, so the keys must match those the benchmarks set.
bool PrintTargets(const FindFigures& find, const TargetPlan& plan) {
  bool failed = false;
  // The figures of a benchmark, or null after printing why there are none.
  auto figures = [&](const std::string& name) -> const Figures* {
    const Figures* f = find(name);
    if (f == nullptr) {
      std::printf("  %-22s not run\n", name.c_str());
      return nullptr;
    }
    if (!f->error.empty()) {
      std::printf("  %-22s %s\n", name.c_str(), f->error.c_str());
      // rfind from position 0 tests the start of the text: "skipped: vekbatch is not built" is
      // found at 0 and is no failure, while "vekbatch write failed" is one.
      if (f->error.rfind("skipped:", 0) != 0) failed = true;
      return nullptr;
    }
    return f;
  };
  auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
  auto at_most = [&](const char* what, double value, double target) {
    // The verdict uses the unrounded value: 1.254 against 1.25 prints as 1.25 and still says
    // MISSED. A ratio that is not a number compares false and is missed too.
    std::printf("  %-30s %10.2f  target <= %-7g %s\n", what, value, target,
                verdict(value <= target));
  };
  auto below = [&](const char* what, double value, double target) {
    // Strict, unlike at_most: a peak of exactly 8 MB misses a limit of 8.
    std::printf("  %-30s %10.2f  target <  %-7g %s\n", what, value, target,
                verdict(value < target));
  };
  auto at_least = [&](const char* what, double value, double target) {
    std::printf("  %-30s %10.1f  target >= %-7g %s\n", what, value, target,
                verdict(value >= target));
  };
  std::printf(
      "\n==== Targets (each a ratio or rate within this run; medians when repeated; %s)%s\n",
      CpuSet().c_str(), Smoke() ? " - smoke run, figures not meaningful" : "");

  std::printf(
      "\nWriting: library time / floor time (the same bytes, one write() per record, one fsync per "
      "file)\n");
  for (const std::string& layout : plan.write_layouts) {
    for (long n : plan.write_sizes) {
      const std::string name = "Write/" + layout + "/" + std::to_string(n);
      if (const Figures* f = figures(name))
        at_most(name.c_str(), f->counters.at("floor_ratio"), 1.25);
    }
  }

  std::printf("\nReading a file of %s (MB/s; the floor is read() and memchr in the same run)\n",
              SizeName(plan.read_bytes).c_str());
  for (const std::string& bank : plan.read_banks) {
    const std::string name = "Read/" + bank + "/" + SizeName(plan.read_bytes);
    const Figures* f = figures(name);
    if (f == nullptr) continue;
    std::printf("  %s: %.0f MB, %s payments, floor %.0f MB/s\n", name.c_str(),
                f->counters.at("size_MB"),
                Thousands(static_cast<long>(f->counters.at("payments"))).c_str(),
                f->counters.at("floor_MB_s"));
    // Bank 03 has a higher rate to reach and, in the next line, no limit against the floor.
    at_least("  VekReadFile MB/s", f->counters.at("read_MB_s"), bank == "03" ? 800 : 500);
    if (bank != "03") at_most("  VekReadFile / floor", f->counters.at("floor_ratio"), 10);
    at_least("  with accounts, amounts MB/s", f->counters.at("read_and_walk_MB_s"), 300);
    // The counter is in kB, so a limit of 8 means less than 8192 kB.
    below("  peak resident MB", f->counters.at("peak_kB") / 1024, 8);
  }

  std::printf("\nThe tool\n");
  for (const std::string& bank : plan.tool_banks) {
    for (long n : plan.tool_sizes) {
      const std::string name = "ToolWrite/" + bank + "/" + std::to_string(n);
      const Figures* f = figures(name);
      if (f == nullptr) continue;
      std::printf("  %s: vekbatch write %.0f ms, the library from memory %.0f ms\n", name.c_str(),
                  f->counters.at("tool_ms"), f->counters.at("library_ms"));
      at_most("  write / library", f->counters.at("library_ratio"), 1.5);
      below("  peak resident MB", f->counters.at("peak_kB") / 1024, 8);
    }
  }
  for (const std::string& bank : plan.inspect_banks) {
    const std::string name = "Inspect/" + bank + "/" + SizeName(plan.read_bytes);
    const Figures* f = figures(name);
    if (f == nullptr) continue;
    std::printf("  %s: inspect --json %.2f s, VekReadFile alone %.2f s, peak %.1f MB\n",
                name.c_str(), f->counters.at("inspect_s"), f->counters.at("read_s"),
                f->counters.at("peak_kB") / 1024);
    at_most("  inspect --json / VekReadFile", f->counters.at("read_ratio"), 2);
  }

  std::printf("\nLinearity: time per payment at %s against %s payments\n",
              Thousands(plan.linear_large).c_str(), Thousands(plan.linear_small).c_str());
  for (const char* what : {"Write", "Read", "Tool"}) {
    const std::string name = std::string("Linear/") + what + "/12";
    const Figures* f = figures(name);
    if (f == nullptr) continue;
    std::printf("  %s: %.3f us per further payment at %s, %.3f us at %s (one payment: %.1f ms)\n",
                name.c_str(), f->counters.at("large_us_per_payment"),
                Thousands(static_cast<long>(f->counters.at("large_payments"))).c_str(),
                f->counters.at("small_us_per_payment"),
                Thousands(static_cast<long>(f->counters.at("small_payments"))).c_str(),
                f->counters.at("one_payment_ms"));
    at_most("  large / small", f->counters.at("linear_ratio"), 1.2);
    // Of the three, Linear/Tool alone sets this counter, so it is tested for before at() could
    // throw.
    if (f->counters.count("peak_kB"))
      below("  peak resident MB (large)", f->counters.at("peak_kB") / 1024, 8);
  }
  return failed;
}

}  // namespace vekbench
