// Continuing a finished file: all or nothing, one writer at a time, and only
// for the originating account the file was begun for. Every layout continues
// the file of the first two payments of its small batch with the other two.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "faults/layout_cases.h"
#include "output/file_system.h"
#include "support/batch_writer.h"
#include "support/faulty_file_system.h"
#include "support/layout_checks.h"
#include "support/test_support.h"
#include "support/web_assembly_limits.h"

namespace vekturo {
namespace {

using testing::FaultInjection;
using testing::LayoutCase;
using testing::Operation;
using testing::ReadFile;
using testing::SameBytes;

constexpr std::size_t kSplit = 2;

std::string JournalOf(const std::string& path) { return path + ".vekjournal"; }

// The case of one layout, found by its name so that a layout added to the
// table of cases leaves these tests on theirs.
const LayoutCase& CaseNamed(const std::string& name) {
  for (const LayoutCase& layout : testing::AllLayouts()) {
    if (name == layout.name) return layout;
  }
  ADD_FAILURE() << "no case " << name;
  return testing::AllLayouts().front();
}

class ContinuationTest : public testing::BatchTest,
                         public ::testing::WithParamInterface<LayoutCase> {
 protected:
  ContinuationTest() : layout_(GetParam()), batch_(layout_.Batch()) {}

  // The finished file of the first payments; its bytes.
  std::string WriteEarlierBatch() {
    testing::WriteBatch(batch_, folder_.Path(), 0, kSplit, false);
    path_ = testing::NamedFile(folder_.Path());
    return ReadFile(path_);
  }

  // The file a continuation that meets nothing on its way leaves, written in a
  // folder of its own.
  std::string Reference() {
    testing::ScratchFolder other;
    testing::WriteBatchInTwoRuns(batch_, other.Path(), kSplit);
    return ReadFile(testing::NamedFile(other.Path()));
  }

  // Continues the file and writes `count` of the remaining payments.
  void ContinueWith(std::size_t count) {
    testing::StartRun(batch_, folder_.Path(), true);
    ASSERT_EQ(VEK_OK, VekAddHeader());
    for (std::size_t i = kSplit; i < kSplit + count; ++i) {
      VekResetDetailProperties();
      testing::SetAll(batch_.payments[i]);
      ASSERT_EQ(VEK_OK, VekAddDetail()) << "payment " << i;
    }
  }

  // The rest of the batch in a continuation of its own, as a caller running
  // again does; the file must then be the reference.
  void ExpectContinuedWhole(const std::string& reference) {
    testing::WriteBatch(batch_, folder_.Path(), kSplit, batch_.payments.size(), true);
    EXPECT_TRUE(SameBytes(reference, ReadFile(path_))) << "the continuation run again";
    EXPECT_FALSE(testing::FileExists(JournalOf(path_))) << "the journal was left behind";
  }

  const LayoutCase layout_;
  const testing::BatchSpec batch_;
  std::string path_;
};

struct AbandonCase {
  const char* what;
  std::size_t payments;  // new payments written before it
  std::function<void(FaultInjection&)> abandon;
};

TEST_P(ContinuationTest, EveryAbandonedRunPutsTheFileBackByteForByte) {
  const AbandonCase cases[] = {
      {"reset after the header", 0, [](FaultInjection&) { VekResetAllProperties(); }},
      {"reset after a payment", 1, [](FaultInjection&) { VekResetAllProperties(); }},
      {"reset after every payment", 2, [](FaultInjection&) { VekResetAllProperties(); }},
      {"a refused payment, then reset", 1,
       [](FaultInjection&) {
         VekResetDetailProperties();
         EXPECT_EQ(VEK_NO_AMOUNT, VekAddDetail());
         VekResetAllProperties();
       }},
      // As a trailer on a full disk; every layout syncs, also one with no
      // trailer record to write. (The fault walk fails the trailer's write.)
      {"the trailer does not reach the disk, then reset", 2,
       [](FaultInjection& faults) {
         faults.Arm(Operation::kSync, 1);
         EXPECT_EQ(VEK_WRITE_FAILED, VekAddTrailer());
         faults.Arm(Operation::kWrite, 0);
         VekResetAllProperties();
       }},
      {"a second VekAddHeader", 1,
       [](FaultInjection&) {
         EXPECT_EQ(VEK_OK, VekAddHeader());
         VekResetAllProperties();
       }},
  };
  FaultInjection faults;
  faults.Arm(Operation::kWrite, 0);
  const std::string reference = Reference();
  for (const AbandonCase& abandoned : cases) {
    SCOPED_TRACE(abandoned.what);
    const std::string earlier = WriteEarlierBatch();
    ContinueWith(abandoned.payments);
    EXPECT_TRUE(testing::FileExists(JournalOf(path_))) << "a continuation keeps a journal";
    abandoned.abandon(faults);
    EXPECT_TRUE(SameBytes(earlier, ReadFile(path_))) << "the earlier batch is back";
    EXPECT_FALSE(testing::FileExists(JournalOf(path_))) << "the journal was left behind";
    ExpectContinuedWhole(reference);
    if (HasFatalFailure()) return;
  }
}

TEST_P(ContinuationTest, SecondVekAddHeaderFindsTheEarlierBatchBack) {
  const std::string earlier = WriteEarlierBatch();
  ContinueWith(2);
  ASSERT_EQ(VEK_OK, VekAddHeader());
  EXPECT_TRUE(SameBytes(earlier, ReadFile(path_))) << "the abandoned payments are gone";
  for (std::size_t i = kSplit; i < batch_.payments.size(); ++i) {
    VekResetDetailProperties();
    testing::SetAll(batch_.payments[i]);
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_TRUE(SameBytes(Reference(), ReadFile(path_)));
}

// The disk as a crash or power cut leaves it at a point of the run: the batch
// file and its journal, copied while the run stands there.
struct CrashCase {
  const char* what;
  std::size_t payments;
  bool trailer_written;         // the trailer is on the disk, the journal not yet removed
  std::size_t journal_cut = 0;  // the journal cut to this many bytes (0: whole)
};

TEST_P(ContinuationTest, NextVekAddHeaderPutsBackWhatACrashLeft) {
  const CrashCase cases[] = {
      {"after the header", 0, false},
      {"after a payment", 1, false},
      {"after every payment", 2, false},
      {"after the trailer, before the journal is removed", 2, true},
      {"while the journal was being begun", 0, false, 20},
  };
  FaultInjection faults;
  faults.Arm(Operation::kWrite, 0);
  const std::string reference = Reference();
  for (const CrashCase& crash : cases) {
    SCOPED_TRACE(crash.what);
    const std::string earlier = WriteEarlierBatch();
    ContinueWith(crash.payments);
    if (crash.trailer_written) {
      faults.Arm(Operation::kRemove, 1);
      EXPECT_EQ(VEK_WRITE_FAILED, VekAddTrailer());
      faults.Arm(Operation::kWrite, 0);
      EXPECT_TRUE(SameBytes(reference, ReadFile(path_))) << "the new trailer is on the disk";
    }
    faults.LeaveAsACrashWould();
    const std::string batch_on_disk = ReadFile(path_);
    std::string journal_on_disk = ReadFile(JournalOf(path_));
    if (crash.journal_cut > 0) journal_on_disk.resize(crash.journal_cut);
    testing::WriteFile(path_, batch_on_disk);
    testing::WriteFile(JournalOf(path_), journal_on_disk);

    // The next continuation finds the earlier batch back, then goes on.
    testing::StartRun(batch_, folder_.Path(), true);
    ASSERT_EQ(VEK_OK, VekAddHeader());
    EXPECT_TRUE(SameBytes(earlier, ReadFile(path_))) << "the earlier batch is back first";
    VekResetAllProperties();
    EXPECT_FALSE(testing::FileExists(JournalOf(path_)));
    ExpectContinuedWhole(reference);
    if (HasFatalFailure()) return;
  }
}

TEST_P(ContinuationTest, JournalBesideNoFileOrANewFileIsDropped) {
  // A journal speaks for the file as it stood; a file written anew (property
  // 4 "T"), or begun where there is none, owes it nothing.
  FaultInjection faults;
  faults.Arm(Operation::kWrite, 0);
  WriteEarlierBatch();
  ContinueWith(1);
  faults.LeaveAsACrashWould();
  const std::string journal = ReadFile(JournalOf(path_));
  ASSERT_NE("", journal);
  for (bool file_there : {true, false}) {
    SCOPED_TRACE(file_there ? "a new file in place of the old" : "no file");
    if (!file_there) std::remove(path_.c_str());
    testing::WriteFile(JournalOf(path_), journal);
    testing::WriteWholeBatch(batch_, folder_.Path());
    EXPECT_TRUE(SameBytes(testing::ReadGolden(layout_.golden), ReadFile(path_)));
    EXPECT_FALSE(testing::FileExists(JournalOf(path_)));
  }
}

TEST_P(ContinuationTest, SecondWriterIsRefusedAndChangesNothing) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileLocks);
  const std::string earlier = WriteEarlierBatch();
  std::unique_ptr<FileSystem> other = MakePlatformFileSystem();
  {
    // Another program holds the file as its writer.
    std::unique_ptr<FileStream> held = other->Open(path_);
    ASSERT_NE(nullptr, held);
    for (bool continue_file : {true, false}) {
      SCOPED_TRACE(continue_file ? "continuing" : "a new file");
      testing::StartRun(batch_, folder_.Path(), continue_file);
      EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekAddHeader());
      EXPECT_EQ(earlier, ReadFile(path_)) << "neither cut nor continued";
      EXPECT_FALSE(testing::FileExists(JournalOf(path_)));
      VekResetDetailProperties();
      testing::SetAll(batch_.payments[kSplit]);
      EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail());
    }
  }
  // And while the library continues the file, no other writer gets in.
  ContinueWith(1);
  EXPECT_EQ(nullptr, other->Open(path_));
  EXPECT_EQ(nullptr, other->Create(path_));
  VekResetAllProperties();
  EXPECT_EQ(earlier, ReadFile(path_));
  ExpectContinuedWhole(Reference());
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, ContinuationTest, ::testing::ValuesIn(testing::AllLayouts()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

// Layouts whose file holds the originating account, each with another account
// that chooses the same layout.
struct AnotherAccount {
  const char* layout;
  const char* account;
  const char* where;
};

using AnotherAccountTest = testing::BatchTest;

TEST_F(AnotherAccountTest, ContinuingWithAnotherAccountIsRefusedWith23) {
  const AnotherAccount cases[] = {
      {"bank02", "02-0123-0456788-017", "the header, suffix digits"},
      {"bank02f", "02-0123-0450001-012", "every payment"},
      {"bank03", "03-0123-1230009-00", "every payment"},
      {"bank12", "12-3140-0123452-00", "every payment"},
      {"bank15", "15-3900-1230009-00", "the header"},
      {"bank38", "38-9000-1230009-00", "the header"},
      {"mt9", "01-0902-1234560-00", "the header"},
      {"pc1", "01-0902-0260186-00", "the header, base number"},
  };
  for (const AnotherAccount& another : cases) {
    SCOPED_TRACE(std::string(another.layout) + ": " + another.where);
    const LayoutCase* layout = nullptr;
    for (const LayoutCase& candidate : testing::AllLayouts()) {
      if (std::string(candidate.name) == another.layout) layout = &candidate;
    }
    ASSERT_NE(nullptr, layout);
    testing::BatchSpec batch = layout->Batch();
    testing::WriteBatch(batch, folder_.Path(), 0, kSplit, false);
    const std::string path = testing::NamedFile(folder_.Path());
    const std::string earlier = ReadFile(path);
    batch.originator_account = another.account;
    testing::StartRun(batch, folder_.Path(), true);
    ASSERT_EQ(path, testing::NamedFile(folder_.Path())) << "the same file";
    EXPECT_EQ(VEK_FILE_OF_ANOTHER_ACCOUNT, VekAddHeader());
    EXPECT_EQ(earlier, ReadFile(path)) << "the file is left as it was";
    EXPECT_FALSE(testing::FileExists(JournalOf(path)));
    VekResetDetailProperties();
    testing::SetAll(batch.payments[kSplit]);
    EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail()) << "no file is open";
    std::remove(path.c_str());
  }
}

using RefusedContinuationTest = testing::BatchTest;

TEST_F(RefusedContinuationTest, Bank38ContinuesOnlyItsOwnFinishedFiles) {
  const LayoutCase& layout = CaseNamed("bank38");
  const testing::BatchSpec batch = layout.Batch();
  const std::string golden = testing::ReadGolden(layout.golden);
  const std::vector<std::string> records = testing::Records(golden);
  const std::string without_trailer = golden.substr(0, golden.size() - records.back().size());
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {
      {"a foreign file", "hello\r\n"},
      {"a run killed before its trailer", without_trailer},
      {"the header alone", records.front()},
      {"bytes after the trailer", golden + "3,0,0"},
      {"a trailer without a header", records.back()},
      {"another layout's file", testing::ReadGolden("bank01/small_batch.txt")},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.what);
    testing::StartRun(batch, folder_.Path(), true);
    const std::string path = OutputPath();
    testing::WriteFile(path, file.bytes);
    EXPECT_EQ(VEK_WRITE_FAILED, VekAddHeader());
    EXPECT_EQ(file.bytes, ReadFile(path)) << "left as it was";
    EXPECT_FALSE(testing::FileExists(JournalOf(path)));
  }
  testing::StartRun(batch, folder_.Path(), true);
  testing::WriteFile(OutputPath(), golden);
  EXPECT_EQ(VEK_OK, VekAddHeader()) << "its own finished file";
}

TEST_F(RefusedContinuationTest, Bank15TrailerCountMustMatchItsPaymentRecords) {
  const LayoutCase& layout = CaseNamed("bank15");
  const testing::BatchSpec batch = layout.Batch();
  const std::vector<std::string> records = testing::Records(testing::ReadGolden(layout.golden));
  ASSERT_EQ("T0004", records.back().substr(0, 5)) << "the golden file's trailer counts four";
  const std::string files[] = {
      records.front() + records.back(),          // no payments
      records[0] + records[1] + records.back(),  // one
      records[0] + records[1] + records[2] + records[3] + records[4] + records[1] +
          records.back(),  // five
  };
  for (const std::string& bytes : files) {
    testing::StartRun(batch, folder_.Path(), true);
    testing::WriteFile(OutputPath(), bytes);
    EXPECT_EQ(VEK_WRITE_FAILED, VekAddHeader()) << testing::Records(bytes).size() << " records";
    EXPECT_EQ(bytes, ReadFile(OutputPath()));
  }
}

}  // namespace
}  // namespace vekturo
