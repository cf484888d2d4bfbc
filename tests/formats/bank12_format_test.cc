/*
 * Checks the comma-separated file written for an originating account at bank 12, and the rules for
 * continuing one. A record has twelve fields, and CR LF stands between records, not after them, so
 * a writer must know whether the file already holds a record. Header and trailer write no bytes;
 * VekAddHeader settles the dates, and VekAddDetail then writes a record at once from the
 * properties set on the global batch. Records repeat the originating account, so that property is
 * still needed after the header.
 */
#include <gtest/gtest.h>

#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/faulty_file_system.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::PropertyList;
using testing::ReadFile;
using testing::ReadGolden;

constexpr const char* kOriginator = "12-3140-1234560-00";
constexpr const char* kSmallBatch = "bank12/small_batch.csv";  // golden file

class Bank12FormatTest : public testing::BatchTest {
 protected:
  testing::BatchSpec Batch() { return testing::SmallBatch(kOriginator, "wages"); }
  std::string WrittenFile() { return ReadFile(folder_.File("wages.csv")); }

  // Opens a new file "one.csv" for the originating account, header properties given.
  void StartOneFile(const char* originator, const PropertyList& header) {
    // The account is a parameter because the worked example uses another one than kOriginator. It
    // is set ahead of the name, which then reads back with .csv.
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, originator);
    testing::SetAll(header);
    Set(VEK_PROP_FILE_NAME, "one");
    ASSERT_EQ("one.csv", Get(VEK_PROP_FILE_NAME));
    ASSERT_EQ(VEK_OK, VekAddHeader());
  }

  // Sets amount, account and name only. The payee's particulars, code and reference keep what the
  // test set earlier, which RecordStructureSurvivesAnyText relies on.
  void AddPayment(const char* amount, const char* name) {
    testing::SetAll({{VEK_PROP_AMOUNT, amount},
                     {VEK_PROP_OTHER_PARTY_ACCOUNT, "01-0902-1234560-00"},
                     {VEK_PROP_OTHER_PARTY_NAME, name}});
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }

  // Tries to continue `bytes` as an existing wages.csv.
  int16_t ContinueFile(const std::string& bytes) {
    return testing::ContinueFileHolding(testing::EmptyBatch(kOriginator, "wages"), folder_.Path(),
                                        bytes);
  }
};

TEST_F(Bank12FormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

// The first run leaves its last record without a line end, so the run that continues has to supply
// the one CR LF at the joint.
TEST_F(Bank12FormatTest, ContinuedFileEqualsTheWholeBatch) {
  testing::ExpectEverySplitMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank12FormatTest, WorkedExampleAndRecordSeparators) {
  // The clock stands on the due date itself, so the date is not past and comes out unmoved as
  // 2010/03/15.
  clock_.Set({2010, 3, 15});
  StartOneFile("12-3140-0123452-00",
               {{VEK_PROP_BATCH_DESCRIPTION, "Direct Credits"}, {VEK_PROP_DUE_DATE, "20100315"}});
  testing::SetAll({{VEK_PROP_AMOUNT, "250.00"},
                   {VEK_PROP_OTHER_PARTY_PARTICULARS, "P1"},
                   {VEK_PROP_OTHER_PARTY_CODE, "C1"},
                   {VEK_PROP_OTHER_PARTY_REFERENCE, "R1"},
                   {VEK_PROP_OTHER_PARTY_ACCOUNT, "01-0902-1234560-00"},
                   {VEK_PROP_OTHER_PARTY_NAME, "Payee Ltd"}});
  ASSERT_EQ(VEK_OK, VekAddDetail());
  // Field order: description, due date, originating account, amount, payee's particulars, code and
  // reference, payee's account, originator's particulars, code and reference, payee's name. The
  // originator's three texts are not set here, hence the four commas in a row before the name.
  const std::string first =
      "Direct Credits,2010/03/15,1231400123452000,250.00,P1,C1,R1,0109021234560000,,,,Payee Ltd";
  EXPECT_EQ(first, ReadFile(OutputPath())) << "one payment: no CR LF at all";
  // Properties outlive a payment, so a second call with nothing set in between writes the same
  // record again, this time with CR LF before it.
  ASSERT_EQ(VEK_OK, VekAddDetail());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ(first + "\r\n" + first, ReadFile(OutputPath())) << "the second record follows CR LF";
}

// Amount and payee's account are the same for all rows; only the header texts and the payee's name
// vary.
struct RecordCase {
  PropertyList header;
  const char* name;
  const char* record;
  const char* why;
};

TEST_F(Bank12FormatTest, TextsAreTrimmedAndCut) {
  // Trimming comes before cutting, which the last row shows: "  Reference   7" loses its two
  // leading blanks, leaving 13 characters, and the cut to 12 then drops the 7. The three inner
  // blanks now end the field and are kept. Cutting first would have left just "Reference".
  const RecordCase cases[] = {
      {{{VEK_PROP_BATCH_DESCRIPTION, "Abcdefghijklmnopqrstuvwxyz1234"}},
       "Payee",
       "Abcdefghijklmnopqrst,2090/06/15,1231401234560000,1.00,,,,0109021234560000,,,,Payee",
       "a description of 30 is written as its first 20"},
      {{},
       "Abcdefghijklmnopqrstuvwxyz12345678901234",
       "Direct Credits,2090/06/15,1231401234560000,1.00,,,,0109021234560000,,,,"
       "Abcdefghijklmnopqrstuvwxyz123456",
       "a name of 40 is written as its first 32"},
      {{{VEK_PROP_ORIGINATOR_PARTICULARS, "  Wages  "},
        {VEK_PROP_ORIGINATOR_CODE, " C "},
        {VEK_PROP_ORIGINATOR_REFERENCE, "  Reference   7"}},
       "  Payee  ",
       "Direct Credits,2090/06/15,1231401234560000,1.00,,,,0109021234560000,Wages,C,Reference   ,"
       "Payee",
       "the originator's texts are trimmed, then cut to 12"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Clears the texts of the row before, and the folder with them. No row sets a due date, so the
    // 2090/06/15 in the expected records is filled in by the library.
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    StartOneFile(kOriginator, c.header);
    AddPayment("1.00", c.name);
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    EXPECT_EQ(c.record, ReadFile(OutputPath()));
  }
}

TEST_F(Bank12FormatTest, RecordStructureSurvivesAnyText) {
  // All eight free texts get this value, so a field that is written without turning comma, CR and
  // LF into blanks would show up as a thirteenth field or a second line.
  const std::string evil = "a,b\r\nc";
  StartOneFile(kOriginator, {{VEK_PROP_BATCH_DESCRIPTION, evil},
                             {VEK_PROP_ORIGINATOR_PARTICULARS, evil},
                             {VEK_PROP_ORIGINATOR_CODE, evil},
                             {VEK_PROP_ORIGINATOR_REFERENCE, evil}});
  testing::SetAll({{VEK_PROP_OTHER_PARTY_PARTICULARS, evil},
                   {VEK_PROP_OTHER_PARTY_CODE, evil},
                   {VEK_PROP_OTHER_PARTY_REFERENCE, evil}});
  AddPayment("1.00", evil.c_str());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ(
      "a b  c,2090/06/15,1231401234560000,1.00,a b  c,a b  c,a b  c,0109021234560000,"
      "a b  c,a b  c,a b  c,a b  c",
      ReadFile(OutputPath()));
}

TEST_F(Bank12FormatTest, HeaderAndTrailerWriteNothing) {
  clock_.Set({2024, 3, 10});
  Set(VEK_PROP_PROCESS_DATE, "20240301", VEK_BAD_DATE);  // a date in the past is kept
  Set(VEK_PROP_DUE_DATE, "20240305");
  // Adding the header moves the process date of 1 March and the due date of 5 March up to the
  // clock's 10 March.
  StartOneFile(kOriginator, {});
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ("", ReadFile(OutputPath()));
  EXPECT_EQ("Direct Credits", Get(VEK_PROP_BATCH_DESCRIPTION));
  EXPECT_EQ("20240310", Get(VEK_PROP_PROCESS_DATE));
  EXPECT_EQ("20240310", Get(VEK_PROP_DUE_DATE));
}

TEST_F(Bank12FormatTest, NoOriginatingAccountTouchesNoFile) {
  // A valid account comes first so that the name gets its .csv. The failed set then takes the
  // account away but leaves the name, so the missing account is what the header is refused for.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
  Set(VEK_PROP_FILE_NAME, "wages");
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "12-3140-0123456-00", VEK_BAD_CHECK_DIGIT);  // no account now
  ASSERT_EQ("wages.csv", Get(VEK_PROP_FILE_NAME));
  testing::ExpectHeaderRefusedTouchingNoFile(VEK_NO_ORIGINATOR_ACCOUNT, folder_.File("wages.csv"),
                                             "left as it was");
}

// Every record repeats the originating account, which can be emptied after
// the header: the record is refused, so that the file stays one that a later
// run can continue.
TEST_F(Bank12FormatTest, RecordWithoutTheOriginatingAccountIsNotWritten) {
  StartOneFile(kOriginator, {});
  AddPayment("1.00", "First");
  const std::string before = ReadFile(OutputPath());
  // Emptying the account is accepted; the refusal comes at the next record, which is neither
  // written nor counted.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "");
  Set(VEK_PROP_AMOUNT, "2.00");
  EXPECT_EQ(VEK_NO_ORIGINATOR_ACCOUNT, VekAddDetail());
  EXPECT_EQ(1, BatchContext::Global().Totals().Count());
  // With the account back, the same batch goes on without a new header.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
  AddPayment("2.00", "Second");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ(before + "\r\n" +
                "Direct Credits,2090/06/15,1231401234560000,2.00,,,,0109021234560000,,,,Second",
            ReadFile(OutputPath()));
}

// A record that did not reach the file leaves it as it was: the next record
// is still the file's first (no CR LF before it), or still needs its CR LF.
TEST_F(Bank12FormatTest, FailedRecordKeepsTheFileAndItsSeparators) {
  testing::FaultInjection faults;
  StartOneFile(kOriginator, {});
  testing::SetAll(
      {{VEK_PROP_AMOUNT, "1.00"}, {VEK_PROP_OTHER_PARTY_ACCOUNT, "01-0902-1234560-00"}});
  // Armed with 1, the next write fails; armed with 0, writes go through again. A short write can
  // leave part of a record behind, and the file must still read as empty afterwards.
  faults.Arm(testing::Operation::kWrite, 1, /*short_write=*/true);
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddDetail());
  EXPECT_EQ("", ReadFile(OutputPath()));
  faults.Arm(testing::Operation::kWrite, 0);
  AddPayment("1.00", "First");
  // The same failure with one record in place. A separator left behind by the failed try would
  // appear twice in the final file, and one wrongly taken as written would be missing.
  faults.Arm(testing::Operation::kWrite, 1, /*short_write=*/true);
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddDetail());
  EXPECT_EQ(1, BatchContext::Global().Totals().Count()) << "a failed record is not counted";
  faults.Arm(testing::Operation::kWrite, 0);
  AddPayment("2.00", "Second");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ(
      "Direct Credits,2090/06/15,1231401234560000,1.00,,,,0109021234560000,,,,First\r\n"
      "Direct Credits,2090/06/15,1231401234560000,2.00,,,,0109021234560000,,,,Second",
      ReadFile(OutputPath()));
  EXPECT_EQ(2, BatchContext::Global().Totals().Count());
}

TEST_F(Bank12FormatTest, DamagedOrForeignFilesAreRefusedAndKeptAsTheyWere) {
  const std::string golden = ReadGolden(kSmallBatch);
  // `body` runs up to and including the last CR LF; `record` is the rest, as the golden file has
  // no line end after its last record.
  const std::string body = golden.substr(0, golden.rfind("\r\n") + 2);
  const std::string record = golden.substr(body.size());
  // A closing CR LF is damage in this layout, since it announces a record that does not follow.
  // The altered last records break one rule each: 11 or 13 fields instead of 12, a date without
  // slashes, a 15-digit originating account, an amount without cents, a letter in the payee's
  // account.
  const std::string damaged[] = {
      golden + "\r\n",  // ends with a line end
      golden + "\r",
      body + "Direct Credits,2090/07/02,1231401234560000,0.00,,,,2525001234590001,,,",  // 11 fields
      body + "Direct Credits,2090/07/02,1231401234560000,0.00,,,,2525001234590001,,,,,x",
      body + "Direct Credits,20900702,1231401234560000,0.00,,,,2525001234590001,,,,x",
      body + "Direct Credits,2090/07/02,123140123456000,0.00,,,,2525001234590001,,,,x",
      body + "Direct Credits,2090/07/02,1231401234560000,0,,,,2525001234590001,,,,x",
      body + "Direct Credits,2090/07/02,1231401234560000,0.00,,,,25250012345900x1,,,,x",
      body.substr(0, body.size() - 2) + "\n" + record,  // LF without CR
      ReadGolden("bank01/small_batch.txt"),             // another layout
      "x",
      std::string(600, 'x'),  // a long last line
  };
  const testing::BatchSpec continuing = testing::EmptyBatch(kOriginator, "wages");
  for (const std::string& bytes : damaged) {
    // The last 60 bytes are enough to tell the rows apart. The comparison keeps size() - 60 from
    // wrapping for the one-byte file.
    SCOPED_TRACE(bytes.substr(bytes.size() > 60 ? bytes.size() - 60 : 0));
    testing::ExpectContinuationRefused(continuing, folder_.Path(), bytes);
  }
}

TEST_F(Bank12FormatTest, ContinuedFileMovesPastDatesForward) {
  const std::string old_record =
      "Direct Credits,2024/03/01,1231401234560000,1.00,,,,0109021234560000,,,,Old";
  testing::WriteFile(folder_.File("wages.csv"), old_record);
  clock_.Set({2024, 3, 10});
  // "F" asks to continue the file written above, so that file has to exist before VekAddHeader
  // runs.
  Set(VEK_PROP_CREATE_NEW_FILE, "F");
  Set(VEK_PROP_PROCESS_DATE, "20240301", VEK_BAD_DATE);  // a date in the past is kept
  Set(VEK_PROP_DUE_DATE, "20240305");
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
  Set(VEK_PROP_FILE_NAME, "wages");
  ASSERT_EQ(VEK_OK, VekAddHeader());
  EXPECT_EQ("Direct Credits", Get(VEK_PROP_BATCH_DESCRIPTION));
  EXPECT_EQ("20240310", Get(VEK_PROP_PROCESS_DATE));
  AddPayment("2.00", "New");
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  // The old record keeps its 2024/03/01: continuing only appends, and the moved date shows in the
  // new record alone.
  EXPECT_EQ(old_record + "\r\n" +
                "Direct Credits,2024/03/10,1231401234560000,2.00,,,,0109021234560000,,,,New",
            WrittenFile());
}

// An empty file holds no record to be separated from, so its first payment must go in without a
// leading CR LF.
TEST_F(Bank12FormatTest, EmptyExistingFileIsWrittenAsANewOne) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

}  // namespace
}  // namespace vekturo
