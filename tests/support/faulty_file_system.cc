/*
 * Puts a counting layer between the library and the platform's file system, so that a test can
 * make one chosen call fail, and a second one if needed. FaultInjection installs a maker of file
 * systems. Each file system it makes, and each stream opened from one, shares a single plan, so
 * calls are counted across all of them and a new Arm reaches streams that are already open. A call
 * that is not due to fail goes on to the real object. One that is leaves an error code in the
 * wrapper's own record, where the library looks for it.
 */
#include "support/faulty_file_system.h"

#include "interface/batch_context.h"
#include "vekturo.h"

namespace vekturo {
namespace testing {

// The count rises before any test, so calls of operations that are not armed are counted too. With
// fail_at 2 the first call sees 1 and passes, the second sees 2 and fails, the third sees 3 and
// passes: a fault strikes once until the plan is armed again.
bool FaultPlan::ShouldFail(Operation op) {
  const int seen = ++calls[static_cast<int>(op)];
  // When both faults name the same call, this one takes it and `fired` stays false.
  if (op == also_operation && also_fail_at != 0 && seen == also_fail_at) {
    also_fired = true;
    return true;
  }
  if (op != operation || fail_at == 0 || seen != fail_at) return false;
  fired = true;
  return true;
}

namespace {

constexpr int16_t kFailed = 13;

// A failed call records the plan's error code in the file system that opened
// the stream, as a real stream records the system's.
class FaultyFileStream : public FileStream {
 public:
  FaultyFileStream(std::unique_ptr<FileStream> real, std::shared_ptr<FaultPlan> plan,
                   std::weak_ptr<LastError> owner)
      : real_(std::move(real)), plan_(std::move(plan)), owner_(std::move(owner)) {}

  int16_t Read(uint32_t count, char* buffer, uint32_t& bytes_read) override {
    // Cleared first, so that a read failed by the plan reports no bytes.
    bytes_read = 0;
    return Fails(Operation::kRead) ? kFailed : real_->Read(count, buffer, bytes_read);
  }
  int16_t Write(uint32_t count, const char* buffer) override {
    if (!Fails(Operation::kWrite)) return real_->Write(count, buffer);
    // A count of 5 puts 2 bytes on disk, a count of 1 none. The real status is dropped because the
    // call reports failure either way.
    if (plan_->short_write && count > 1) real_->Write(count / 2, buffer);
    return kFailed;
  }
  int16_t Seek(int origin, int32_t distance) override {
    return Fails(Operation::kSeek) ? kFailed : real_->Seek(origin, distance);
  }
  int16_t Tell(uint32_t& position) override {
    return Fails(Operation::kTell) ? kFailed : real_->Tell(position);
  }
  int16_t Truncate(uint32_t size) override {
    return Fails(Operation::kTruncate) ? kFailed : real_->Truncate(size);
  }
  int16_t Sync() override { return Fails(Operation::kSync) ? kFailed : real_->Sync(); }
  int16_t Close() override { return Fails(Operation::kClose) ? kFailed : real_->Close(); }
  // There is no status to return here, so a failure shows as the unknown size.
  uint32_t Size() override { return Fails(Operation::kSize) ? kUnknownSize : real_->Size(); }
  int16_t Facts(FileFacts& facts) override {
    return Fails(Operation::kFacts) ? kFailed : real_->Facts(facts);
  }

 private:
  bool Fails(Operation op) {
    if (!plan_->ShouldFail(op)) return false;
    // The stream may outlive its file system. The call then still fails, but there is no record
    // left to write to.
    if (std::shared_ptr<LastError> error = owner_.lock()) error->Record(plan_->error_code);
    return true;
  }

  std::unique_ptr<FileStream> real_;
  std::shared_ptr<FaultPlan> plan_;
  std::weak_ptr<LastError> owner_;
};

// Asks the plan before touching the disk, so a planned failure of Create makes no file and one of
// Remove deletes none. When the real call fails by itself, its error code is copied into this
// object's record.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(std::shared_ptr<FaultPlan> plan) : plan_(std::move(plan)) {}

  std::unique_ptr<FileStream> Create(const std::string& path) override {
    if (plan_->ShouldFail(Operation::kCreate)) return Fail(plan_->error_code);
    return Wrap(real_->Create(path));
  }
  std::unique_ptr<FileStream> Open(const std::string& path) override {
    if (plan_->ShouldFail(Operation::kOpen)) return Fail(plan_->error_code);
    return Wrap(real_->Open(path));
  }
  std::unique_ptr<FileStream> CreateNew(const std::string& path) override {
    if (plan_->ShouldFail(Operation::kCreateNew)) return Fail(plan_->error_code);
    return Wrap(real_->CreateNew(path));
  }
  std::unique_ptr<FileStream> OpenToRead(const std::string& path, bool follow_link) override {
    if (plan_->ShouldFail(Operation::kOpenToRead)) return Fail(plan_->error_code);
    return Wrap(real_->OpenToRead(path, follow_link));
  }
  bool Describe(const std::string& path, FileFacts& facts) override {
    if (plan_->ShouldFail(Operation::kDescribe)) {
      Fail(plan_->error_code);
      return false;
    }
    if (real_->Describe(path, facts)) return true;
    // The cast keeps the low 16 bits, so a code held as a negative number does not spread into the
    // upper half of Fail's 32-bit argument: -1 arrives as 65535.
    Fail(static_cast<uint16_t>(real_->LastErrorCode()));
    return false;
  }
  // Has no Operation of its own, so the plan neither counts it nor fails it.
  uint32_t RunningUser() override { return real_->RunningUser(); }
  bool Remove(const std::string& path) override {
    if (plan_->ShouldFail(Operation::kRemove)) {
      Fail(plan_->error_code);
      return false;
    }
    if (real_->Remove(path)) return true;
    Fail(static_cast<uint16_t>(real_->LastErrorCode()));
    return false;
  }
  bool SyncFolder(const std::string& path) override {
    if (plan_->ShouldFail(Operation::kSyncFolder)) {
      Fail(plan_->error_code);
      return false;
    }
    if (real_->SyncFolder(path)) return true;
    Fail(static_cast<uint16_t>(real_->LastErrorCode()));
    return false;
  }

 private:
  // The caller reads the last error of this file system, not of the real one.
  std::unique_ptr<FileStream> Fail(uint32_t code) {
    // The null stream lets the opening methods return this call directly; the bool methods drop it
    // and return false.
    ErrorRecord()->Record(code);
    return nullptr;
  }
  std::unique_ptr<FileStream> Wrap(std::unique_ptr<FileStream> stream) {
    if (!stream) return Fail(static_cast<uint16_t>(real_->LastErrorCode()));
    return std::make_unique<FaultyFileStream>(std::move(stream), plan_, ErrorRecord());
  }

  std::shared_ptr<FaultPlan> plan_;
  std::unique_ptr<FileSystem> real_ = MakePlatformFileSystem();
};

}  // namespace

FaultInjection::FaultInjection() {
  // The lambda holds the plan itself, not this object, so a file system still in use after the
  // destructor keeps a valid plan.
  std::shared_ptr<FaultPlan> plan = plan_;
  SetFileSystemForTesting([plan] { return std::make_unique<FaultyFileSystem>(plan); });
}

FaultInjection::~FaultInjection() { SetFileSystemForTesting(nullptr); }

void FaultInjection::Arm(Operation op, int fail_at, bool short_write) {
  FaultPlan& plan = *plan_;
  // Overwrites the shared plan in place, because file systems and streams hold pointers to it.
  // This also clears the counts, both fired flags and the second fault, and sets error_code back
  // to 5, so ArmAlso or another error code must come after Arm.
  plan = FaultPlan();
  plan.operation = op;
  plan.fail_at = fail_at;
  plan.short_write = short_write;
}

void FaultInjection::LeaveAsACrashWould() {
  // Arm goes first because it would wipe what ArmAlso sets. The last Arm lifts both faults and
  // clears the counts and flags, so Plan() no longer tells whether they struck.
  Arm(Operation::kWrite, 1);
  ArmAlso(Operation::kTruncate, 1);
  VekResetAllProperties();
  Arm(Operation::kWrite, 0);
}

// Leaves the counts alone: if two calls of `op` were seen since Arm, the next one is number 3, and
// a `fail_at` of 1 matches nothing.
void FaultInjection::ArmAlso(Operation op, int fail_at) {
  plan_->also_operation = op;
  plan_->also_fail_at = fail_at;
  plan_->also_fired = false;
}

}  // namespace testing
}  // namespace vekturo
