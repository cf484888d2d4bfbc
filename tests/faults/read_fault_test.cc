// VekReadFile through a file layer that fails, once for each call the reader
// makes to it. Wherever the disk fails, the read reports it (12 or 13 with a
// problem named) and never passes a file it could not read whole; a payment
// whose block could not be read again reads as "", never as other values;
// and the same read once the disk works gives what a read without a fault
// gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/test_support.h"
#include "vekturo.h"

namespace vekturo {
namespace {

using testing::FaultInjection;
using testing::Operation;

constexpr Operation kReaderOperations[] = {Operation::kOpenToRead, Operation::kDescribe,
                                           Operation::kRead, Operation::kSeek, Operation::kSize};

// What a read gives: its status, problem and every payment's account and
// amount, asked for in order.
struct ReadResult {
  int16_t status = -1;
  std::string problem;
  std::vector<std::string> payments;  // account, amount, account, amount ...
};

ReadResult ReadWhole(const std::string& path) {
  ReadResult result;
  result.status = VekReadFile(path.c_str());
  result.problem = VekGetReadProperty(0, VEK_PROP_PROBLEM);
  for (int32_t n = 1; n <= VekGetReadCount(); ++n) {
    result.payments.push_back(VekGetReadProperty(n, VEK_PROP_OTHER_PARTY_ACCOUNT));
    result.payments.push_back(VekGetReadProperty(n, VEK_PROP_AMOUNT));
  }
  return result;
}

class ReadFaultTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReadFaultTest, EveryFailingCallIsReportedAndTheNextReadIsWhole) {
  const std::string path = std::string(VEK_GOLDEN_DIR) + "/" + GetParam();
  FaultInjection faults;
  faults.Arm(Operation::kWrite, 0);
  const ReadResult clean = ReadWhole(path);
  ASSERT_EQ(VEK_OK, clean.status) << clean.problem;
  int calls[testing::kOperationCount] = {};
  for (Operation op : kReaderOperations) calls[static_cast<int>(op)] = faults.Plan().Calls(op);
  ASSERT_GT(calls[static_cast<int>(Operation::kRead)], 0);

  for (Operation op : kReaderOperations) {
    for (int call = 1; call <= calls[static_cast<int>(op)]; ++call) {
      SCOPED_TRACE("operation " + std::to_string(static_cast<int>(op)) + " call " +
                   std::to_string(call));
      faults.Arm(op, call);
      const ReadResult faulty = ReadWhole(path);
      ASSERT_TRUE(faults.Plan().fired);
      if (faulty.status != VEK_OK) {
        EXPECT_TRUE(faulty.status == VEK_CANNOT_CREATE_FILE || faulty.status == VEK_WRITE_FAILED)
            << faulty.status;
        EXPECT_FALSE(faulty.problem.empty());
      } else {
        // The fault struck once the file had read whole: while its payments
        // were read again. What was asked then reads as "", never as another
        // value, and a later ask reads the block again.
        ASSERT_EQ(clean.payments.size(), faulty.payments.size());
        for (std::size_t i = 0; i < clean.payments.size(); ++i) {
          EXPECT_TRUE(faulty.payments[i] == clean.payments[i] || faulty.payments[i].empty())
              << faulty.payments[i];
        }
      }
      faults.Arm(Operation::kWrite, 0);
      const ReadResult again = ReadWhole(path);
      EXPECT_EQ(clean.status, again.status) << again.problem;
      EXPECT_EQ(clean.payments, again.payments);
    }
  }
}

std::vector<std::string> GoldenFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VEK_GOLDEN_DIR)) {
    if (entry.is_regular_file()) {
      files.push_back(std::filesystem::relative(entry.path(), VEK_GOLDEN_DIR).generic_string());
    }
  }
  return files;
}

INSTANTIATE_TEST_SUITE_P(EveryGoldenFile, ReadFaultTest, ::testing::ValuesIn(GoldenFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace vekturo
