/*
 * Checks the mt9 layout end to end through the public Vek calls: properties are set, a header,
 * payments and a trailer are added, and the bytes on disk are compared with golden files or with
 * fields at fixed offsets. Records are 162 bytes with their line end, so the tests address a field
 * by its place in a record. Settings and running totals outlive a single call, so a test that
 * writes several batches resets them before each one. Refusals are checked twice, by the status
 * returned and by the file staying as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::ReadGolden;
using testing::Records;

// Method D (bank 08) takes any suffix, so the header shows that it keeps only
// the suffix's last two digits.
constexpr const char* kOriginator = "08-6523-1954520-025";
constexpr const char* kSmallBatch = "mt9/small_batch.mt9";  // golden file
constexpr const char* kPayee = "12-3140-0123452-00";        // hash part 31400123452

class Mt9FormatTest : public testing::BatchTest {
 protected:
  testing::BatchSpec Batch() { return testing::SmallBatch(kOriginator, "wages.mt9"); }

  // Sets up a batch "one.mt9" from kOriginator; property 4 "F" when
  // `continue_file`.
  void StartBatch(bool continue_file = false) {
    // Without the reset, the transaction code or dates of one loop case would carry over into the
    // next. It clears the folder too, so everything a batch needs is set again below.
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    Set(VEK_PROP_CREATE_NEW_FILE, continue_file ? "F" : "T");
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    Set(VEK_PROP_FILE_NAME, "one.mt9");
  }
  // Sets just the amount and payee, so a payment takes whatever transaction code is in force at
  // that moment; the batch type test relies on this.
  void AddPayment(const char* amount, int16_t expected = VEK_OK) {
    Set(VEK_PROP_AMOUNT, amount);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, kPayee);
    EXPECT_EQ(expected, VekAddDetail()) << "amount " << amount;
  }
};

TEST_F(Mt9FormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Mt9FormatTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Mt9FormatTest, EmptyExistingFileGetsAHeader) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Mt9FormatTest, TransactionCodeGivesTheBatchTypeAndTheDetailCode) {
  const struct {
    const char* code;
    const char* type;
    const char* detail_code;
  } cases[] = {
      {"50", "12", "050"},
      {"52", "12", "052"},
      {"00", "20", "000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    StartBatch();
    Set(VEK_PROP_TRANSACTION_CODE, c.code);
    ASSERT_EQ(VEK_OK, VekAddHeader());
    AddPayment("1.00");
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    const std::vector<std::string> records = Records(ReadFile(OutputPath()));
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(c.type, records[0].substr(0, 2));
    // A detail holds 18 characters before the code: "13", then the payee as 2 + 4 + 7 + 3 digits.
    // The two-digit code is padded to three, "50" to "050".
    EXPECT_EQ(c.detail_code, records[1].substr(18, 3));
  }
}

TEST_F(Mt9FormatTest, PaymentsKeepTheBatchTypeTheFileWasStartedWith) {
  // Property 13 changed while the file is open, or between the runs that
  // write one file: a payment whose code belongs to the other batch type than
  // the header states is refused, and the file stays as it was.
  const struct {
    const char* started;
    const char* changed;
    int16_t status;
  } cases[] = {
      {"50", "00", VEK_BAD_TRANSACTION_CODE},
      {"52", "0", VEK_BAD_TRANSACTION_CODE},
      {"00", "50", VEK_BAD_TRANSACTION_CODE},
      {"00", "052", VEK_BAD_TRANSACTION_CODE},
      {"50", "52", VEK_OK},
      {"00", "000", VEK_OK},
  };
  for (bool continued : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.started) + " then " + c.changed +
                   (continued ? " in a later run" : " in the same run"));
      StartBatch();
      Set(VEK_PROP_TRANSACTION_CODE, c.started);
      ASSERT_EQ(VEK_OK, VekAddHeader());
      AddPayment("1.00");
      if (continued) {
        ASSERT_EQ(VEK_OK, VekAddTrailer());
        StartBatch(true);
        // The later run's own code must pass the header check to begin.
        Set(VEK_PROP_TRANSACTION_CODE, std::string(c.changed).size() == 2 ? c.changed : "00");
        // The header succeeds even when the code belongs to the other batch type than the file, as
        // with "50" then "00"; the refusal comes at the payment.
        ASSERT_EQ(VEK_OK, VekAddHeader());
      }
      Set(VEK_PROP_TRANSACTION_CODE, c.changed);
      // Read after the header call, so the comparison below covers the payment alone and not what
      // continuing does to the file.
      const std::string before = ReadFile(OutputPath());
      AddPayment("2.00", c.status);
      if (c.status != VEK_OK) {
        EXPECT_EQ(before, ReadFile(OutputPath()));
      }
      ASSERT_EQ(VEK_OK, VekAddTrailer());
      const std::vector<std::string> records = Records(ReadFile(OutputPath()));
      const std::string type = records[0].substr(0, 2);
      // Skips the header at 0 and the trailer at the end. For each detail, type "20" and code
      // "000" must both hold or both fail.
      for (std::size_t i = 1; i + 1 < records.size(); ++i) {
        EXPECT_EQ(type == "20", records[i].substr(18, 3) == "000") << records[i];
      }
    }
  }
}

TEST_F(Mt9FormatTest, OtherTransactionCodesAreRefusedBeforeAnyFileIsTouched) {
  // Each is accepted by property 13 (its value is 0, 50 or 52) but is not
  // exactly one of the three texts the header's batch type stands for.
  for (const char* code : {"0", "000", "050", "052", "0050"}) {
    SCOPED_TRACE(code);
    StartBatch();
    Set(VEK_PROP_TRANSACTION_CODE, code);
    // The past date is reported as bad yet kept. An accepted header would move it forward, so
    // finding it unchanged below shows that the code is refused before the dates are touched.
    Set(VEK_PROP_PROCESS_DATE, "20900601", VEK_BAD_DATE);  // before the test clock's today
    EXPECT_EQ(VEK_BAD_TRANSACTION_CODE, VekAddHeader());
    EXPECT_FALSE(FileExists(OutputPath())) << "no file is created";
    EXPECT_EQ("20900601", Get(VEK_PROP_PROCESS_DATE)) << "a refused header moves no date";
    testing::ExpectHeaderRefusedTouchingNoFile(VEK_BAD_TRANSACTION_CODE, OutputPath(),
                                               ReadGolden(kSmallBatch));
    AddPayment("1.00", VEK_NO_OPEN_FILE);
    // The next code begins by expecting no file at this same path.
    std::remove(OutputPath().c_str());
  }
}

// StartBatch is not used here because it would set the originating account.
TEST_F(Mt9FormatTest, NoOriginatingAccountIsRefusedBeforeAnyFileIsTouched) {
  Set(VEK_PROP_FILE_NAME, "one.mt9");
  testing::ExpectHeaderRefusedTouchingNoFile(VEK_NO_ORIGINATOR_ACCOUNT, OutputPath(),
                                             ReadGolden(kSmallBatch));
}

TEST_F(Mt9FormatTest, HeaderMovesPastDatesForward) {
  // The test clock stands at 2090-06-15.
  const struct {
    const char* process;
    const char* due;
    const char* written;
  } cases[] = {
      {"20900601", "20900605", "20900615"},
      {"20900620", "20900625", "20900625"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.process);
    StartBatch();
    // Called directly, not through Set, which checks for one expected status: a past date returns
    // VEK_BAD_DATE, and the cases mix past and future dates.
    VekSetProperty(VEK_PROP_PROCESS_DATE, c.process);
    VekSetProperty(VEK_PROP_DUE_DATE, c.due);
    ASSERT_EQ(VEK_OK, VekAddHeader());
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    // The header carries the due date at offset 18. In the first case 20900605 lies before the
    // clock's day and becomes 20900615; in the second 20900625 is still ahead and stays. The
    // property must follow the file.
    EXPECT_EQ(c.written, Records(ReadFile(OutputPath()))[0].substr(18, 8));
    EXPECT_EQ(c.written, Get(VEK_PROP_DUE_DATE));
  }
}

TEST_F(Mt9FormatTest, ContinuingRestoresTheHashAndTotalAndOverwritesTheTrailer) {
  const std::string header = Records(ReadGolden(kSmallBatch))[0];
  // Four characters of record type, 11 of hash, 6 blanks, 10 of total in cents and 129 blanks make
  // 160, plus the line end 162. With no detail in the file, the figures restored below can come
  // from nowhere but this trailer.
  const std::string trailer = std::string("1399") + "00000001234" + std::string(6, ' ') +
                              "0000123456" + std::string(129, ' ') + "\r\n";
  testing::WriteFile(folder_.File("one.mt9"), header + trailer);
  StartBatch(true);
  ASSERT_EQ(VEK_OK, VekAddHeader());
  EXPECT_EQ(1234.0, BatchContext::Global().Totals().HashTotal());
  EXPECT_EQ(123456, BatchContext::Global().Totals().TotalCents());
  AddPayment("1.00");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::string file = ReadFile(OutputPath());
  // Header, detail and new trailer. Had the old trailer been kept, there would be four records,
  // 648 bytes.
  ASSERT_EQ(3u * 162, file.size());
  EXPECT_EQ(header, file.substr(0, 162));
  EXPECT_EQ("131231400123452000050", file.substr(162, 21))
      << "the detail starts where the trailer was";
  // Hash 1234 + 31400123452 = 31400124686, and total 123456 + 100 = 123556 cents.
  EXPECT_EQ(std::string("1399") + "31400124686" + std::string(6, ' ') + "0000123556",
            file.substr(324, 31));
}

TEST_F(Mt9FormatTest, ValuesThatDoNotFitAreRefusedBeforeWriting) {
  StartBatch();
  ASSERT_EQ(VEK_OK, VekAddHeader());
  AddPayment("100000000.00", VEK_VALUE_DOES_NOT_FIT);  // 11 digits of cents
  AddPayment("99999999.99");
  const std::string before = ReadFile(OutputPath());
  AddPayment("0.01", VEK_VALUE_DOES_NOT_FIT);  // the total would need 11 digits
  EXPECT_EQ(before, ReadFile(OutputPath()));
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  // Record 2 is the trailer because neither refused payment left a record, and its total is the
  // accepted 9999999999 cents alone, filling all 10 digits.
  EXPECT_EQ("9999999999", Records(ReadFile(OutputPath()))[2].substr(21, 10));
}

TEST_F(Mt9FormatTest, DamagedOrForeignFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kSmallBatch);
  const std::string trailer = Records(golden).back();
  const std::string body = golden.substr(0, golden.size() - trailer.size());
  std::string bad_hash = golden, bad_total = golden, bad_filler = golden, no_line_end = golden;
  // The trailer starts at body.size(): offset 8 falls in the hash (4 to 14), 25 in the total (21
  // to 30) and 100 in the blanks after it. These edits keep the file's length, so a check of size
  // alone would miss them.
  bad_hash[body.size() + 8] = 'x';
  bad_total[body.size() + 25] = ' ';
  bad_filler[body.size() + 100] = '9';
  // Replaces the carriage return of the last line end.
  no_line_end[golden.size() - 2] = ' ';
  const std::string damaged[] = {
      body,                   // the last line is a detail
      golden + "\r\n",        // not whole lines
      golden.substr(0, 162),  // a header alone
      trailer,                // a trailer without a header
      bad_hash,
      bad_total,
      bad_filler,
      no_line_end,
      ReadGolden("bank01/small_batch.txt"),
  };
  const testing::BatchSpec continuing = testing::EmptyBatch(kOriginator, "one.mt9");
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(testing::Records(bytes).back());
    testing::ExpectContinuationRefused(continuing, folder_.Path(), bytes);
  }
}

}  // namespace
}  // namespace vekturo
