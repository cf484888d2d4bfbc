/*
 * Tests the two layouts that property 3 selects for one originating account: comma-separated .afi
 * files and fixed-width .dat files. The tests set global properties, then call VekAddHeader,
 * VekAddDetail per payment and VekAddTrailer in that order, and compare status codes and file
 * bytes. Because properties, totals and the open file are shared state, the looping tests reset
 * the properties and set the output folder again for each case. Tests that hold for both layouts
 * are parameterized over Layout; the others check columns, limits and damaged files of one layout.
 * Golden files supply the expected bytes, and also the raw material for the damaged ones.
 */
#include <gtest/gtest.h>

#include <ostream>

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

// The comma-separated header writes this account as 020123045678812: bank 02, branch 0123, seven
// account digits 0456788 and a two-digit suffix 12.
constexpr const char* kOriginator = "02-0123-0456788-012";

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// One of the two layouts, as property 3 chooses it.
struct Layout {
  // The value for VEK_PROP_BANK_OWN_LAYOUT: "T" gives the comma-separated layout, "F" the
  // fixed-width one.
  const char* own_layout;
  // Has no dot, because it also serves as the suffix of the parameterized test names, where
  // GoogleTest does not allow one.
  const char* extension;
  const char* golden;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Layout.
// Without it a failing parameterized test would print the struct as raw bytes.
void PrintTo(const Layout& layout, std::ostream* out) {
  *out << "property 3 \"" << layout.own_layout << "\", ." << layout.extension;
}
constexpr Layout kCommaSeparated{"T", "afi", "bank02/small_batch.afi"};
constexpr Layout kFixedWidth{"F", "dat", "bank02/small_batch.dat"};

// The bytes of a damaged or foreign file, and why the layout must refuse it.
struct Damage {
  std::string bytes;
  // Goes into the failure trace, which is how a failing entry of a damage table is told from its
  // neighbours.
  const char* why;
};

// Shared steps for both layouts. The helpers take the Layout as an argument instead of calling
// GetParam, so the plain TEST_F fixtures below can use them too.
class Bank02FormatTest : public testing::BatchTest {
 protected:
  testing::BatchSpec Batch(const Layout& layout) {
    // The base name "wages" must agree with WrittenFile, which builds the path of the finished
    // file from it.
    testing::BatchSpec batch = testing::SmallBatch(kOriginator, "wages");
    batch.own_layout = layout.own_layout;
    return batch;
  }
  std::string WrittenFile(const Layout& layout) {
    return ReadFile(folder_.File(std::string("wages.") + layout.extension));
  }

  // Sets the originating account and the file name in `layout` and writes
  // the header.
  void StartFile(const Layout& layout) {
    // The layout and the account come before the file name, because the extension added to "one"
    // follows from them: "T" gives one.afi and "F" gives one.dat. The assertion on the name stops
    // the helper before a header goes to an unexpected file.
    Set(VEK_PROP_BANK_OWN_LAYOUT, layout.own_layout);
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    Set(VEK_PROP_FILE_NAME, "one");
    ASSERT_EQ(std::string("one.") + layout.extension, Get(VEK_PROP_FILE_NAME));
    ASSERT_EQ(VEK_OK, VekAddHeader());
  }
  // A fatal assertion here ends just this helper, not the calling test, which goes on with its
  // next statement. The two properties stay set afterwards, so a test can repeat the payment with
  // a bare VekAddDetail.
  void AddPayment(const char* amount, const char* account) {
    Set(VEK_PROP_AMOUNT, amount);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, account);
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
  std::vector<std::string> FinishedRecords() {
    // EXPECT and not ASSERT, since GoogleTest's fatal assertions need a function returning void.
    // The trailer has to be written before the file is read, or the last record would be a
    // payment.
    EXPECT_EQ(VEK_OK, VekAddTrailer());
    return Records(ReadFile(OutputPath()));
  }
  // Each file is refused with 13, leaves no file open and keeps its bytes.
  void ExpectRefusedAndKept(const Layout& layout, const std::vector<Damage>& damaged) {
    // Names the layout explicitly, so the damaged bytes are judged by the layout under test.
    const testing::BatchSpec continuing =
        testing::EmptyBatch(kOriginator, "wages", layout.own_layout);
    for (const Damage& d : damaged) {
      SCOPED_TRACE(d.why);
      testing::ExpectContinuationRefused(continuing, folder_.Path(), d.bytes);
    }
  }
};

// ---- both layouts ----

class Bank02BothLayoutsTest : public Bank02FormatTest,
                              public ::testing::WithParamInterface<Layout> {};

INSTANTIATE_TEST_SUITE_P(Layouts, Bank02BothLayoutsTest,
                         ::testing::Values(kCommaSeparated, kFixedWidth),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           // Gives test names ending in /afi and /dat. GoogleTest requires these
                           // suffixes to be unique and made of letters, digits and underscores.
                           return std::string(info.param.extension);
                         });

TEST_P(Bank02BothLayoutsTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(GetParam()), folder_.Path(), GetParam().golden);
}

// Compares with the same golden file as the test above, so continuing a file must restore the
// totals exactly: a wrong count, sum or hash would show in the last trailer.
TEST_P(Bank02BothLayoutsTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(GetParam()), folder_.Path(), GetParam().golden);
}

TEST_P(Bank02BothLayoutsTest, EmptyExistingFileGetsAHeader) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(GetParam()), folder_.Path(), GetParam().golden);
}

TEST_P(Bank02BothLayoutsTest, NoOriginatingAccountTouchesNoFile) {
  Set(VEK_PROP_BANK_OWN_LAYOUT, GetParam().own_layout);
  // A valid account is needed first so that the file gets its name; the bad one follows once the
  // name is fixed.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
  Set(VEK_PROP_FILE_NAME, "one");
  // Differs from kOriginator in the last digit of the account number, 9 for 8, which breaks the
  // check digit. The failed set also discards the earlier account, which is why the header then
  // reports that there is none.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "02-0123-0456789-012", VEK_BAD_CHECK_DIGIT);
  testing::ExpectHeaderRefusedTouchingNoFile(VEK_NO_ORIGINATOR_ACCOUNT, OutputPath(),
                                             ReadGolden(GetParam().golden));
}

TEST_P(Bank02BothLayoutsTest, AFailedWriteLeavesTheFileAndTheTotalsAsTheyWere) {
  testing::FaultInjection faults;
  // A fatal failure inside the helper would otherwise return here and let the test go on with a
  // file in an unknown state.
  ASSERT_NO_FATAL_FAILURE(
      testing::ContinueWithAFailingThirdPayment(Batch(GetParam()), folder_.Path(), faults));
  const std::string four_payments = WrittenFile(GetParam());
  faults.Arm(testing::Operation::kWrite, 1, true);
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddTrailer());
  // Comparing the whole file shows that not even part of a trailer stays behind after the failed
  // write.
  EXPECT_EQ(four_payments, WrittenFile(GetParam()));
  // Lets writes succeed again, so the second VekAddTrailer tests the batch and not the fault.
  faults.Arm(testing::Operation::kWrite, 0);
  ASSERT_EQ(VEK_OK, VekAddTrailer()) << "the file stays open for another try";
  EXPECT_TRUE(SameBytes(ReadGolden(GetParam().golden), WrittenFile(GetParam())))
      << "the totals counted no failed payment";
}

TEST_P(Bank02BothLayoutsTest, AnOpenFileKeepsTheLayoutItStartedIn) {
  // The conversion to std::string makes this compare characters; two const char pointers would be
  // compared by address.
  const Layout& other = GetParam().own_layout == std::string("T") ? kFixedWidth : kCommaSeparated;
  const auto write_two_payments = [&](const char* own_layout_after_the_first) {
    StartFile(GetParam());
    // Taken before property 3 changes, so the file read at the end is the one the header opened,
    // whatever the current file name has become.
    const std::string path = OutputPath();
    AddPayment("12.34", "12-3140-0123452-00");
    Set(VEK_PROP_BANK_OWN_LAYOUT, own_layout_after_the_first);
    AddPayment("0.05", "12-3140-0123452-00");
    // Non-fatal because the lambda returns a string. The trailer must also close this run's file
    // before the second run writes to the same name.
    EXPECT_EQ(VEK_OK, VekAddTrailer());
    return ReadFile(path);
  };
  const std::string switched = write_two_payments(other.own_layout);
  // The second run sets property 3 to the value it already has, so both runs make the same calls
  // and differ just in that value. StartFile puts the starting layout back after the first run.
  EXPECT_EQ(write_two_payments(GetParam().own_layout), switched)
      << "property 3 changed after the header mixed in records of the other layout";
}

// ---- comma-separated ----

class Bank02CommaSeparatedTest : public Bank02FormatTest {};

// Field 6 is 7 for codes 50 and 52 and 6 for code 00. The due date comes before the process date,
// both as YYMMDD: 20900702 becomes 900702.
TEST_F(Bank02CommaSeparatedTest, HeaderFieldsOfTheWorkedExamples) {
  const struct {
    const char* code;
    const char* line;
  } cases[] = {
      {"50", "1,,,,020123045678812,7,900702,900701,\r\n"},  // suffix 012 written as 12
      {"52", "1,,,,020123045678812,7,900702,900701,\r\n"},
      {"00", "1,,,,020123045678812,6,900702,900701,\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Clears what the previous case left, the output folder included, so it has to be set again.
    // Code and dates go in before StartFile, because that is where the header is written.
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    Set(VEK_PROP_PROCESS_DATE, "20900701");
    Set(VEK_PROP_DUE_DATE, "20900702");
    Set(VEK_PROP_TRANSACTION_CODE, c.code);
    StartFile(kCommaSeparated);
    EXPECT_EQ(c.line, FinishedRecords()[0]);
  }
}

TEST_F(Bank02CommaSeparatedTest, HeaderMovesPastDatesForward) {
  // Both dates lie before this clock's 10 March 2024, so the header moves each to 240310. The
  // properties change as well, not just the bytes in the file.
  testing::FixedClock clock(2024, 3, 10);
  VekSetProperty(VEK_PROP_PROCESS_DATE, "20240301");
  VekSetProperty(VEK_PROP_DUE_DATE, "20240305");
  StartFile(kCommaSeparated);
  EXPECT_EQ("1,,,,020123045678812,7,240310,240310,\r\n", FinishedRecords()[0]);
  EXPECT_EQ("20240310", Get(VEK_PROP_PROCESS_DATE));
  EXPECT_EQ("20240310", Get(VEK_PROP_DUE_DATE));
  EXPECT_EQ("Direct Credits", Get(VEK_PROP_BATCH_DESCRIPTION));
}

// The hash adds up branch and account number without bank or suffix: 3140 and 0123452 give
// 31400123452, and two such payments make 62800246904. The amount is in cents, 1234 + 5 = 1239.
TEST_F(Bank02CommaSeparatedTest, DetailAndTrailerFields) {
  Set(VEK_PROP_TRANSACTION_CODE, "0052");
  StartFile(kCommaSeparated);
  AddPayment("12.34", "12-3140-0123452-00");
  // Tries to smuggle in a trailer line. The comma, CR and LF each become a blank, which makes the
  // three blanks after "Evil", and the result is cut to 20 characters, leaving seven of the eleven
  // zeros.
  Set(VEK_PROP_OTHER_PARTY_NAME, "Evil,\r\n3,0,0,00000000000");
  AddPayment("0.05", "12-3140-0123452-00");
  const std::vector<std::string> records = FinishedRecords();
  ASSERT_EQ(4u, records.size());
  EXPECT_EQ("2,1231400123452000,52,1234,,,,,,,,,\r\n", records[1]) << "code in two digits";
  EXPECT_EQ("2,1231400123452000,52,5,Evil   3 0 0 0000000,,,,,,,,\r\n", records[2])
      << "a name can neither add fields nor start a line";
  EXPECT_EQ("3,1239,2,62800246904\r\n", records[3]);
}

TEST_F(Bank02CommaSeparatedTest, ValuesThatDoNotFitAreRefusedBeforeWriting) {
  StartFile(kCommaSeparated);
  AddPayment("999999999.99", "12-3140-0123452-00");  // eleven digits of cents
  const std::string one_payment = ReadFile(OutputPath());
  Set(VEK_PROP_AMOUNT, "1000000000.00");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "twelve digits of cents";
  EXPECT_EQ(one_payment, ReadFile(OutputPath()));
  Set(VEK_PROP_AMOUNT, "999999999.99");
  // Nine more payments bring the total to 9999999999.90, which is 999999999990 cents and just fits
  // in 12 digits. An eleventh would make 1099999999989.
  for (int i = 0; i < 9; ++i) ASSERT_EQ(VEK_OK, VekAddDetail()) << "total still fits";
  const std::string ten_payments = ReadFile(OutputPath());
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the total would need 13 digits";
  // Sets the count directly rather than writing 32767 payments. With 0.01 the total still fits in
  // 12 digits, so the count is the one limit that can refuse the payment.
  BatchContext::Global().Totals().SetCount(32767);
  Set(VEK_PROP_AMOUNT, "0.01");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the count would pass 32767";
  EXPECT_EQ(ten_payments, ReadFile(OutputPath()));
}

// Field 6 of the header says whether the batch is of credits (50, 52) or not
// (00); a payment whose code has changed to the other kind since the header,
// or in a continued file since that file was begun, would contradict it.
TEST_F(Bank02CommaSeparatedTest, PaymentsKeepToTheKindOfBatchTheHeaderNames) {
  const struct {
    const char* at_header;
    const char* later;
    int16_t status;
  } cases[] = {
      {"50", "52", VEK_OK},
      {"50", "00", VEK_BAD_TRANSACTION_CODE},
      {"52", "0", VEK_BAD_TRANSACTION_CODE},
      {"00", "50", VEK_BAD_TRANSACTION_CODE},
      {"00", "000", VEK_OK},
  };
  for (const auto& c : cases) {
    for (const bool continued : {false, true}) {
      SCOPED_TRACE(std::string(c.at_header) + " then " + c.later +
                   (continued ? " in a continued file" : ""));
      VekResetAllProperties();
      Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
      Set(VEK_PROP_TRANSACTION_CODE, c.at_header);
      StartFile(kCommaSeparated);
      AddPayment("12.34", "12-3140-0123452-00");
      // In the continued case the new code is already set when the file is reopened. StartFile
      // still expects the header call to succeed; it is the payment that gets refused.
      if (continued) {
        ASSERT_EQ(VEK_OK, VekAddTrailer());
        VekResetAllProperties();
        Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
        Set(VEK_PROP_CREATE_NEW_FILE, "F");
        Set(VEK_PROP_TRANSACTION_CODE, c.later);
        StartFile(kCommaSeparated);
      } else {
        Set(VEK_PROP_TRANSACTION_CODE, c.later);
      }
      // Read after the file was reopened, so the comparison covers the refused payment alone and
      // not what reopening does to the old trailer.
      const std::string before = ReadFile(OutputPath());
      Set(VEK_PROP_AMOUNT, "0.05");
      Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
      EXPECT_EQ(c.status, VekAddDetail());
      if (c.status != VEK_OK) {
        EXPECT_EQ(before, ReadFile(OutputPath()));
      }
      const std::vector<std::string> records = FinishedRecords();
      // A refused payment must not reach the totals: the trailer then shows 1234 cents and one
      // payment, otherwise 1234 + 5 = 1239 and two. Both prefixes are nine characters long, as the
      // substr expects.
      EXPECT_EQ(std::string("3,") + (c.status == VEK_OK ? "1239,2," : "1234,1,"),
                records.back().substr(0, 9));
    }
  }
}

TEST_F(Bank02CommaSeparatedTest, ResumeRestoresTheTrailersTotals) {
  const testing::BatchSpec batch =
      testing::EmptyBatch(kOriginator, "wages", kCommaSeparated.own_layout);
  // The trailer claims four payments although the file has no detail lines, so the right totals
  // can come from nowhere but the trailer itself.
  const std::string old_file =
      "1,,,,020123045678812,7,900702,900701,\r\n3,123456,4,00012345678\r\n";
  ASSERT_EQ(VEK_OK, testing::ContinueFileHolding(batch, folder_.Path(), old_file));
  AddPayment("1.00", "12-3140-0123452-00");
  const std::vector<std::string> records = FinishedRecords();
  ASSERT_EQ(3u, records.size());
  EXPECT_EQ("2,1231400123452000,50,100,,,,,,,,,\r\n", records[1]) << "over the old trailer";
  // 1234.56 + 1.00, 4 + 1, 12345678 + 31400123452
  EXPECT_EQ("3,123556,5,31412469130\r\n", records[2]);
}

TEST_F(Bank02CommaSeparatedTest, DamagedFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kCommaSeparated.golden);
  const std::string trailer = Records(golden).back();
  const std::string body = golden.substr(0, golden.size() - trailer.size());
  // The trailer variants mostly keep the golden body and change one thing, so each refusal points
  // to one check. Offset 21 is field 6 of the header: five characters "1,,,,", fifteen of account
  // and a comma come before it.
  ExpectRefusedAndKept(kCommaSeparated,
                       {
                           {body, "last line is a detail"},
                           {body + "3,133485,4,3065454712\r\n", "hash of 10 digits"},
                           {body + "3,133485,4\r\n", "a field missing"},
                           {body + "3,133485,4,30654547122,\r\n", "a field too many"},
                           {body + "3,13x485,4,30654547122\r\n", "not a number"},
                           {body + "3,0133485,4,30654547122\r\n", "a leading zero"},
                           {body + "3,133485,40000,30654547122\r\n", "count past 32767"},
                           {body + "3,1e+012,0,00000000000\r\n", "a total in exponent form"},
                           {golden.substr(0, golden.size() - 2), "no line end"},
                           {trailer, "a trailer alone"},
                           {"9" + golden.substr(1), "no header line"},
                           {golden.substr(0, 21) + "X" + golden.substr(22), "header of no kind"},
                           {std::string(200, 'x') + "\r\n", "a long last line"},
                           {"x", "far too short"},
                       });
}

// ---- fixed-width ----

class Bank02FixedWidthTest : public Bank02FormatTest {};

TEST_F(Bank02FixedWidthTest, HeaderOfTheWorkedExample) {
  // This clock stands before both dates, so the header leaves them alone. The date is written as
  // DDMMYY, 20300315 becoming 150330, and the number after the customer is the sum of its three
  // pairs.
  testing::FixedClock clock(2030, 3, 1);
  Set(VEK_PROP_PROCESS_DATE, "20300310");
  Set(VEK_PROP_DUE_DATE, "20300315");
  Set(VEK_PROP_CUSTOMER_NUMBER, " 42 ");
  StartFile(kFixedWidth);
  // "BO" with the letter O, 15 + 3 + 30 = 48, customer trimmed and zero-filled.
  EXPECT_EQ(
      "BO150330"
      "0042"
      "048" +
          Spaces(8) + "\r\n",
      FinishedRecords()[0]);
}

// Columns from the start of a payment: "B0", 18 digits of account, 6 blanks, 11 digits of cents, 4
// blanks, bank and branch of the originator, then the customer number at 47. The account is
// widened to 2 + 4 + 8 + 4 digits, so 0456788-017 becomes 00456788 0017.
TEST_F(Bank02FixedWidthTest, DetailAndTrailerFields) {
  Set(VEK_PROP_PROCESS_DATE, "20900701");
  Set(VEK_PROP_CUSTOMER_NUMBER, "7");
  StartFile(kFixedWidth);
  AddPayment("12.34", "02-0123-0456788-017");
  // CR and LF turn into one blank each, so the name cannot begin a record that looks like a
  // trailer. Unlike the bank 03 lines, the outer blanks are trimmed.
  Set(VEK_PROP_OTHER_PARTY_NAME, "  Evil\r\nB0004   ");
  Set(VEK_PROP_OTHER_PARTY_CODE, "ABCDEFGHIJ  KLMN");
  AddPayment("0.05", "12-3140-0123452-005");
  const std::vector<std::string> records = FinishedRecords();
  ASSERT_EQ(4u, records.size());
  const std::string& first = records[1];
  ASSERT_EQ(162u, first.size());
  EXPECT_EQ(
      "B0"
      "020123004567880017",
      first.substr(0, 20))
      << "the digit zero, 18-digit account";
  EXPECT_EQ(Spaces(6) + "00000001234" + Spaces(4) + "020123" + "0007", first.substr(20, 31));
  EXPECT_EQ(
      "N"
      "01072090" +
          Spaces(5) + "\r\n",
      first.substr(146));
  const std::string& second = records[2];
  ASSERT_EQ(162u, second.size());
  EXPECT_EQ("Evil  B0004" + Spaces(9), second.substr(51, 20)) << "cut, trimmed, no new line";
  EXPECT_EQ("ABCDEFGHIJ" + Spaces(2), second.substr(71, 12)) << "cut to 12, then trimmed";
  // Hash: the last suffix digits 7 and 5.
  EXPECT_EQ(
      "B0002"
      "00000001239"
      "0012\r\n",
      records[3]);
}

TEST_F(Bank02FixedWidthTest, ValuesThatDoNotFitAreRefusedBeforeWriting) {
  StartFile(kFixedWidth);
  AddPayment("999999999.99", "12-3140-0123452-00");  // eleven digits of cents
  const std::string before = ReadFile(OutputPath());
  Set(VEK_PROP_AMOUNT, "1000000000.00");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "twelve digits of cents";
  // The first payment already fills the 11 digits of the total: 99999999999 cents plus 1 would be
  // 100000000000.
  Set(VEK_PROP_AMOUNT, "0.01");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the total would need 12 digits";
  BatchContext::Global().Totals().SetCount(9999);
  // A zero amount keeps the total within its 11 digits, so the refusal can come from the count
  // alone. The count is then put back to 1 for the checks that follow.
  Set(VEK_PROP_AMOUNT, "0.00");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the count would need 5 digits";
  BatchContext::Global().Totals().SetCount(1);
  Set(VEK_PROP_CUSTOMER_NUMBER, "12345");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "customer number changed to 5 characters";
  Set(VEK_PROP_CUSTOMER_NUMBER, "1234");
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "02-0123-0456789-012", VEK_BAD_CHECK_DIGIT);
  EXPECT_EQ(VEK_NO_ORIGINATOR_ACCOUNT, VekAddDetail()) << "originating account lost since";
  // Uses the fixed name instead of OutputPath, because setting the customer number renames the
  // current file while the open one stays one.dat.
  EXPECT_EQ(before, ReadFile(folder_.File("one.dat")));
}

// The header's customer number is repeated in every payment record; one
// changed since the header, or in a continued file since that file was begun,
// would give payments another customer than the header's.
TEST_F(Bank02FixedWidthTest, PaymentsKeepTheHeadersCustomerNumber) {
  // The comparison is made on the four characters as written: " 42" is trimmed and zero-filled to
  // 0042 and so matches the header's 42, while an empty number does not.
  const struct {
    const char* later;
    int16_t status;
  } cases[] = {
      {"0042", VEK_OK},  // the same four characters
      {" 42", VEK_OK},
      {"43", VEK_VALUE_DOES_NOT_FIT},
      {"", VEK_VALUE_DOES_NOT_FIT},
  };
  for (const auto& c : cases) {
    for (const bool continued : {false, true}) {
      SCOPED_TRACE(std::string("\"") + c.later + "\"" + (continued ? " in a continued file" : ""));
      VekResetAllProperties();
      Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
      Set(VEK_PROP_CUSTOMER_NUMBER, "42");
      StartFile(kFixedWidth);
      // Kept because a later change of customer number alters the name that OutputPath is built
      // from.
      const std::string path = OutputPath();
      AddPayment("12.34", "02-0123-0456788-017");
      if (continued) {
        ASSERT_EQ(VEK_OK, VekAddTrailer());
        VekResetAllProperties();
        Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
        Set(VEK_PROP_CREATE_NEW_FILE, "F");
        Set(VEK_PROP_CUSTOMER_NUMBER, c.later);
        StartFile(kFixedWidth);  // names the file "one" whatever the number
      } else {
        Set(VEK_PROP_CUSTOMER_NUMBER, c.later);  // renames, the open file stays
      }
      const std::string before = ReadFile(path);
      Set(VEK_PROP_AMOUNT, "0.05");
      Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-005");
      EXPECT_EQ(c.status, VekAddDetail());
      if (c.status != VEK_OK) {
        EXPECT_EQ(before, ReadFile(path));
      }
      // The trailer must still succeed after a refused payment, so the batch can be finished with
      // what it holds.
      ASSERT_EQ(VEK_OK, VekAddTrailer());
      const std::vector<std::string> records = Records(ReadFile(path));
      EXPECT_EQ("0042", records[0].substr(8, 4));
      // Skips the header and the trailer. The bound is written as i + 1 so that nothing is
      // subtracted from the unsigned size.
      for (std::size_t i = 1; i + 1 < records.size(); ++i) {
        // Column 47 follows from the payment's fields before it: 2 + 18 + 6 + 11 + 4 + 6.
        EXPECT_EQ("0042", records[i].substr(47, 4)) << "payment " << i;
      }
      EXPECT_EQ(c.status == VEK_OK ? "B0002" : "B0001", records.back().substr(0, 5));
    }
  }
}

TEST_F(Bank02FixedWidthTest, LongCustomerNumberTouchesNoFile) {
  Set(VEK_PROP_CUSTOMER_NUMBER, "  1234  ");
  StartFile(kFixedWidth);  // four characters once trimmed
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  Set(VEK_PROP_CUSTOMER_NUMBER, "12345");  // renames the file ptmd2345.dat
  testing::ExpectHeaderRefusedTouchingNoFile(VEK_VALUE_DOES_NOT_FIT, OutputPath(),
                                             ReadGolden(kFixedWidth.golden));
  // Selects a new file explicitly, so the header call below does not depend on the mode in force
  // after the check above. The number 12345 stays set on purpose.
  Set(VEK_PROP_CREATE_NEW_FILE, "T");
  Set(VEK_PROP_BANK_OWN_LAYOUT, "T");
  EXPECT_EQ(VEK_OK, VekAddHeader()) << "the comma-separated layout does not write it";
}

TEST_F(Bank02FixedWidthTest, DamagedFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kFixedWidth.golden);
  // A fixed-width trailer takes 22 bytes: "B", 4 digits of count, 11 of cents, 4 of hash, and CR
  // LF.
  const std::string body = golden.substr(0, golden.size() - 22);
  auto with_trailer = [&](const std::string& trailer) { return body + trailer + "\r\n"; };
  // The valid trailer reads B, 0004, 00000133485, 0002. The variants spoil one part each and keep
  // the length, so the size alone cannot give them away; other entries test the size, the header
  // and the line end. Offset 25 is where the header record ends.
  ExpectRefusedAndKept(kFixedWidth,
                       {
                           {body, "last record is a detail"},
                           {golden + "B0004000001334850002\r\n", "a second trailer"},
                           {golden.substr(0, golden.size() - 1), "size off by one"},
                           {with_trailer("X0004000001334850002"), "not a trailer"},
                           {with_trailer("B00x4000001334850002"), "count not digits"},
                           {with_trailer("B0004 00001334850002"), "total with a blank"},
                           {with_trailer("B000400000133485000-"), "hash not digits"},
                           {body + "B0004000001334850002\n\r", "no CR LF"},
                           {golden.substr(25), "no header"},
                           {"XX" + golden.substr(2), "header of another layout"},
                           {"x", "far too short"},
                       });
}

}  // namespace
}  // namespace vekturo
