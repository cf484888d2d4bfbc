// VekReadFile on the golden files, on every cut and every changed byte of
// them, and on files another program could have written in a layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "vekturo.h"

namespace vekturo {
namespace {

// A golden file as its record table gives it, read field by field.
struct GoldenCase {
  const char* golden;
  const char* layout;
  const char* trailer_count;  // properties 31-33 as the file writes them
  const char* trailer_total;
  const char* trailer_hash;
  int16_t name_property;   // where the payee's name is read back
  const char* first_name;  // payment 1
  const char* third_name;  // payment 3, whose name held a line break
  int16_t batch_property;  // one batch value the file holds
  const char* batch_value;
  bool has_trailer;
};

std::ostream& operator<<(std::ostream& out, const GoldenCase& c) { return out << c.golden; }

const GoldenCase kGoldens[] = {
    {"bank01/small_batch.txt", "01", "4", "1334.85", "30654547122", 15, "Smith  John",
     "Line  Break Ltd", VEK_PROP_PROCESS_DATE, "20900701", true},
    {"bank02/small_batch.afi", "02csv", "4", "1334.85", "30654547122", 15, "Smith  John",
     "Line  Break Ltd", VEK_PROP_ORIGINATOR_ACCOUNT, "0201230456788012", true},
    {"bank02/small_batch.dat", "02fixed", "0004", "1334.85", "0002", 15, "Smith, John",
     "Line  Break Ltd", VEK_PROP_CUSTOMER_NUMBER, "1234", true},
    {"bank03/small_batch.dbk", "03", "", "", "", 15, "  SMITH, JOHN", "LINE  BREAK LTD",
     VEK_PROP_ORIGINATOR_ACCOUNT, "0301231234560000", false},
    {"bank03_branch1353/small_batch.aba", "03-1353", "000004", "1334.85", "", 15, "Smith, John",
     "Line  Break Ltd", VEK_PROP_ORIGINATOR_NAME, "Acme Payroll Services Limi", true},
    {"bank06/small_batch.blk", "06", "", "", "", 15, "Smith  John", "Line  Break Ltd",
     VEK_PROP_ORIGINATOR_REFERENCE, "Week 26  pay", false},
    {"bank12/small_batch.csv", "12", "", "", "", 15, "Smith  John", "Line  Break Ltd",
     VEK_PROP_BATCH_DESCRIPTION, "Direct Credits", false},
    {"bank15/small_batch.tsb", "15", "0004", "1334.85", "0002", 15, "Smith, John",
     "Line  Break Ltd", VEK_PROP_ORIGINATOR_ACCOUNT, "1539001234560000", true},
    {"bank30/small_batch.txt", "30", "0004", "1334.85", "7122", 15, "Smith, John",
     "Line  Break Ltd", VEK_PROP_ORIGINATOR_PARTICULARS, "Wages June", true},
    {"bank31/small_batch.txt", "31", "", "", "", 15, "Smith, John", "Line  Break Ltd",
     VEK_PROP_DUE_DATE, "20900702", false},
    {"bank38/small_batch.kbb", "38", "4", "1334.85", "30654547122", 25, "  Smith  John  ",
     "Line  Break Ltd", VEK_PROP_CUSTOMER_NUMBER, "1234", true},
    {"bank38/continued_after_two.kbb", "38", "4", "1334.85", "30654547122", 25, "  Smith  John  ",
     "Line  Break Ltd", VEK_PROP_ORIGINATOR_ACCOUNT, "3890001234560000", true},
    {"imp/small_batch.imp", "imp", "000004", "1334.85", "", 15, "Smith, John", "Line  Break Ltd",
     VEK_PROP_DUE_DATE, "20900702", true},
    {"mt9/small_batch.mt9", "mt9", "", "1334.85", "30654547122", 15, "Smith, John",
     "Line  Break Ltd", VEK_PROP_ORIGINATOR_ACCOUNT, "0865231954520025", true},
    {"pc1/small_batch.pc1", "pc1", "", "1334.85", "30654547122", 15, "Smith, John",
     "Line  Break Ltd", VEK_PROP_CUSTOMER_NUMBER, "34", true},
};

const char* const kAccounts[] = {"1231400123452000", "0109021234560000", "0865231954520001",
                                 "2525001234590001"};
const char* const kAmounts[] = {"1234.56", "0.29", "100.00", "0.00"};

// Every file below tests/golden, those added later included, is a complete
// batch that reads with its four payments.
TEST(GoldenFilesTest, EveryGoldenFileReadsWithStatusZero) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VEK_GOLDEN_DIR)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string path = entry.path().string();
    EXPECT_EQ(VEK_OK, VekReadFile(path.c_str()))
        << path << ": " << VekGetReadProperty(0, VEK_PROP_PROBLEM);
    EXPECT_EQ(4, VekGetReadCount()) << path;
  }
  EXPECT_GE(files, 15);
}

class ReadFileTest : public ::testing::TestWithParam<GoldenCase> {
 protected:
  // Writes `bytes` to a file named as the golden one and reads it.
  int16_t ReadBytes(const std::string& bytes, const std::string& name = "") {
    const std::string golden = GetParam().golden;
    const std::string path =
        folder_.File(name.empty() ? golden.substr(golden.find('/') + 1) : name);
    testing::WriteFile(path, bytes);
    return VekReadFile(path.c_str());
  }

  std::string Golden() const { return testing::ReadGolden(GetParam().golden); }

  testing::ScratchFolder folder_;
};

TEST_P(ReadFileTest, AGoldenFileReadsWholeWithItsPaymentsAndTotals) {
  const GoldenCase& c = GetParam();
  const std::string path = std::string(VEK_GOLDEN_DIR) + "/" + c.golden;
  ASSERT_EQ(VEK_OK, VekReadFile(path.c_str())) << VekGetReadProperty(0, VEK_PROP_PROBLEM);
  EXPECT_STREQ(c.layout, VekGetReadProperty(0, VEK_PROP_LAYOUT));
  ASSERT_EQ(4, VekGetReadCount());
  for (int32_t n = 1; n <= 4; ++n) {
    EXPECT_STREQ(kAccounts[n - 1], VekGetReadProperty(n, VEK_PROP_OTHER_PARTY_ACCOUNT)) << n;
    EXPECT_STREQ(kAmounts[n - 1], VekGetReadProperty(n, VEK_PROP_AMOUNT)) << n;
  }
  EXPECT_STREQ(c.first_name, VekGetReadProperty(1, c.name_property));
  EXPECT_STREQ(c.third_name, VekGetReadProperty(3, c.name_property));
  EXPECT_STREQ(c.batch_value, VekGetReadProperty(0, c.batch_property));
  EXPECT_STREQ(c.trailer_count, VekGetReadProperty(0, VEK_PROP_TRAILER_COUNT));
  EXPECT_STREQ(c.trailer_total, VekGetReadProperty(0, VEK_PROP_TRAILER_TOTAL));
  EXPECT_STREQ(c.trailer_hash, VekGetReadProperty(0, VEK_PROP_TRAILER_HASH));
  EXPECT_STREQ("1334.85", VekGetReadProperty(0, VEK_PROP_PAYMENTS_TOTAL));
  if (c.has_trailer && c.trailer_count[0] != '\0') {
    EXPECT_STREQ(c.trailer_count, VekGetReadProperty(0, VEK_PROP_PAYMENTS_COUNT));
  }
  if (c.trailer_hash[0] != '\0') {
    EXPECT_STREQ(c.trailer_hash, VekGetReadProperty(0, VEK_PROP_PAYMENTS_HASH));
  }
  EXPECT_STREQ("", VekGetReadProperty(0, VEK_PROP_PROBLEM));
  // A continued bank 38 file has a trailer after its second payment.
  const bool header = c.has_trailer && std::string(c.layout) != "imp";
  const bool summary = std::string(c.layout) == "imp";
  const bool run_trailer = std::string(c.golden).find("continued") != std::string::npos;
  EXPECT_EQ(std::to_string(1 + (header || summary ? 1 : 0)), VekGetReadProperty(1, VEK_PROP_LINE));
  EXPECT_EQ(std::to_string(4 + (header || summary ? 1 : 0) + (run_trailer ? 1 : 0)),
            VekGetReadProperty(4, VEK_PROP_LINE));
  EXPECT_STREQ("", VekGetReadProperty(0, VEK_PROP_LINE));
  EXPECT_STREQ("", VekGetReadProperty(5, VEK_PROP_AMOUNT)) << "there is no payment 5";
  EXPECT_STREQ("", VekGetReadProperty(1, VEK_PROP_PROCESS_DATE)) << "a payment has no batch value";
  const int batch_only[] = {VEK_PROP_LAYOUT, VEK_PROP_TRAILER_HASH, VEK_PROP_PROBLEM};
  for (int property : batch_only) {
    EXPECT_STREQ("", VekGetReadProperty(1, static_cast<int16_t>(property)))
        << "a payment has no property " << property;
  }
}

// A file cut anywhere is unfinished, unless the cut leaves a complete batch
// of a layout without a trailer (whole lines), or a bank 38 file that ends
// after the trailer of its first run.
TEST_P(ReadFileTest, EveryCutIsUnfinishedUnlessItLeavesACompleteBatch) {
  const GoldenCase& c = GetParam();
  const std::string golden = Golden();
  const bool bank12 = std::string(c.layout) == "12";
  for (std::size_t length = 0; length < golden.size(); ++length) {
    SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
    const std::string cut = golden.substr(0, length);
    const int16_t status = ReadBytes(cut);
    const bool whole_lines = length >= 2 && cut.compare(length - 2, 2, "\r\n") == 0;
    const std::string last_line =
        whole_lines ? cut.substr(cut.rfind('\n', length - 3) + 1) : std::string();
    if (!c.has_trailer && whole_lines) {
      EXPECT_EQ(VEK_OK, status) << VekGetReadProperty(0, VEK_PROP_PROBLEM);
    } else if (std::string(c.layout) == "38" && whole_lines && last_line.compare(0, 2, "3,") == 0) {
      EXPECT_EQ(VEK_OK, status) << VekGetReadProperty(0, VEK_PROP_PROBLEM);
    } else if (bank12 && status == VEK_OK) {
      // Records are only separated: a cut inside the last one may leave a
      // shorter text, never another amount or account before it.
      ASSERT_GE(VekGetReadCount(), 1);
      for (int32_t n = 1; n < VekGetReadCount(); ++n) {
        EXPECT_STREQ(kAmounts[n - 1], VekGetReadProperty(n, VEK_PROP_AMOUNT));
      }
    } else {
      EXPECT_EQ(VEK_WRITE_FAILED, status);
      EXPECT_NE("", std::string(VekGetReadProperty(0, VEK_PROP_PROBLEM)));
    }
    EXPECT_LE(VekGetReadCount(), 4);
  }
}

// Any byte, changed to any of a few others, gives a status and a count within
// the file's; never a crash (the sanitizer builds run this too).
TEST_P(ReadFileTest, AnyChangedByteGivesAStatus) {
  const std::string golden = Golden();
  for (std::size_t at = 0; at < golden.size(); ++at) {
    const char digit = golden[at] >= '0' && golden[at] < '9' ? golden[at] + 1 : '0';
    for (char replacement : {digit, 'x', '\n', '\xff'}) {
      if (golden[at] == replacement) continue;
      std::string bytes = golden;
      bytes[at] = replacement;
      const int16_t status = ReadBytes(bytes);
      EXPECT_TRUE(status == VEK_OK || status == VEK_WRITE_FAILED || status == VEK_TOTALS_DISAGREE)
          << "byte " << at << ": status " << status;
      EXPECT_LE(VekGetReadCount(), 4);
      if (status != VEK_OK) {
        EXPECT_NE("", std::string(VekGetReadProperty(0, VEK_PROP_PROBLEM)));
      }
    }
  }
}

// The first byte of a record names its type (bank 06's starts its amount);
// changed, the record is no longer one of the layout's. Bank 12's records
// start with a free text: a comma there gives a record a field too many.
TEST_P(ReadFileTest, AChangedRecordTypeIsDamage) {
  const char replacement = std::string(GetParam().layout) == "12" ? ',' : 'x';
  const std::string golden = Golden();
  std::size_t start = 0;
  while (start < golden.size()) {
    std::string bytes = golden;
    bytes[start] = replacement;
    EXPECT_EQ(VEK_WRITE_FAILED, ReadBytes(bytes)) << "record at byte " << start;
    start = golden.find('\n', start);
    if (start == std::string::npos) break;
    ++start;
  }
}

// One digit of the first payment's amount: 1234.56 becomes 1235.56. Where the
// layout writes a total the file no longer agrees with itself; elsewhere the
// payment reads with the amount the file now holds.
TEST_P(ReadFileTest, AChangedAmountDigitDisagreesWithTheTotal) {
  const GoldenCase& c = GetParam();
  std::string bytes = Golden();
  const std::string layout = c.layout;
  const bool in_dollars = layout == "imp" || layout == "06" || layout == "12" || layout == "31";
  // After the header, whose originating account may hold the same digits.
  const bool header = c.has_trailer && layout != "imp";
  const std::size_t at =
      bytes.find(in_dollars ? "1234.56" : "123456", header ? bytes.find('\n') + 1 : 0);
  ASSERT_NE(std::string::npos, at);
  bytes[at + 3] = '5';
  const int16_t status = ReadBytes(bytes);
  if (c.trailer_total[0] != '\0') {
    EXPECT_EQ(VEK_TOTALS_DISAGREE, status);
    EXPECT_NE(std::string::npos, std::string(VekGetReadProperty(0, VEK_PROP_PROBLEM)).find("line"));
    EXPECT_STREQ("1335.85", VekGetReadProperty(0, VEK_PROP_PAYMENTS_TOTAL));
    EXPECT_STREQ("1334.85", VekGetReadProperty(0, VEK_PROP_TRAILER_TOTAL));
  } else {
    EXPECT_EQ(VEK_OK, status);
  }
  EXPECT_STREQ("1235.56", VekGetReadProperty(1, VEK_PROP_AMOUNT)) << "the payments read stay";
  EXPECT_EQ(4, VekGetReadCount());
}

// One digit of the count the trailer (or imp's summary) states, one less: the
// records still read, the count no longer agrees. (An imp summary that counts
// more payments than the file holds is a file cut short, 13.)
TEST_P(ReadFileTest, AChangedCountDigitDisagreesWithThePayments) {
  const GoldenCase& c = GetParam();
  if (c.trailer_count[0] == '\0') {
    // Nothing in the file counts the payments: the count is only computed.
    ASSERT_EQ(VEK_OK, ReadBytes(Golden()));
    EXPECT_STREQ("", VekGetReadProperty(0, VEK_PROP_TRAILER_COUNT));
    EXPECT_STREQ("4", VekGetReadProperty(0, VEK_PROP_PAYMENTS_COUNT));
    return;
  }
  std::string bytes = Golden();
  const bool summary_first = std::string(c.layout) == "imp";
  const std::size_t line_end = summary_first ? bytes.find('\r') : bytes.size() - 2;
  const std::size_t line_start = summary_first ? 0 : bytes.rfind('\n', line_end - 1) + 1;
  const std::string line = bytes.substr(line_start, line_end - line_start);
  std::size_t count_end = 0;
  if (line.compare(0, 2, "3,") == 0) {  // the comma trailers: 3,<total>,<count>,<hash>
    count_end = line.find(',', line.find(',', 2) + 1);
  } else {
    const std::string count = c.trailer_count;
    count_end = line.find(count) + count.size();
  }
  char& digit = bytes[line_start + count_end - 1];
  ASSERT_TRUE(digit >= '1' && digit <= '9') << line;
  --digit;
  EXPECT_EQ(VEK_TOTALS_DISAGREE, ReadBytes(bytes));
  EXPECT_NE(std::string::npos,
            std::string(VekGetReadProperty(0, VEK_PROP_PROBLEM)).find("payments"));
  EXPECT_EQ(4, VekGetReadCount());
}

INSTANTIATE_TEST_SUITE_P(EveryGoldenFile, ReadFileTest, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           std::string name = info.param.golden;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace vekturo
