#include <gtest/gtest.h>

#include "faults/layout_cases.h"
#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::ReadFile;
using testing::ReadGolden;
using testing::Records;
using testing::SameBytes;

constexpr const char* kOriginator = "38-9000-1234560-00";
constexpr const char* kSmallBatch = "bank38/small_batch.kbb";  // golden file
constexpr int16_t kPaymentOriginatorName = 21;
constexpr int16_t kPaymentOriginatorCode = 22;
constexpr int16_t kPaymentOriginatorReference = 23;
constexpr int16_t kPaymentOtherPartyName = 25;
constexpr int16_t kPaymentTransactionCode = 29;

class Bank38FormatTest : public testing::BatchTest {
 protected:
  // The small batch with the payment texts this layout writes in place of the
  // header's: names that are cut but never trimmed, a code written whole
  // however long, commas and line breaks inside texts.
  testing::BatchSpec Batch() {
    return testing::WithPaymentTexts(testing::SmallBatch(kOriginator, "wages"));
  }
  std::string WrittenFile() { return ReadFile(folder_.File("wages.kbb")); }

  void StartOneFile() {
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
    Set(VEK_PROP_FILE_NAME, "one");
    ASSERT_EQ(VEK_OK, VekAddHeader());
  }
  // The account adds 31400123452 to the hash: branch 3140 followed by base number 0123452.
  void SetPayment(const char* amount) {
    Set(VEK_PROP_AMOUNT, amount);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
  }
};

TEST_F(Bank38FormatTest, SmallBatchMatchesTheGoldenFile) {
  testing::ExpectWholeBatchMatchesGolden(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank38FormatTest, ContinuedFileKeepsTheOldTrailerAndCountsOnlyTheNewRun) {
  // The first run ends after two payments. The result has a golden file of its own, whereas banks
  // 30 and 31 compare a continued file with the one written in a single run.
  testing::WriteBatchInTwoRuns(Batch(), folder_.Path(), 2);
  EXPECT_TRUE(SameBytes(ReadGolden("bank38/continued_after_two.kbb"), WrittenFile()));
}

TEST_F(Bank38FormatTest, EmptyExistingFileGetsAHeader) {
  testing::ExpectEmptyFileWrittenAsNew(Batch(), folder_.Path(), kSmallBatch);
}

TEST_F(Bank38FormatTest, HeaderCarriesTheRunDateNotTheBatchDates) {
  testing::FixedClock clock(2024, 3, 5);
  Set(VEK_PROP_CUSTOMER_NUMBER, "0");
  Set(VEK_PROP_DUE_DATE, "20240320");
  StartOneFile();
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  // The clock's date, 5 March 2024, appears twice as 240305. The due date of the 20th is not
  // written, and the property keeps it.
  EXPECT_EQ("1,,0,,3890001234560000,7,240305,240305,,\r\n", Records(ReadFile(OutputPath()))[0]);
  EXPECT_EQ("20240320", Get(VEK_PROP_DUE_DATE));
}

TEST_F(Bank38FormatTest, TrailerHoldsTheTotalsAsTheyStand) {
  const struct {
    double hash;
    const char* line;
    const char* why;
  } cases[] = {
      {0.0, "3,0,0,00000000000\r\n", "a batch with no payments"},
      {1234.0, "3,0,0,00000001234\r\n", "hash zero-filled to 11 digits"},
      {99999999999.0, "3,0,0,99999999999\r\n", "the largest hash, whole"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    StartOneFile();
    // Only the hash is changed, so total and count stay 0 and the line shows its fill alone: 1234
    // gets seven zeros in front, 99999999999 none.
    BatchContext::Global().Totals().SetHashTotal(c.hash);
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    EXPECT_EQ(c.line, Records(ReadFile(OutputPath())).back());
  }
}

TEST_F(Bank38FormatTest, AmountsAreWholeCentsWithoutFill) {
  const struct {
    const char* amount;
    const char* cents;
  } cases[] = {
      {"12.34", "1234"},
      {"0.05", "5"},
      {"0.00", "0"},
      {"0.29", "29"},
      {"9999999999.99", "999999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    StartOneFile();
    SetPayment(c.amount);
    ASSERT_EQ(VEK_OK, VekAddDetail());
    ASSERT_EQ(VEK_OK, VekAddTrailer());
    const std::vector<std::string> records = Records(ReadFile(OutputPath()));
    ASSERT_EQ(3u, records.size());
    // The transaction code is the batch's, 50 unless set.
    EXPECT_EQ(std::string("2,1231400123452000,50,") + c.cents + ",,,,,,,,,,\r\n", records[1]);
    EXPECT_EQ(std::string("3,") + c.cents + ",1,31400123452\r\n", records[2])
        << "the total adds the cents the line shows";
  }
}

// A caller who describes the batch as for every other layout (the payee's
// name, the batch's name, code, reference and transaction code) gets them in
// every payment; a payment's own text, where set, still wins. The golden file
// is made by hand from the record table.
TEST_F(Bank38FormatTest, AnEmptyTextOfThePaymentIsTheBatchsAndASetOneWins) {
  testing::BatchSpec batch = testing::EmptyBatch(kOriginator, "texts");
  batch.header = {{VEK_PROP_ORIGINATOR_NAME, "Kowhai Ltd"},
                  {VEK_PROP_ORIGINATOR_CODE, "PAYROLL"},
                  {VEK_PROP_ORIGINATOR_REFERENCE, "June wages"},
                  {VEK_PROP_TRANSACTION_CODE, "052"}};
  batch.payments = {
      {{VEK_PROP_OTHER_PARTY_ACCOUNT, "01-0902-0260186-00"},
       {VEK_PROP_AMOUNT, "10.00"},
       {VEK_PROP_OTHER_PARTY_NAME, "J Smith"}},
      {{VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"},
       {VEK_PROP_AMOUNT, "5.00"},
       {VEK_PROP_OTHER_PARTY_NAME, "J Smith"},
       {kPaymentOtherPartyName, "Payee Own"},
       {kPaymentOriginatorName, "Own Name"},
       {kPaymentOriginatorCode, "OWN"},
       {kPaymentOriginatorReference, "Own ref"},
       {kPaymentTransactionCode, "50"}},
      {{VEK_PROP_OTHER_PARTY_ACCOUNT, "08-6523-1954520-001"},
       {VEK_PROP_AMOUNT, "100.00"},
       {VEK_PROP_OTHER_PARTY_NAME, "A very long payee name that runs on"},
       {kPaymentOriginatorCode, "OWN3"}},
      // No name at all: neither the payment's own nor the payee's.
      {{VEK_PROP_OTHER_PARTY_ACCOUNT, "25-2500-1234590-001"}, {VEK_PROP_AMOUNT, "0.00"}}};
  testing::ExpectWholeBatchMatchesGolden(batch, folder_.Path(), "bank38/batch_texts.kbb");
}

TEST_F(Bank38FormatTest, EachPaymentTextFallsBackAloneToTheOneOtherLayoutsWrite) {
  struct TextCase {
    int16_t own;
    int16_t batch;      // set as a payment's property when 15, else the header's
    std::size_t field;  // of the payment's line, from 0
    const char* batch_value;
    const char* written;  // when the payment's own is empty
  };
  const TextCase cases[] = {
      {kPaymentOtherPartyName, VEK_PROP_OTHER_PARTY_NAME, 4, "A payee name cut at 20",
       "A payee name cut at "},
      {kPaymentOriginatorName, VEK_PROP_ORIGINATOR_NAME, 9, "Kowhai Ltd", "Kowhai Ltd"},
      {kPaymentOriginatorCode, VEK_PROP_ORIGINATOR_CODE, 10, "PAYROLL", "PAYROLL"},
      {kPaymentOriginatorReference, VEK_PROP_ORIGINATOR_REFERENCE, 11, "June, wages",
       "June  wages"},
      {kPaymentTransactionCode, VEK_PROP_TRANSACTION_CODE, 2, "0052", "52"},
  };
  for (const TextCase& c : cases) {
    for (const bool own_set : {false, true}) {
      SCOPED_TRACE(std::to_string(c.own) + (own_set ? " set" : " empty"));
      if (c.batch != VEK_PROP_OTHER_PARTY_NAME) Set(c.batch, c.batch_value);
      StartOneFile();
      SetPayment("1.00");
      if (c.batch == VEK_PROP_OTHER_PARTY_NAME) Set(c.batch, c.batch_value);
      if (own_set) Set(c.own, "Own");
      ASSERT_EQ(VEK_OK, VekAddDetail());
      ASSERT_EQ(VEK_OK, VekAddTrailer());
      const std::string line = Records(ReadFile(OutputPath()))[1];
      std::vector<std::string> fields(1);
      for (char ch : line.substr(0, line.size() - 2)) {
        if (ch == ',') {
          fields.emplace_back();
        } else {
          fields.back() += ch;
        }
      }
      ASSERT_EQ(14u, fields.size()) << line;
      EXPECT_EQ(own_set ? "Own" : c.written, fields[c.field]) << line;
      VekResetAllProperties();
      Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    }
  }
}

TEST_F(Bank38FormatTest, ValuesThatDoNotFitAreRefusedBeforeWriting) {
  StartOneFile();
  const std::string before = ReadFile(OutputPath());
  SetPayment("10000000000.00");  // 13 digits of cents
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail());
  BatchContext::Global().Totals().SetTotalCents(1000000000000000000);  // 19 digits of cents
  SetPayment("0.01");
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the total would need 19 digits";
  BatchContext::Global().Totals().SetTotalCents(0);
  BatchContext::Global().Totals().SetCount(32767);
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the count would pass 32767";
  EXPECT_EQ(before, ReadFile(OutputPath()));
  EXPECT_EQ(32767, BatchContext::Global().Totals().Count());
  EXPECT_EQ(0.0, BatchContext::Global().Totals().HashTotal());
}

TEST_F(Bank38FormatTest, TrailerTotalIsTheSumOfTheCentsWrittenHoweverLarge) {
  // Near 15 digits of cents, a dollar sum in binary drifts by a fraction of a
  // cent with each small payment added; past them it cannot hold every cent.
  StartOneFile();
  for (int i = 0; i < 900; ++i) {
    SetPayment("9999999999.99");
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
  for (int i = 0; i < 999; ++i) {
    SetPayment("0.01");
    ASSERT_EQ(VEK_OK, VekAddDetail());
  }
  BatchTotals& totals = BatchContext::Global().Totals();
  const BatchTotals before = totals;
  totals.SetTotalCents(999999999999999);
  const std::string file = ReadFile(OutputPath());
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail()) << "the total would need 16 digits";
  EXPECT_EQ(file, ReadFile(OutputPath()));
  totals = before;
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::string trailer = Records(ReadFile(OutputPath())).back();
  EXPECT_EQ("3,900000000000099,1899,", trailer.substr(0, 23));
}

TEST_F(Bank38FormatTest, RecordStructureSurvivesAnyText) {
  // No caller's text may add a field or start a line, in the header or a detail.
  Set(VEK_PROP_CUSTOMER_NUMBER, "12,34\r\n");
  StartOneFile();
  SetPayment("1.00");
  Set(kPaymentTransactionCode, "5,0");
  Set(kPaymentOtherPartyName, "Evil,\r\n3,0,0,0");
  Set(kPaymentOriginatorReference, "\r\n1,,");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::vector<std::string> records = Records(ReadFile(OutputPath()));
  ASSERT_EQ(3u, records.size());
  EXPECT_EQ("1,,12 34  ,,3890001234560000,7,900615,900615,,\r\n", records[0]);
  EXPECT_EQ("2,1231400123452000,5 0,100,Evil   3 0 0 0,,,,,,,  1  ,,\r\n", records[1]);
}

TEST_F(Bank38FormatTest, NoOriginatingAccountIsRefusedBeforeAnyFileIsTouched) {
  // This account is accepted. The later one fails its check digit and must not leave this one in
  // force, or the header would carry an account the caller meant to replace.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kOriginator);
  Set(VEK_PROP_FILE_NAME, "one");
  // A refused account leaves the layout chosen but no account to write.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "38-9000-1234567-00", VEK_BAD_CHECK_DIGIT);
  testing::ExpectHeaderRefusedTouchingNoFile(VEK_NO_ORIGINATOR_ACCOUNT, OutputPath(),
                                             ReadGolden(kSmallBatch));
}

}  // namespace
}  // namespace vekturo
