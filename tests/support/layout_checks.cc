/*
 * Runs batches through the exported functions and compares the files they leave, byte for byte,
 * with golden files or with the bytes that were there before. The checks work on the library's one
 * global batch: StartRun or WriteBatch sets its properties, and NamedFile then reads the file name
 * back from them, so it must be called after the run is set up. Failed payments are provoked
 * through a FaultInjection, which has to exist before the run starts.
 */
#include "support/layout_checks.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "interface/batch_context.h"
#include "support/test_support.h"
#include "vekturo.h"

namespace vekturo {
namespace testing {

// Joins the two texts as they are, so `folder` must end with its separator. Without a name the
// result is the folder alone.
std::string NamedFile(const std::string& folder) {
  const char* name = VekGetProperty(VEK_PROP_FILE_NAME);
  return folder + (name == nullptr ? "" : name);
}

void ExpectWholeBatchMatchesGolden(const BatchSpec& batch, const std::string& folder,
                                   const std::string& golden) {
  WriteWholeBatch(batch, folder);
  EXPECT_TRUE(SameBytes(ReadGolden(golden), ReadFile(NamedFile(folder))));
}

void ExpectEverySplitMatchesGolden(const BatchSpec& batch, const std::string& folder,
                                   const std::string& golden) {
  const std::string expected = ReadGolden(golden);
  // The upper bound is included: a batch of 3 payments is split at 0, 1, 2 and 3, so that either
  // run may be the one without payments.
  for (std::size_t split = 0; split <= batch.payments.size(); ++split) {
    SCOPED_TRACE("continued after payment " + std::to_string(split));
    WriteBatchInTwoRuns(batch, folder, split);
    EXPECT_TRUE(SameBytes(expected, ReadFile(NamedFile(folder))));
  }
}

void ExpectEmptyFileWrittenAsNew(const BatchSpec& batch, const std::string& folder,
                                 const std::string& golden) {
  // Sets the file name property, which NamedFile needs to place the empty file before the batch is
  // written.
  StartRun(batch, folder, true);
  WriteFile(NamedFile(folder), "");
  WriteBatch(batch, folder, 0, batch.payments.size(), true);
  EXPECT_TRUE(SameBytes(ReadGolden(golden), ReadFile(NamedFile(folder))));
}

PropertyList AnyPayment() {
  return {{VEK_PROP_AMOUNT, "1.00"}, {VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"}};
}

int16_t ContinueFileHolding(const BatchSpec& batch, const std::string& folder,
                            const std::string& bytes) {
  // The run is set up first to learn the path, and the bytes must be in place before VekAddHeader
  // takes up the file.
  StartRun(batch, folder, true);
  WriteFile(NamedFile(folder), bytes);
  return VekAddHeader();
}

void ExpectContinuationRefused(const BatchSpec& batch, const std::string& folder,
                               const std::string& bytes, const PropertyList& payment) {
  EXPECT_EQ(VEK_WRITE_FAILED, ContinueFileHolding(batch, folder, bytes));
  SetAll(payment);
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail()) << "no file is left open";
  // Compared last, so that it covers the refused payment as well as the refused header.
  EXPECT_EQ(bytes, ReadFile(NamedFile(folder))) << "the file keeps its bytes";
}

void ExpectHeaderRefusedTouchingNoFile(int16_t status, const std::string& path,
                                       const std::string& existing) {
  // Kept as a copy, because the loop sets this property before the old value is put back.
  const std::string new_file = VekGetProperty(VEK_PROP_CREATE_NEW_FILE);
  for (const char* value : {"T", "F"}) {
    SCOPED_TRACE(std::string("property 4 ") + value);
    EXPECT_EQ(VEK_OK, VekSetProperty(VEK_PROP_CREATE_NEW_FILE, value));
    // The \"T\" round leaves `existing` behind, so the \"F\" round needs this to start without a
    // file. In the first round there may be nothing to remove, hence the ignored result.
    std::remove(path.c_str());
    EXPECT_EQ(status, VekAddHeader());
    EXPECT_FALSE(FileExists(path)) << "no file is created";
    WriteFile(path, existing);
    EXPECT_EQ(status, VekAddHeader());
    EXPECT_EQ(existing, ReadFile(path)) << "an existing file is neither cut nor continued";
  }
  EXPECT_EQ(VEK_OK, VekSetProperty(VEK_PROP_CREATE_NEW_FILE, new_file.c_str()));
}

void ContinueWithAFailingThirdPayment(const BatchSpec& batch, const std::string& folder,
                                      FaultInjection& faults) {
  // Payments 0 and 1 make the first run, 2 is the one that fails, 3 shows that the run still works
  // afterwards. A failed ASSERT leaves only this function, so a caller has to check for it.
  ASSERT_LE(4u, batch.payments.size());
  WriteBatch(batch, folder, 0, 2, false);
  StartRun(batch, folder, true);
  const std::string path = NamedFile(folder);
  // Read before VekAddHeader, while the file still ends as the first run left it; each failed
  // payment must bring back these bytes.
  const std::string two_payments = ReadFile(path);
  ASSERT_EQ(VEK_OK, VekAddHeader());
  // A copy, so that it keeps the values from before the failures.
  const BatchTotals restored = BatchContext::Global().Totals();
  SetAll(batch.payments[2]);
  for (bool short_write : {false, true}) {
    SCOPED_TRACE(short_write ? "half the record written" : "nothing written");
    // Arming again restarts the count, so the first write of each attempt is the one that fails.
    // The payment's properties stay set, and both attempts and the later success use them.
    faults.Arm(Operation::kWrite, 1, short_write);
    EXPECT_EQ(VEK_WRITE_FAILED, VekAddDetail());
    EXPECT_EQ(two_payments, ReadFile(path))
        << "the file as the run found it, an old trailer given back";
    const BatchTotals& totals = BatchContext::Global().Totals();
    EXPECT_EQ(restored.Count(), totals.Count());
    EXPECT_EQ(restored.TotalCents(), totals.TotalCents());
    EXPECT_EQ(restored.HashTotal(), totals.HashTotal());
  }
  faults.Arm(Operation::kWrite, 0);
  ASSERT_EQ(VEK_OK, VekAddDetail());
  VekResetDetailProperties();
  SetAll(batch.payments[3]);
  ASSERT_EQ(VEK_OK, VekAddDetail());
}

void ExpectFailedThirdPaymentLeavesNoTrace(const BatchSpec& batch, const std::string& folder,
                                           const std::string& golden) {
  FaultInjection faults;
  // Stops here if the helper gave up halfway; otherwise the trailer would go onto an unfinished
  // batch.
  ASSERT_NO_FATAL_FAILURE(ContinueWithAFailingThirdPayment(batch, folder, faults));
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_TRUE(SameBytes(ReadGolden(golden), ReadFile(NamedFile(folder))))
      << "the totals counted no failed payment";
}

}  // namespace testing
}  // namespace vekturo
