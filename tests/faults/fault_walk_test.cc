// Every layout through a whole batch, and through the continuation of a file,
// once for each call the library makes to the file system, that call failing.
// Wherever the disk fails, the call reports it, the file keeps only whole
// records and every record it had, and the same call made again once the disk
// works finishes the batch exactly as if nothing had happened.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "faults/layout_cases.h"
#include "output/file_system.h"
#include "support/batch_writer.h"
#include "support/faulty_file_system.h"
#include "support/test_support.h"
#include "support/web_assembly_limits.h"

namespace vekturo {
namespace {

using testing::FaultInjection;
using testing::LayoutCase;
using testing::Operation;
using testing::Resume;
using testing::SameBytes;

// What an injected failure records: the plan's default code.
constexpr int16_t kInjectedCode = 5;

// The continued file holds the first two payments.
constexpr std::size_t kSplit = 2;

enum class RunKind {
  kNewFile,    // the whole batch in a new file
  kContinued,  // the last payments added to the file of the first ones
  kEmptyFile,  // the whole batch continuing an existing empty file
};

const char* OperationName(Operation op) {
  switch (op) {
    case Operation::kCreate:
      return "Create";
    case Operation::kOpen:
      return "Open";
    case Operation::kRead:
      return "Read";
    case Operation::kWrite:
      return "Write";
    case Operation::kSeek:
      return "Seek";
    case Operation::kTell:
      return "Tell";
    case Operation::kTruncate:
      return "Truncate";
    case Operation::kClose:
      return "Close";
    case Operation::kSize:
      return "Size";
    case Operation::kSync:
      return "Sync";
    case Operation::kRemove:
      return "Remove";
    case Operation::kSyncFolder:
      return "SyncFolder";
    case Operation::kCreateNew:
      return "CreateNew";
    case Operation::kOpenToRead:
      return "OpenToRead";
    case Operation::kDescribe:
      return "Describe";
    case Operation::kFacts:
      return "Facts";
  }
  return "?";
}

struct FaultPoint {
  Operation operation;
  int call;  // counted from 1 since the run began
  bool short_write;
  // The cut-back that takes the short write's bytes away fails as well: the
  // file can then hold a part of the record, which the same call made again
  // must write over.
  bool cut_back_fails = false;
  // The close of the batch file itself, the run's last close.
  bool final_close = false;
  // No call fails: at the `call`-th open of the batch file, between the open
  // and the hold, another file with the same bytes is renamed into place.
  bool swap_path = false;

  std::string Text() const {
    std::ostringstream out;
    if (swap_path) {
      out << "another file renamed into place at open #" << call;
      return out.str();
    }
    out << OperationName(operation) << " #" << call << (short_write ? " (short)" : "")
        << (cut_back_fails ? " and its cut-back" : "");
    return out.str();
  }
};

enum class Call { kHeader, kDetail, kTrailer };

struct Step {
  Call call;
  std::size_t payment;

  std::string Text() const {
    switch (call) {
      case Call::kHeader:
        return "VekAddHeader";
      case Call::kDetail:
        return "VekAddDetail of payment " + std::to_string(payment);
      case Call::kTrailer:
        return "VekAddTrailer";
    }
    return "?";
  }
};

class FaultWalkTest : public testing::BatchTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  FaultWalkTest() : layout_(GetParam()), batch_(layout_.Batch()) {}

  // A fresh context with the batch's properties; property 4 "F" continues the
  // file.
  void Configure(bool continue_file) {
    testing::StartRun(batch_, folder_.Path(), continue_file);
    path_ = OutputPath();
  }

  // The file the run starts from, and the batch's properties.
  void Prepare(RunKind run) {
    Configure(false);
    std::remove(path_.c_str());
    if (run == RunKind::kContinued) testing::WriteBatch(batch_, folder_.Path(), 0, kSplit, false);
    if (run == RunKind::kEmptyFile) testing::WriteFile(path_, "");
    Configure(run != RunKind::kNewFile);
  }

  std::vector<Step> Steps(RunKind run) const {
    std::vector<Step> steps = {{Call::kHeader, 0}};
    for (std::size_t i = run == RunKind::kContinued ? kSplit : 0; i < batch_.payments.size(); ++i) {
      steps.push_back({Call::kDetail, i});
    }
    steps.push_back({Call::kTrailer, 0});
    return steps;
  }

  // Makes the step's call; `again` repeats it as it was, properties unchanged.
  int16_t Make(const Step& step, bool again) {
    switch (step.call) {
      case Call::kHeader:
        return VekAddHeader();
      case Call::kDetail:
        if (!again) {
          VekResetDetailProperties();
          testing::SetAll(batch_.payments[step.payment]);
        }
        return VekAddDetail();
      case Call::kTrailer:
        return VekAddTrailer();
    }
    return -1;
  }

  std::string FileBytes() const {
    return testing::FileExists(path_) ? testing::ReadFile(path_) : std::string();
  }

  // The file a run must end with. A layout that appends has no golden file of
  // the continued batch: its continuation without faults is the reference, and
  // must hold the first run's file whole at its start.
  std::string ExpectedFile(RunKind run, FaultInjection& faults) {
    const std::string golden = testing::ReadGolden(layout_.golden);
    if (run != RunKind::kContinued || layout_.resume == Resume::kFromTrailer) return golden;
    Prepare(run);
    const std::string first_run = FileBytes();
    faults.Arm(Operation::kWrite, 0);
    for (const Step& step : Steps(run)) EXPECT_EQ(VEK_OK, Make(step, false)) << step.Text();
    const std::string continued = FileBytes();
    EXPECT_EQ(first_run, continued.substr(0, first_run.size())) << "continuing lost bytes";
    EXPECT_TRUE(testing::WholeRecords(layout_, continued));
    return continued;
  }

  // Runs the steps once without a fault, counting the calls of each operation,
  // and lists a fault point for every one of them.
  std::vector<FaultPoint> FaultPoints(RunKind run, FaultInjection& faults,
                                      const std::string& expected) {
    Prepare(run);
    faults.Arm(Operation::kWrite, 0);
    int opens = 0;
    SetBetweenOpenAndHoldForTesting([&opens](const std::string&) { ++opens; });
    for (const Step& step : Steps(run)) EXPECT_EQ(VEK_OK, Make(step, false)) << step.Text();
    SetBetweenOpenAndHoldForTesting(nullptr);
    EXPECT_TRUE(SameBytes(expected, FileBytes())) << "the run without a fault";
    std::vector<FaultPoint> points;
    // Where the file system tells an open file from the one now at its path
    // (not in the WebAssembly build's).
    for (int call = 1; call <= opens && !::testing::kInWebAssembly; ++call) {
      FaultPoint swap{Operation::kOpen, call, false};
      swap.swap_path = true;
      points.push_back(swap);
    }
    for (int op = 0; op < testing::kOperationCount; ++op) {
      const Operation operation = static_cast<Operation>(op);
      for (int call = 1; call <= faults.Plan().Calls(operation); ++call) {
        const bool final_close =
            operation == Operation::kClose && call == faults.Plan().Calls(operation);
        points.push_back({operation, call, false, false, final_close});
        if (operation == Operation::kWrite) {
          points.push_back({operation, call, true});
          // Not where an empty file is continued: a part of its header would
          // no longer be an empty file, and continuing it is refused.
          if (run != RunKind::kEmptyFile) points.push_back({operation, call, true, true});
        }
      }
    }
    return points;
  }

  // One run with one fault: the call that meets it reports it and leaves the
  // file as it was; made again, it goes on as if nothing had happened.
  void RunWithFault(RunKind run, const FaultPoint& point, FaultInjection& faults,
                    const std::string& expected) {
    if (point.swap_path) return RunWithSwappedPath(run, point, faults, expected);
    Prepare(run);
    faults.Arm(point.operation, point.call, point.short_write);
    if (point.cut_back_fails) faults.ArmAlso(Operation::kTruncate, 1);
    bool reached = false;
    for (const Step& step : Steps(run)) {
      SCOPED_TRACE(step.Text());
      const std::string before = FileBytes();
      int16_t status = Make(step, false);
      if (!reached && faults.Plan().fired) {
        reached = true;
        // Creating or opening a file, the journal's own among them, and telling
        // whether a journal is there: a file that cannot be had.
        const bool opening =
            point.operation == Operation::kCreate || point.operation == Operation::kOpen ||
            point.operation == Operation::kCreateNew || point.operation == Operation::kDescribe;
        EXPECT_EQ(opening ? VEK_CANNOT_CREATE_FILE : VEK_WRITE_FAILED, status);
        // A file failure gives the system's reason (a size no one can tell
        // has none) and blames no property.
        const std::string problem = VekGetProperty(VEK_PROP_PROBLEM);
        if (point.operation != Operation::kSize) {
          EXPECT_NE(std::string::npos, problem.find(": " + SystemErrorText(kInjectedCode)))
              << problem;
        }
        EXPECT_STREQ("", VekGetProperty(VEK_PROP_PROBLEM_PROPERTY));
        const std::string after = FileBytes();
        if (point.cut_back_fails && faults.Plan().also_fired) {
          EXPECT_EQ(before, after.substr(0, before.size())) << "bytes lost";
        } else if (point.final_close) {
          // The trailer is on disk; the close failed and is reported, and the
          // file is no longer open.
          EXPECT_TRUE(SameBytes(expected, after));
          EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddTrailer());
          EXPECT_FALSE(testing::FileExists(JournalFile())) << "the journal was left behind";
          return;
        } else if (step.call == Call::kTrailer && SameBytes(expected, after)) {
          // The trailer is on disk and what failed came after it: syncing the
          // file or its folder, or ending the journal. The file is still open,
          // and the same call made again finishes the batch.
          EXPECT_NE(Operation::kWrite, point.operation) << "a failed write left its bytes";
        } else {
          // Also where a short write was met without a cut-back (a write to
          // the journal, which is put right otherwise): a part of a record
          // left in the batch file would show here.
          EXPECT_TRUE(testing::WholeRecords(layout_, after));
          EXPECT_TRUE(SameBytes(before, after)) << "the failed call left the file as it was";
        }
        faults.Arm(point.operation, 0);
        status = Make(step, true);
      }
      EXPECT_EQ(VEK_OK, status);
      if (status != VEK_OK) return;
    }
    EXPECT_TRUE(reached) << "the fault point was never reached";
    EXPECT_TRUE(SameBytes(expected, FileBytes())) << "the finished batch";
    EXPECT_FALSE(testing::FileExists(JournalFile())) << "the journal was left behind";
  }

  // The run goes on in the file at the path, never in the one renamed away.
  // (Windows refuses the rename while the file is held open: then the file
  // opened first stays at the path.)
  void RunWithSwappedPath(RunKind run, const FaultPoint& point, FaultInjection& faults,
                          const std::string& expected) {
    Prepare(run);
    faults.Arm(Operation::kWrite, 0);
    int opens = 0;
    SetBetweenOpenAndHoldForTesting([&](const std::string&) {
      if (++opens != point.call) return;
      const std::string copy = path_ + ".swap";
      testing::WriteFile(copy, FileBytes());
      std::error_code error;
      std::filesystem::rename(copy, path_, error);
    });
    for (const Step& step : Steps(run)) EXPECT_EQ(VEK_OK, Make(step, false)) << step.Text();
    SetBetweenOpenAndHoldForTesting(nullptr);
    std::remove((path_ + ".swap").c_str());
    EXPECT_GE(opens, point.call) << "the point was never reached";
    EXPECT_TRUE(SameBytes(expected, FileBytes())) << "the finished batch, at the path";
    EXPECT_FALSE(testing::FileExists(JournalFile())) << "the journal was left behind";
  }

  // One run with one fault, after which the caller gives up: whatever failed,
  // the file is the earlier finished batch or the new one, never a mix, and
  // no journal is left.
  void AbandonAtFault(const FaultPoint& point, FaultInjection& faults, const std::string& earlier,
                      const std::string& expected) {
    Prepare(RunKind::kContinued);
    faults.Arm(point.operation, point.call, point.short_write);
    if (point.cut_back_fails) faults.ArmAlso(Operation::kTruncate, 1);
    for (const Step& step : Steps(RunKind::kContinued)) {
      Make(step, false);
      if (faults.Plan().fired) break;
    }
    EXPECT_TRUE(faults.Plan().fired) << "the fault point was never reached";
    faults.Arm(point.operation, 0);
    VekResetAllProperties();
    const std::string after = FileBytes();
    EXPECT_TRUE(SameBytes(earlier, after) || SameBytes(expected, after))
        << "neither the earlier batch nor the new one";
    EXPECT_FALSE(testing::FileExists(JournalFile())) << "the journal was left behind";
  }

  std::string JournalFile() const { return path_ + ".vekjournal"; }

  // Every fault point of the run; the number walked.
  int Walk(RunKind run) {
    FaultInjection faults;
    const std::string expected = ExpectedFile(run, faults);
    int points = 0;
    for (const FaultPoint& point : FaultPoints(run, faults, expected)) {
      SCOPED_TRACE(point.Text());
      ++points;
      RunWithFault(run, point, faults, expected);
      if (HasFatalFailure()) break;
    }
    return points;
  }

  // Every fault point of the continued run, each time abandoned; the number
  // walked.
  int WalkAbandoned() {
    FaultInjection faults;
    const std::string expected = ExpectedFile(RunKind::kContinued, faults);
    Prepare(RunKind::kContinued);
    const std::string earlier = FileBytes();
    int points = 0;
    for (const FaultPoint& point : FaultPoints(RunKind::kContinued, faults, expected)) {
      if (point.swap_path) continue;  // nothing fails there to give up at
      SCOPED_TRACE(point.Text());
      ++points;
      AbandonAtFault(point, faults, earlier, expected);
      if (HasFatalFailure()) break;
    }
    return points;
  }

  void Report(const char* run, int points) {
    std::printf("[ fault walk ] %-7s %-12s %3d fault points\n", layout_.name, run, points);
    RecordProperty("fault_points", points);
  }

  const LayoutCase layout_;
  const testing::BatchSpec batch_;
  std::string path_;
};

TEST_P(FaultWalkTest, WholeBatch) {
  const int points = Walk(RunKind::kNewFile);
  EXPECT_GT(points, 0);
  Report("whole batch", points);
}

TEST_P(FaultWalkTest, ContinuedFile) {
  const int points = Walk(RunKind::kContinued);
  EXPECT_GT(points, 0);
  Report("continued", points);
}

TEST_P(FaultWalkTest, ContinuedFileAbandonedAtTheFault) {
  const int points = WalkAbandoned();
  EXPECT_GT(points, 0);
  Report("abandoned", points);
}

// The calls the library makes while `action` runs, counted by operation; the
// fault points of them.
std::vector<FaultPoint> CallsOf(FaultInjection& faults, const std::function<void()>& action) {
  faults.Arm(Operation::kWrite, 0);
  action();
  std::vector<FaultPoint> points;
  for (int op = 0; op < testing::kOperationCount; ++op) {
    const Operation operation = static_cast<Operation>(op);
    for (int call = 1; call <= faults.Plan().Calls(operation); ++call) {
      points.push_back({operation, call, false});
    }
  }
  return points;
}

TEST_P(FaultWalkTest, FailedPutBackIsFinishedByTheNextVekAddHeader) {
  // A continuation abandoned before its trailer is put back from its journal,
  // in the same process or, after a crash, by the next VekAddHeader. A fault
  // in either leaves the journal, so that the next VekAddHeader puts the file
  // back whole: never a mix without the journal that mends it.
  FaultInjection faults;
  Prepare(RunKind::kContinued);
  const std::string earlier = FileBytes();
  std::vector<Step> steps = Steps(RunKind::kContinued);
  steps.pop_back();  // no trailer
  auto continue_without_trailer = [&] {
    Prepare(RunKind::kContinued);
    faults.Arm(Operation::kWrite, 0);
    for (const Step& step : steps) ASSERT_EQ(VEK_OK, Make(step, false)) << step.Text();
  };
  auto expect_mended = [&] {
    EXPECT_TRUE(SameBytes(earlier, FileBytes()) || testing::FileExists(JournalFile()))
        << "a mixed file without its journal";
    Configure(true);
    EXPECT_EQ(VEK_OK, VekAddHeader());
    EXPECT_TRUE(SameBytes(earlier, FileBytes())) << "the earlier batch once put back";
    VekResetAllProperties();
    EXPECT_FALSE(testing::FileExists(JournalFile()));
  };
  int points = 0;

  continue_without_trailer();
  for (const FaultPoint& point : CallsOf(faults, [] { VekResetAllProperties(); })) {
    SCOPED_TRACE("putting back in the same process, " + point.Text());
    ++points;
    continue_without_trailer();
    faults.Arm(point.operation, point.call);
    VekResetAllProperties();
    EXPECT_TRUE(faults.Plan().fired);
    faults.Arm(Operation::kWrite, 0);
    expect_mended();
    if (HasFatalFailure()) return;
  }

  // The disk as a crash leaves it: the batch file and its journal as the run
  // left them before its trailer.
  continue_without_trailer();
  faults.LeaveAsACrashWould();
  const std::string crashed_file = FileBytes();
  const std::string crashed_journal = testing::ReadFile(JournalFile());
  ASSERT_NE("", crashed_journal);
  auto crash = [&] {
    testing::WriteFile(path_, crashed_file);
    testing::WriteFile(JournalFile(), crashed_journal);
    Configure(true);
  };
  crash();
  for (const FaultPoint& point : CallsOf(faults, [] { VekAddHeader(); })) {
    SCOPED_TRACE("putting back after a crash, " + point.Text());
    ++points;
    VekResetAllProperties();
    crash();
    faults.Arm(point.operation, point.call);
    const int16_t status = VekAddHeader();
    EXPECT_TRUE(faults.Plan().fired);
    faults.Arm(Operation::kWrite, 0);
    EXPECT_NE(VEK_OK, status) << "the fault is reported";
    VekResetAllProperties();
    expect_mended();
    if (HasFatalFailure()) return;
  }
  VekResetAllProperties();
  Report("put back", points);
}

TEST_P(FaultWalkTest, ContinuedEmptyFile) {
  const int points = Walk(RunKind::kEmptyFile);
  EXPECT_GT(points, 0);
  Report("empty file", points);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, FaultWalkTest, ::testing::ValuesIn(testing::AllLayouts()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

using ContinueTest = testing::BatchTest;

TEST_F(ContinueTest, FileThatExistsButDoesNotOpenIsNotCreatedAfresh) {
  // Only a missing file may be created in place of the one to continue; any
  // other failure to open it would truncate the records it holds.
  const testing::LayoutCase& layout = testing::AllLayouts().front();
  const std::string golden = testing::ReadGolden(layout.golden);
  FaultInjection faults;
  Set(VEK_PROP_CREATE_NEW_FILE, "F");
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, layout.originator);
  Set(VEK_PROP_FILE_NAME, layout.file_name);
  testing::WriteFile(OutputPath(), golden);
  faults.Arm(Operation::kOpen, 1);
  EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekAddHeader());
  EXPECT_EQ(golden, testing::ReadFile(OutputPath()));
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddTrailer());
}

}  // namespace
}  // namespace vekturo
