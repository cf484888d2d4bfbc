/*
 * Tests the layout chosen by an originating account starting 06-0501: plain text, one line of nine
 * comma-separated fields per payment, with nothing written for the header or the trailer. Tests
 * that write by hand set properties, call VekAddHeader, VekAddDetail and VekAddTrailer in that
 * order, then compare the bytes on disk. Properties and the totals in BatchContext::Global() are
 * shared state that outlasts a single call, so a test that writes several files resets the
 * properties between them. Whole batches, split batches and damaged files go through the shared
 * helpers, which take the golden file or the bytes to start from.
 */
#include <gtest/gtest.h>

#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::PropertyList;
using testing::ReadFile;
using testing::ReadGolden;
using testing::Records;

constexpr const char* kOriginator = "06-0501-1234560-00";
constexpr const char* kSmallBatch = "bank06/small_batch.blk";  // golden file

class Bank06FormatTest : public testing::BatchTest {
 protected:
  testing::BatchSpec Batch() { return testing::SmallBatch(kOriginator, "wages"); }
  // Batch() and ContinueFile both name their file "wages", so this reads what they wrote; files
  // from StartOneFile are read through OutputPath().
  std::string WrittenFile() { return ReadFile(folder_.File("wages.blk")); }

  // Opens a new file "one.blk" with the header properties given.
  void StartOneFile(const PropertyList& header) {
    // The account goes in before the name: the bare "one" then reads back as "one.blk", the
    // extension of this layout.
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    testing::SetAll(header);
    Set(VEK_PROP_FILE_NAME, "one");
    ASSERT_EQ("one.blk", Get(VEK_PROP_FILE_NAME));
    ASSERT_EQ(VEK_OK, VekAddHeader());
  }

  // Tries to continue `bytes` as an existing wages.blk.
  int16_t ContinueFile(const std::string& bytes) {
    return testing::ContinueFileHolding(testing::EmptyBatch(kOriginator, "wages"), folder_.Path(),
                                        bytes);
  }
};

TEST_F(Bank06FormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

// With no header or trailer in the file, a continued batch simply adds lines after the last one,
// so no split may leave a mark in the bytes.
TEST_F(Bank06FormatTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

// The properties set before VekAddHeader, those set before VekAddDetail, the exact file expected,
// and the rule that a failure message names.
struct LineCase {
  PropertyList header;
  PropertyList payment;
  const char* line;
  const char* why;
};

TEST_F(Bank06FormatTest, PaymentLinesFollowTheFieldTable) {
  // Field order: amount, account, name, the originator's reference, code and particulars, then the
  // other party's reference, code and particulars. The account is always 16 digits without dashes,
  // so 12-3140-0123452-00 becomes 1231400123452000, its suffix 00 padded to 000. An unset field
  // stays empty but keeps its comma.
  const LineCase cases[] = {
      {{{VEK_PROP_ORIGINATOR_REFERENCE, "WAGES 0105"}, {VEK_PROP_ORIGINATOR_PARTICULARS, "ACME"}},
       {{VEK_PROP_AMOUNT, "1234.50"},
        {VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"},
        {VEK_PROP_OTHER_PARTY_NAME, "Payee Ltd"},
        {VEK_PROP_OTHER_PARTY_REFERENCE, "INV 77"},
        {VEK_PROP_OTHER_PARTY_CODE, "C1"},
        {VEK_PROP_OTHER_PARTY_PARTICULARS, "P1"}},
       "1234.50,1231400123452000,Payee Ltd,WAGES 0105,,ACME,INV 77,C1,P1\r\n",
       "every field in its place"},
      {{},
       {{VEK_PROP_AMOUNT, "5.00"}, {VEK_PROP_OTHER_PARTY_ACCOUNT, "08-6523-1954520-023"}},
       "5.00,0865231954520023,,,,,,,\r\n",
       "a 3-digit suffix 023 is written whole (one of 100 or more is refused)"},
      {{},
       {{VEK_PROP_AMOUNT, "  7.05"},
        {VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"},
        {VEK_PROP_OTHER_PARTY_NAME, "Abcdefghijklmnopqrstuvwxy"}},
       "7.05,1231400123452000,Abcdefghijklmnopqrst,,,,,,\r\n",
       "a name of 25 is written as its first 20; the amount loses its blanks"},
      {{{VEK_PROP_ORIGINATOR_CODE, "  X  "}},
       {{VEK_PROP_AMOUNT, "-0.00"},
        {VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"},
        {VEK_PROP_OTHER_PARTY_NAME, "  Payee Ltd  "}},
       "0.00,1231400123452000,Payee Ltd,,X,,,,\r\n",
       "texts lose their blanks; zero is written without a sign"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Without the reset, a reference or name from one case would show up in the next, which
    // expects empty fields. The output folder has to be set again after it.
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    StartOneFile(c.header);
    testing::SetAll(c.payment);
    ASSERT_EQ(VEK_OK, VekAddDetail());
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    // Compares the whole file, so a stray byte from the header or trailer would fail here too.
    EXPECT_EQ(c.line, ReadFile(OutputPath()));
  }
}

TEST_F(Bank06FormatTest, RecordStructureSurvivesAnyText) {
  // Holds the characters that would break a record: a comma would add a field, and CR LF would
  // start a new line.
  const std::string evil = "a,b\r\nc";
  StartOneFile({{VEK_PROP_ORIGINATOR_REFERENCE, evil},
                {VEK_PROP_ORIGINATOR_CODE, evil},
                {VEK_PROP_ORIGINATOR_PARTICULARS, evil}});
  testing::SetAll({{VEK_PROP_AMOUNT, "1.00"},
                   {VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"},
                   {VEK_PROP_OTHER_PARTY_NAME, evil},
                   {VEK_PROP_OTHER_PARTY_REFERENCE, evil},
                   {VEK_PROP_OTHER_PARTY_CODE, evil},
                   {VEK_PROP_OTHER_PARTY_PARTICULARS, evil}});
  ASSERT_EQ(VEK_OK, VekAddDetail());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  // Comma, CR and LF each become one blank, so CR LF leaves two: "a,b\r\nc" turns into "a b  c"
  // and the line still has its eight commas.
  EXPECT_EQ("1.00,1231400123452000,a b  c,a b  c,a b  c,a b  c,a b  c,a b  c,a b  c\r\n",
            ReadFile(OutputPath()));
  EXPECT_EQ(evil, Get(VEK_PROP_OTHER_PARTY_NAME)) << "the property keeps what the caller gave";
}

TEST_F(Bank06FormatTest, HeaderAndTrailerWriteNothing) {
  clock_.Set({2024, 3, 10});
  Set(VEK_PROP_PROCESS_DATE, "20240301", VEK_BAD_DATE);  // a date in the past is kept
  // Later than the process date just kept, yet still before the clock's 10 March.
  Set(VEK_PROP_DUE_DATE, "20240305");
  StartOneFile({});
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ("", ReadFile(OutputPath()));
  // The test sets no description and the file shows none, but the batch still fills in its default
  // and moves both past dates to today.
  EXPECT_EQ("Direct Credits", Get(VEK_PROP_BATCH_DESCRIPTION));
  EXPECT_EQ("20240310", Get(VEK_PROP_PROCESS_DATE));
  EXPECT_EQ("20240310", Get(VEK_PROP_DUE_DATE));
}

TEST_F(Bank06FormatTest, TotalsCountEveryLineWritten) {
  StartOneFile({});
  testing::SetAll(
      {{VEK_PROP_AMOUNT, "12.30"}, {VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"}});
  ASSERT_EQ(VEK_OK, VekAddDetail());
  // The other party's account is still set from the first payment, so this one goes to the same
  // account.
  Set(VEK_PROP_AMOUNT, "0.70");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  const BatchTotals& totals = BatchContext::Global().Totals();
  EXPECT_EQ(2, totals.Count());
  EXPECT_EQ(1300, totals.TotalCents());
  // The branch and base number are read as one number, 31400123452 for 12-3140-0123452, and added
  // once per payment: twice gives 62800246904.
  EXPECT_DOUBLE_EQ(62800246904.0, totals.HashTotal());
}

TEST_F(Bank06FormatTest, DamagedOrForeignFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kSmallBatch);
  // All records but the last. The lines appended to it below differ from a valid last line in one
  // detail, so the refusal has to come from checking that last line.
  const std::string body = golden.substr(0, golden.size() - Records(golden).back().size());
  const std::string damaged[] = {
      golden.substr(0, golden.size() - 2),                  // no line end
      golden.substr(0, golden.size() - 1),                  // CR without LF
      body + "0.00,2525001234590001,Zero Test,,,,,\r\n",    // a field missing
      body + "0.00,2525001234590001,Zero Test,,,,,,,\r\n",  // a field too many
      body + "0.0,2525001234590001,Zero Test,,,,,,\r\n",    // one decimal
      body + "0.00,252500123459001,Zero Test,,,,,,\r\n",    // 15-digit account
      body + "0.00,2525001234590101,Zero Test,,,,,,\r\n",   // suffix not 0..
      body + "\r\n",                                        // an empty last line
      ReadGolden("bank01/small_batch.txt"),                 // another layout
      "x\r\n",
      std::string(600, 'x') + "\r\n",  // a long last line
  };
  const testing::BatchSpec continuing = testing::EmptyBatch(kOriginator, "wages");
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.substr(bytes.size() > 60 ? bytes.size() - 60 : 0));
    testing::ExpectContinuationRefused(continuing, folder_.Path(), bytes);
  }
}

TEST_F(Bank06FormatTest, ContinuedFileWithALongLastLineGrowsAtItsEnd) {
  // An amount text of 300 digits makes a line longer than any one read.
  const std::string amount = std::string(298, '0') + "1.00";
  const std::string line = amount + ",1231400123452000,,,,,,,\r\n";
  ASSERT_EQ(VEK_OK, ContinueFile(line));
  testing::SetAll(
      {{VEK_PROP_AMOUNT, "2.00"}, {VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"}});
  ASSERT_EQ(VEK_OK, VekAddDetail());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  // The old line must come through byte for byte, zeros included, with the new one directly after
  // it.
  EXPECT_EQ(line + "2.00,1231400123452000,,,,,,,\r\n", WrittenFile());
}

TEST_F(Bank06FormatTest, EmptyExistingFileIsWrittenAsANewOne) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

}  // namespace
}  // namespace vekturo
