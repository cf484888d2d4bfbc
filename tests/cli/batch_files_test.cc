#include "batch_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch_warnings.h"
#include "meant_payments.h"
#include "payment_rows.h"
#include "read_back_check.h"
#include "write_command.h"

namespace vekbatch {
namespace {

namespace fs = std::filesystem;

// The payments of the golden small batch, as a payments file gives them.
const std::vector<std::string> kSmallBatch = {
    "12-3140-0123452-000,1234.56,\"Smith, John\"",
    "01-0902-1234560-000,0.29,A very long payee name that runs on",
    "08-6523-1954520-001,100.00,\"Line\r\nBreak Ltd\"", "25-2500-1234590-001,0.00,Zero Test"};

// What the file must hold for a payment: its account and amount as the
// library takes them, its name as given.
IntendedPayment Meant(const Payment& payment) {
  VekResetDetailProperties();
  const std::string& account = payment.values[kAccount];
  VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, account.c_str());
  VekSetProperty(VEK_PROP_AMOUNT, payment.amount.c_str());
  return {VekGetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT), Dollars(VekGetProperty(VEK_PROP_AMOUNT)),
          payment.values[kName], ""};
}

// The staged-file check of write, run on a golden file standing for the
// file staged and on a payments file of `rows`: what the check finds.
StagedCheck CheckGolden(const std::vector<std::string>& rows, const StagedFile& meant) {
  const fs::path csv = fs::temp_directory_path() / "vekbatch_batch_files_test.csv";
  {
    std::ofstream out(csv, std::ios::binary);
    out << "account,amount,name\n";
    for (const std::string& row : rows) out << row << '\n';
  }
  WriteOptions options;
  options.payments_path = csv.string();
  StagedCheck check;
  {  // the payments file is closed before it is removed, as Windows needs
    PaymentRows payments(options);
    std::ostringstream err;
    EXPECT_TRUE(payments.Open(err)) << err.str();
    StagedFile file = meant;
    file.path = std::string(VEK_GOLDEN_DIR) + "/bank01/small_batch.txt";
    file.transaction_code = "50";
    const FileRead read = ReadBack(file.path);
    ColumnsHeld columns;
    BatchWarnings warnings(options.payments_path, 10);
    // The payments meant, as write keeps them: each row as the library
    // takes its account and amount.
    Report report(options.payments_path);
    const NextMeant next = [&](MeantPayment* meant, bool* failed) {
      bool refused = false;
      if (!payments.Next(&meant->given, &refused, &report, failed, err) || refused) return false;
      meant->intended = Meant(meant->given);
      return true;
    };
    std::array<bool, kColumns.size()> has_column{};
    for (size_t column = 0; column < kColumns.size(); ++column)
      has_column[column] = payments.HasColumn(column);
    check = CompareStaged(file, read, next, has_column, &columns, &warnings);
  }
  fs::remove(csv);
  return check;
}

StagedFile Meaning(const std::vector<std::string>& rows) {
  StagedFile file;
  for (const std::string& row : rows) {
    const size_t amount = row.find(',') + 1;
    file.meant.Add(row.substr(amount, row.find(',', amount) - amount));
  }
  return file;
}

// The file staged must hold the batch meant, whatever way the writer went
// wrong; a payments file that changed under the run is told apart.
TEST(BatchFilesTest, TheStagedFileIsComparedWithTheBatchMeant) {
  std::vector<std::string> lost = kSmallBatch;  // the writer lost the last of five
  lost.push_back("12-3140-0123452-000,0.01,Lost");
  std::vector<std::string> swapped = kSmallBatch;
  std::swap(swapped[0], swapped[2]);
  std::vector<std::string> three(kSmallBatch.begin(), kSmallBatch.begin() + 3);

  EXPECT_EQ("", CheckGolden(kSmallBatch, Meaning(kSmallBatch)).difference);
  EXPECT_EQ(4, CheckGolden(kSmallBatch, Meaning(kSmallBatch)).tally.count());
  EXPECT_EQ("the file holds 4 payments, not 5", CheckGolden(lost, Meaning(lost)).difference);
  EXPECT_EQ("payment 1: the file holds the account 1231400123452000, not 0865231954520001",
            CheckGolden(swapped, Meaning(swapped)).difference);

  const StagedCheck changed = CheckGolden(three, Meaning(kSmallBatch));
  EXPECT_EQ("", changed.difference);
  EXPECT_TRUE(changed.changed);
  EXPECT_FALSE(CheckGolden(kSmallBatch, Meaning(kSmallBatch)).changed);
}

// A continued file's payments from before are compared by their digest.
TEST(BatchFilesTest, PaymentsAContinuedFileHeldBeforeMustBeAsTheyWere) {
  const std::vector<std::string> added(kSmallBatch.begin() + 1, kSmallBatch.end());
  StagedFile file = Meaning(added);
  file.existing_count = 1;
  file.existing_total = "1234.56";
  ReadBack(std::string(VEK_GOLDEN_DIR) + "/bank01/small_batch.txt");
  file.existing_digest = HeldDigest(1, 1);
  EXPECT_EQ("", CheckGolden(added, file).difference);
  file.existing_digest ^= 1;
  EXPECT_EQ("the payments it held before are not as they were",
            CheckGolden(added, file).difference);
}

}  // namespace
}  // namespace vekbatch
