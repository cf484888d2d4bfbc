// Continuations across processes, on POSIX where a test can fork: a run
// killed at a payment, a run whose process ends before its trailer, and two
// processes continuing one file at the same time.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "faults/layout_cases.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"
#include "support/web_assembly_limits.h"

namespace vekturo {
namespace {

using testing::LayoutCase;
using testing::ReadFile;
using testing::SameBytes;

constexpr std::size_t kSplit = 2;
// Exit codes of a child that did not get as far as it was meant to.
constexpr int kChildFailed = 99;

std::string JournalOf(const std::string& path) { return path + ".vekjournal"; }

// Runs `body` in a child process; its wait status.
int InChild(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(kChildFailed);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// The new run's payments: the batch's own, round and round, `count` of them.
const testing::PropertyList& NewPayment(const testing::BatchSpec& batch, std::size_t i) {
  return batch.payments[(kSplit + i) % batch.payments.size()];
}

// A continuation of `count` new payments with no test assertions, as a child
// process can make it; the first status that is not 0, or 0. `after_payment`
// is called after each payment that was written, with its number from 1.
int16_t Continue(const testing::BatchSpec& batch, const std::string& folder, std::size_t count,
                 const std::function<void(std::size_t)>& after_payment = nullptr,
                 const std::function<std::string(std::size_t)>& amount = nullptr) {
  VekResetAllProperties();
  const testing::PropertyList start = {{VEK_PROP_OUTPUT_FOLDER, folder},
                                       {VEK_PROP_BANK_OWN_LAYOUT, batch.own_layout},
                                       {VEK_PROP_CREATE_NEW_FILE, "F"},
                                       {VEK_PROP_ORIGINATOR_ACCOUNT, batch.originator_account}};
  for (const auto& property : start) VekSetProperty(property.first, property.second.c_str());
  for (const auto& property : batch.header) VekSetProperty(property.first, property.second.c_str());
  VekSetProperty(VEK_PROP_FILE_NAME, batch.file_name.c_str());
  int16_t status = VekAddHeader();
  if (status != VEK_OK) return status;
  if (after_payment) after_payment(0);
  for (std::size_t i = 0; i < count; ++i) {
    VekResetDetailProperties();
    for (const auto& property : NewPayment(batch, i)) {
      VekSetProperty(property.first, property.second.c_str());
    }
    if (amount) VekSetProperty(VEK_PROP_AMOUNT, amount(i).c_str());
    status = VekAddDetail();
    if (status != VEK_OK) return status;
    if (after_payment) after_payment(i + 1);
  }
  return VekAddTrailer();
}

class ProcessTest : public testing::BatchTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  ProcessTest() : layout_(GetParam()), batch_(layout_.Batch()) {}

  std::string WriteEarlierBatch(const std::string& folder) {
    testing::WriteBatch(batch_, folder, 0, kSplit, false);
    return ReadFile(testing::NamedFile(folder));
  }

  const LayoutCase layout_;
  const testing::BatchSpec batch_;
};

// A new run of this many payments; killed after some of them.
constexpr std::size_t kNewPayments = 12;

TEST_P(ProcessTest, RunKilledAtAPaymentIsPutBackByTheNextContinuation) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoProcesses);
  testing::ScratchFolder clean;
  WriteEarlierBatch(clean.Path());
  ASSERT_EQ(VEK_OK, Continue(batch_, clean.Path(), kNewPayments));
  const std::string reference = ReadFile(testing::NamedFile(clean.Path()));

  // After the header, after the last payment, and at three payments drawn
  // from a fixed seed between them.
  std::vector<std::size_t> kill_points = {0, kNewPayments};
  std::mt19937 draw(20901);
  for (int i = 0; i < 3; ++i) kill_points.push_back(1 + draw() % (kNewPayments - 1));
  for (const std::size_t kill_at : kill_points) {
    SCOPED_TRACE("killed after payment " + std::to_string(kill_at));
    const std::string earlier = WriteEarlierBatch(folder_.Path());
    const std::string path = testing::NamedFile(folder_.Path());
    VekResetAllProperties();
    const int status = InChild([&] {
      Continue(batch_, folder_.Path(), kNewPayments, [&](std::size_t written) {
        if (written == kill_at) ::raise(SIGKILL);
      });
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;
    EXPECT_TRUE(testing::FileExists(JournalOf(path))) << "the killed run left its journal";

    ASSERT_EQ(VEK_OK, Continue(batch_, folder_.Path(), kNewPayments, [&](std::size_t written) {
                if (written == 0) {
                  EXPECT_TRUE(SameBytes(earlier, ReadFile(path))) << "the earlier batch first";
                }
              }));
    EXPECT_TRUE(SameBytes(reference, ReadFile(path))) << "the earlier batch and the new payments";
    EXPECT_FALSE(testing::FileExists(JournalOf(path)));
    if (HasFatalFailure()) return;
  }
}

TEST_P(ProcessTest, ProcessEndingBeforeTheTrailerPutsTheFileBack) {
  // The library unloads as the process ends: an unfinished continuation is
  // taken back then, in the same process.
  const std::string earlier = WriteEarlierBatch(folder_.Path());
  const std::string path = testing::NamedFile(folder_.Path());
  VekResetAllProperties();
  const int status = InChild([&] {
    Continue(batch_, folder_.Path(), kNewPayments, [](std::size_t written) {
      if (written == 3) std::exit(0);
    });
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_TRUE(SameBytes(earlier, ReadFile(path)));
  EXPECT_FALSE(testing::FileExists(JournalOf(path)));
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, ProcessTest, ::testing::ValuesIn(testing::AllLayouts()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

using TwoProcessesTest = testing::BatchTest;

// Each child's payments carry amounts of its own: 1.xx for the first, 2.xx for
// the second.
std::string ChildAmount(int child, std::size_t i) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02zu", child + 1, i + 1);
  return text;
}

TEST_F(TwoProcessesTest, ContinuingOneFileAtOnceLosesNoPayment) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoProcesses);
  // Two processes continue the same finished bank 01 file at the same moment.
  // The second to come is refused with 12 while the first holds the file, or
  // continues it after the first; the file always holds every payment that got
  // 0 and one trailer that agrees with them: it is one of the files the runs
  // make one after the other.
  constexpr int kTrials = 50;
  constexpr std::size_t kPayments = 40;
  const LayoutCase& layout = testing::AllLayouts().front();
  ASSERT_EQ(std::string("bank01"), layout.name);
  const testing::BatchSpec batch = layout.Batch();
  auto run = [&](int child, const std::string& folder) {
    return Continue(batch, folder, kPayments, nullptr,
                    [child](std::size_t i) { return ChildAmount(child, i); });
  };

  // The files of the runs in each order, made one after the other.
  std::string after[2];     // only this child's run got through
  std::string in_order[2];  // this child's run first, the other's after it
  for (int first = 0; first < 2; ++first) {
    testing::ScratchFolder sequential;
    testing::WriteBatch(batch, sequential.Path(), 0, kSplit, false);
    const std::string path = testing::NamedFile(sequential.Path());
    ASSERT_EQ(VEK_OK, run(first, sequential.Path()));
    after[first] = ReadFile(path);
    ASSERT_EQ(VEK_OK, run(1 - first, sequential.Path()));
    in_order[first] = ReadFile(path);
  }

  int refused = 0, both = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    testing::WriteBatch(batch, folder_.Path(), 0, kSplit, false);
    const std::string path = testing::NamedFile(folder_.Path());
    VekResetAllProperties();
    int go[2];
    ASSERT_EQ(0, ::pipe(go));
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
      children[child] = ::fork();
      if (children[child] == 0) {
        ::close(go[1]);
        char start = 0;
        if (::read(go[0], &start, 1) != 1) ::_exit(kChildFailed);
        // In some trials the second starts a little later, and may come
        // after the first has finished.
        if (child == 1) ::usleep(static_cast<useconds_t>(trial % 5) * 2000);
        ::_exit(run(child, folder_.Path()));
      }
    }
    ::close(go[0]);
    ASSERT_EQ(2, ::write(go[1], "go", 2));
    ::close(go[1]);
    int statuses[2];
    for (int child = 0; child < 2; ++child) {
      int status = 0;
      ::waitpid(children[child], &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << "child " << child << " wait status " << status;
      statuses[child] = WEXITSTATUS(status);
      EXPECT_TRUE(statuses[child] == VEK_OK || statuses[child] == VEK_CANNOT_CREATE_FILE)
          << "child " << child << " ended with status " << statuses[child];
    }
    const std::string file = ReadFile(path);
    if (statuses[0] == VEK_OK && statuses[1] == VEK_OK) {
      ++both;
      EXPECT_TRUE(file == in_order[0] || file == in_order[1]) << "payments lost or mixed";
    } else {
      ++refused;
      ASSERT_NE(statuses[0], statuses[1]) << "neither run got through";
      EXPECT_TRUE(SameBytes(after[statuses[0] == VEK_OK ? 0 : 1], file));
    }
    EXPECT_FALSE(testing::FileExists(JournalOf(path)));
    if (HasFatalFailure()) return;
  }
  std::printf(
      "[ two writers ] %d trials: %d with the second refused (12), %d one after the other\n",
      kTrials, refused, both);
}

}  // namespace
}  // namespace vekturo

#endif  // _WIN32
