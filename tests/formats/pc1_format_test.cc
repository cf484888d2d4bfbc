/*
 * Checks the .pc1 files written for a bank 01 originator once the bank's own layout is switched
 * off with "F". StartFile chooses the layout and writes the header, AddPayment adds details, and
 * FinishedRecords writes the trailer and returns the file cut into records, whose fixed columns
 * the tests compare. Whole batches are held against a golden file, also when continued, started on
 * an empty file or interrupted by failed writes. Properties and totals live in the library's
 * global batch, so tests that loop over several files reset the properties for each case.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/faulty_file_system.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::ReadFile;
using testing::ReadGolden;
using testing::Records;
using testing::SameBytes;

constexpr const char* kOriginator = "01-0902-1234560-00";
constexpr const char* kSmallBatch = "pc1/small_batch.pc1";  // golden file
// Counts the CR LF too, so the text of a record ends at offset 159 and its line end stands at 160
// and 161.
constexpr std::size_t kRecordLength = 162;

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

class Pc1FormatTest : public testing::BatchTest {
 protected:
  testing::BatchSpec Batch() {
    testing::BatchSpec batch = testing::SmallBatch(kOriginator, "wages");
    batch.own_layout = "F";
    return batch;
  }
  std::string WrittenFile() { return ReadFile(folder_.File("wages.pc1")); }

  // Opens "one.pc1" and writes its header.
  void StartFile() {
    // The file name goes last because the settings before it choose the layout, whose extension is
    // then added to the name: "one" reads back as "one.pc1".
    Set(VEK_PROP_BANK_OWN_LAYOUT, "F");
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    Set(VEK_PROP_FILE_NAME, "one");
    ASSERT_EQ("one.pc1", Get(VEK_PROP_FILE_NAME));
    ASSERT_EQ(VEK_OK, VekAddHeader());
  }
  void AddPayment(const char* amount, const char* account, const char* name) {
    Set(VEK_PROP_AMOUNT, amount);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, account);
    Set(VEK_PROP_OTHER_PARTY_NAME, name);
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
  std::vector<std::string> FinishedRecords() {
    // An EXPECT, because gtest's ASSERT macros can only be used in functions that return void.
    EXPECT_EQ(VEK_OK, VekAddTrailer());
    return Records(ReadFile(OutputPath()));
  }
};

TEST_F(Pc1FormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Pc1FormatTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Pc1FormatTest, HeaderOfTheWorkedExamples) {
  // Holds the day at 2024-03-10, so that the due date 20240315 is still to come whenever the test
  // runs. The header writes that date day first, as 150324.
  testing::FixedClock clock(2024, 3, 10);
  const struct {
    const char* code;
    const char* customer;
    // The type (2), the originator's bank, branch and account (13), two customer digits and a
    // blank: 12, 0109021234560, 34. Customer "7" gives 07, an empty one 00.
    const char* start;
  } cases[] = {
      {"50", "1234", "12010902123456034 "},
      {"00", "1234", "20010902123456034 "},  // a code of 49 or less
      {"52", "7", "12010902123456007 "},     // one character, zero-filled
      {"50", "", "12010902123456000 "},
      {"50", " 98765 ", "12010902123456065 "},  // trimmed, then its last two
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("code ") + c.code + ", customer \"" + c.customer + "\"");
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    Set(VEK_PROP_TRANSACTION_CODE, c.code);
    Set(VEK_PROP_CUSTOMER_NUMBER, c.customer);
    Set(VEK_PROP_ORIGINATOR_NAME, "  ACME Ltd");
    Set(VEK_PROP_DUE_DATE, "20240315");
    StartFile();
    const std::vector<std::string> records = FinishedRecords();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(std::string(c.start) + "150324" + Spaces(7) + "ACME Ltd" + Spaces(12) + Spaces(109) +
                  "\r\n",
              records[0]);
  }
}

TEST_F(Pc1FormatTest, DetailAndTrailerOfTheWorkedExample) {
  StartFile();
  AddPayment("12.30", "12-3140-0123452-00", "");
  const std::vector<std::string> records = FinishedRecords();
  ASSERT_EQ(3u, records.size());
  // 12.30 is 1230 cents, zero-filled to ten digits, and the payee's suffix 00 is widened to 000.
  // The test sets no transaction code, and the detail carries 50.
  EXPECT_EQ(
      "13"
      "1231400123452"
      "000"
      "0"
      "50"
      "0000001230",
      records[1].substr(0, 31));
  EXPECT_EQ(kRecordLength, records[1].size());
  EXPECT_EQ(
      "1399"
      "31400123452" +
          Spaces(6) + "0000001230" + Spaces(129) + "\r\n",
      records[2]);
}

// The order shows with 18 blanks before "Bob Smith": the first 20 bytes end in "Bo", whereas
// trimming first would keep the whole name. CR and LF each become one blank, which keeps 3999 from
// beginning a line of its own.
TEST_F(Pc1FormatTest, DetailTextsAreCutBeforeTheyAreTrimmed) {
  const struct {
    const char* name;
    std::string field;
    const char* why;
  } cases[] = {
      {"  Bob", "Bob" + Spaces(17), "leading blanks trimmed"},
      {"                  Bob Smith", "Bo" + Spaces(18), "cut to 20 first, then trimmed"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST", "cut to 20"},
      {"Line\r\n3999", "Line  3999" + Spaces(10), "a name cannot start a record"},
  };
  StartFile();
  for (const auto& c : cases) AddPayment("1.00", "12-3140-0123452-00", c.name);
  const std::vector<std::string> records = FinishedRecords();
  ASSERT_EQ(std::size(cases) + 2, records.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].why);
    EXPECT_EQ(cases[i].field, records[i + 1].substr(31, 20));
    EXPECT_EQ(kRecordLength, records[i + 1].size());
  }
}

// Leading zeros make no difference in this layout: the code counts by its value and is written as
// two digits. The type follows the value too, so "0" gives 20 and "050" gives 12.
TEST_F(Pc1FormatTest, TransactionCodeIsWrittenWithTwoDigits) {
  const struct {
    const char* stored;
    const char* header;
    const char* detail;
  } cases[] = {
      {"0052", "12", "52"},
      {"0", "20", "00"},
      {"050", "12", "50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    Set(VEK_PROP_TRANSACTION_CODE, c.stored);
    StartFile();
    AddPayment("1.00", "12-3140-0123452-00", "");
    const std::vector<std::string> records = FinishedRecords();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(c.header, records[0].substr(0, 2));
    EXPECT_EQ(c.detail, records[1].substr(19, 2));
    EXPECT_EQ(kRecordLength, records[1].size());
  }
}

TEST_F(Pc1FormatTest, PaymentsKeepTheTypeTheFileWasStartedWith) {
  // Property 13 changed while the file is open, or between the runs that
  // write one file: a payment whose code gives the other type than the header
  // states is refused, and the file stays as it was.
  const struct {
    const char* started;
    const char* changed;
    int16_t status;
  } cases[] = {
      {"50", "00", VEK_BAD_TRANSACTION_CODE},
      {"52", "0", VEK_BAD_TRANSACTION_CODE},
      {"00", "52", VEK_BAD_TRANSACTION_CODE},
      {"50", "052", VEK_OK},
      {"00", "0", VEK_OK},
  };
  for (bool continued : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.started) + " then " + c.changed +
                   (continued ? " in a later run" : " in the same run"));
      VekResetAllProperties();
      Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
      Set(VEK_PROP_TRANSACTION_CODE, c.started);
      StartFile();
      AddPayment("1.00", "12-3140-0123452-00", "");
      if (continued) {
        ASSERT_EQ(VEK_OK, VekAddTrailer());
        // Nothing is reset between the two runs, so the originator, the file name and the started
        // code still stand. The reset at the top of the loop keeps this "F" from reaching the next
        // case.
        Set(VEK_PROP_CREATE_NEW_FILE, "F");
        ASSERT_EQ(VEK_OK, VekAddHeader());
      }
      Set(VEK_PROP_TRANSACTION_CODE, c.changed);
      const std::string before = ReadFile(OutputPath());
      // Only the amount changes; the payee is still set from the first payment. VekAddDetail is
      // called directly because AddPayment asserts success.
      Set(VEK_PROP_AMOUNT, "2.00");
      EXPECT_EQ(c.status, VekAddDetail());
      if (c.status != VEK_OK) {
        EXPECT_EQ(before, ReadFile(OutputPath()));
      }
      const std::vector<std::string> records = FinishedRecords();
      const std::string type = records[0].substr(0, 2);
      for (std::size_t i = 1; i + 1 < records.size(); ++i) {
        EXPECT_EQ(type == "20", records[i].substr(19, 2) == "00") << records[i];
      }
    }
  }
}

TEST_F(Pc1FormatTest, ValuesThatDoNotFitAreRefusedBeforeWriting) {
  StartFile();
  AddPayment("99999999.99", "12-3140-0123452-00", "");  // ten digits of cents
  const std::string before = ReadFile(OutputPath());
  Set(VEK_PROP_AMOUNT, "100000000.00");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "eleven digits of cents";
  Set(VEK_PROP_AMOUNT, "0.01");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the total would need eleven digits";
  EXPECT_EQ(before, ReadFile(OutputPath()));
  const std::vector<std::string> records = FinishedRecords();
  ASSERT_EQ(3u, records.size());
  EXPECT_EQ("9999999999", records[2].substr(21, 10)) << "only the payment that fitted counts";
}

TEST_F(Pc1FormatTest, NoOriginatingAccountTouchesNoFile) {
  Set(VEK_PROP_BANK_OWN_LAYOUT, "F");
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
  Set(VEK_PROP_FILE_NAME, "one");
  // The wrong check digit is refused and leaves the batch without an originator account, while the
  // name set before stays "one.pc1". The header is then refused for the missing account and not
  // for a missing name.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "01-0902-1234561-00", VEK_BAD_CHECK_DIGIT);
  ASSERT_EQ("one.pc1", Get(VEK_PROP_FILE_NAME));
  testing::ExpectHeaderRefusedTouchingNoFile(VEK_NO_ORIGINATOR_ACCOUNT, OutputPath(),
                                             ReadGolden(kSmallBatch));
}

TEST_F(Pc1FormatTest, DamagedFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kSmallBatch);
  const std::string body = golden.substr(0, golden.size() - kRecordLength);
  const std::string trailer = golden.substr(body.size());
  // Overwrites as many bytes as it is given, on a copy, so the trailer keeps its 162 bytes and is
  // refused for its content, not its length. The offsets used below fall in the mark (0 to 3),
  // hash (4 to 14), blanks (15 to 20), total (21 to 30), closing blanks (31 to 159) and line end.
  auto with_trailer = [&](std::size_t offset, const std::string& bytes) {
    return body + std::string(trailer).replace(offset, bytes.size(), bytes);
  };
  const struct {
    std::string bytes;
    const char* why;
  } damaged[] = {
      {body, "last record is a detail"},
      {golden.substr(0, golden.size() - 1), "not whole records"},
      {golden + "x", "a byte past the trailer"},
      {trailer, "a trailer without a header"},
      {with_trailer(0, "1398"), "not a trailer"},
      {with_trailer(6, "x"), "hash not all digits"},
      {with_trailer(4, " "), "hash with a blank"},
      {with_trailer(25, "-"), "total not all digits"},
      {with_trailer(17, "9"), "no blanks between the fields"},
      {with_trailer(159, "9"), "no blanks at the end"},
      {with_trailer(160, "\n\r"), "no CR LF"},
  };
  const testing::BatchSpec continuing = testing::EmptyBatch(kOriginator, "wages", "F");
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.why);
    testing::ExpectContinuationRefused(continuing, folder_.Path(), d.bytes);
  }
}

TEST_F(Pc1FormatTest, AFailedWriteLeavesTheFileAndTheTotalsAsTheyWere) {
  testing::FaultInjection faults;
  // A fatal failure inside the helper returns only from the helper. The wrapper ends this test as
  // well, before it goes on with a file that was not set up.
  ASSERT_NO_FATAL_FAILURE(
      testing::ContinueWithAFailingThirdPayment(Batch(), folder_.Path(), faults));
  const std::string four_payments = WrittenFile();
  faults.Arm(testing::Operation::kWrite, 1, true);
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddTrailer());
  EXPECT_EQ(four_payments, WrittenFile());
  faults.Arm(testing::Operation::kWrite, 0);
  ASSERT_EQ(VEK_OK, VekAddTrailer()) << "the file stays open for another try";
  // The golden bytes hold only if each payment was counted once: counting a failed attempt as well
  // would change the hash and total in the trailer.
  EXPECT_TRUE(SameBytes(ReadGolden(kSmallBatch), WrittenFile()))
      << "the totals counted no failed payment";
}

TEST_F(Pc1FormatTest, EmptyExistingFileGetsAHeader) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

}  // namespace
}  // namespace vekturo
