// A file system for tests that passes every call to the platform's, except the
// one call it is told to fail: the k-th call of an operation, counted from 1
// since the plan was armed. A failing write can first put part of its bytes
// on disk, as a full disk does.
#pragma once

#include <cstdint>
#include <memory>

#include "output/file_system.h"

namespace vekturo {
namespace testing {

enum class Operation {
  kCreate,
  kOpen,
  kRead,
  kWrite,
  kSeek,
  kTell,
  kTruncate,
  kClose,
  kSize,
  kSync,
  kRemove,
  kSyncFolder,
  kCreateNew,
  kOpenToRead,
  kDescribe,
  kFacts
};
constexpr int kOperationCount = 16;

struct FaultPlan {
  Operation operation = Operation::kWrite;
  int fail_at = 0;                  // 0: never fail
  bool short_write = false;         // a failing write first writes half its bytes
  int calls[kOperationCount] = {};  // calls seen per operation
  bool fired = false;
  // The system error code a failed call records: 5, an input/output error on
  // both systems.
  uint32_t error_code = 5;
  // A second call to fail, such as the clean-up after the first failure.
  Operation also_operation = Operation::kTruncate;
  int also_fail_at = 0;
  bool also_fired = false;

  // Whether this call of `op` is the one to fail; counts it.
  bool ShouldFail(Operation op);
  int Calls(Operation op) const { return calls[static_cast<int>(op)]; }
};

// Installs itself as the library's file system for its lifetime.
class FaultInjection {
 public:
  FaultInjection();
  ~FaultInjection();
  // Fails the `fail_at`-th call of `op` from now on (0 disarms).
  void Arm(Operation op, int fail_at, bool short_write = false);
  // Fails the `fail_at`-th call of `op` as well, counted from the last Arm.
  void ArmAlso(Operation op, int fail_at);
  FaultPlan& Plan() { return *plan_; }
  // Ends the open continuation as a crash would, leaving the batch file and
  // its journal on the disk as they stand: putting the file back fails at its
  // first write and its first cut, and the journal is let go. (While the run
  // holds it, Windows lets no one else open the journal, to copy it.) The
  // fault injection must have been in place when the run began.
  void LeaveAsACrashWould();

 private:
  std::shared_ptr<FaultPlan> plan_ = std::make_shared<FaultPlan>();
};

}  // namespace testing
}  // namespace vekturo
