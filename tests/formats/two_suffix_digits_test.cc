// Layouts whose account field holds only the suffix's last two digits. A
// suffix of 100 or more (valid at banks 08, 25, 28, 29 and 33, and with the
// special base numbers at any bank) would lose its first digit there and
// name another account: 08-6523-1954520-125 would pay 08-6523-1954520-025.
// Such an account is refused with VEK_VALUE_DOES_NOT_FIT before a byte is
// written; a suffix below 100 is written as its last two digits, as before.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "faults/layout_cases.h"
#include "interface/batch_context.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::LayoutCase;
using testing::ReadFile;
using testing::Records;

const LayoutCase& Layout(const std::string& name) {
  for (const LayoutCase& layout : testing::AllLayouts()) {
    if (layout.name == name) return layout;
  }
  throw std::invalid_argument(name);
}

enum class Field { kPayment, kOriginator };

struct SuffixCase {
  const char* layout;  // LayoutCase::name
  Field field;
  const char* refused;   // a valid account whose suffix is 100 or more
  const char* accepted;  // the same with the suffix's first digit 0
  // Where the accepted account stands in its record (the payment's record,
  // or the header for the originating account), and what is written there.
  std::size_t at;
  const char* written;
};

const SuffixCase kCases[] = {
    // 086-523, base number, the suffix's last two digits.
    {"bank03b", Field::kPayment, "08-6523-1954520-125", "08-6523-1954520-025", 1,
     "086-523195452025"},
    // After the amount "5.00,": 13 digits, 0, the suffix's last two.
    {"bank06", Field::kPayment, "08-6523-1954520-125", "08-6523-1954520-025", 5,
     "0865231954520025"},
    // After "13": 13 digits, 0, the suffix's last two.
    {"pc1", Field::kPayment, "08-6523-1954520-125", "08-6523-1954520-025", 2, "0865231954520025"},
    // After "1,,,,": 13 digits and the suffix's last two. Bank 02 takes a
    // suffix of 100 or more only with a special base number.
    {"bank02", Field::kOriginator, "02-0123-9999999-125", "02-0123-9999999-025", 5,
     "020123999999925"},
    // After the batch type: 13 digits and the suffix's last two.
    {"mt9", Field::kOriginator, "08-6523-1954520-125", "08-6523-1954520-025", 2, "086523195452025"},
};

std::ostream& operator<<(std::ostream& out, const SuffixCase& c) {
  return out << c.layout << (c.field == Field::kPayment ? " payment" : " originator");
}

class TwoSuffixDigitsTest : public testing::BatchTest,
                            public ::testing::WithParamInterface<SuffixCase> {
 protected:
  const LayoutCase& layout_ = Layout(GetParam().layout);

  // A run of the layout's own originating account, or `originator`.
  void StartRun(const std::string& originator, bool continue_file) {
    testing::StartRun(testing::EmptyBatch(originator, layout_.file_name, layout_.own_layout),
                      folder_.Path(), continue_file);
  }

  // The refusal names the account, as the caller writes it, and the layout.
  void ExpectSuffixBlamed() {
    const SuffixCase& c = GetParam();
    EXPECT_EQ(c.field == Field::kPayment ? "20" : "14", Get(VEK_PROP_PROBLEM_PROPERTY));
    EXPECT_EQ("property " + Get(VEK_PROP_PROBLEM_PROPERTY) + " \"" + c.refused +
                  "\": the suffix, 100 or more, does not fit layout " + layout_.layout +
                  ", which holds two suffix digits",
              Get(VEK_PROP_PROBLEM));
  }

  void SetPayment(const std::string& account) {
    VekResetDetailProperties();
    Set(VEK_PROP_AMOUNT, "5.00");
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, account);
  }
};

TEST_P(TwoSuffixDigitsTest, ASuffixOf100OrMoreIsRefusedBeforeAnyByteIsWritten) {
  const SuffixCase& c = GetParam();
  if (c.field == Field::kPayment) {
    StartRun(layout_.originator, false);
    ASSERT_EQ(VEK_OK, VekAddHeader());
    SetPayment("12-3140-0123452-00");
    ASSERT_EQ(VEK_OK, VekAddDetail());
    const std::string before = ReadFile(OutputPath());
    const BatchTotals totals = BatchContext::Global().Totals();
    SetPayment(c.refused);
    EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddDetail());
    ExpectSuffixBlamed();
    EXPECT_EQ(before, ReadFile(OutputPath())) << "nothing is written";
    const BatchTotals& after = BatchContext::Global().Totals();
    EXPECT_EQ(totals.Count(), after.Count());
    EXPECT_EQ(totals.TotalCents(), after.TotalCents());
    EXPECT_EQ(totals.HashTotal(), after.HashTotal());
    SetPayment(c.accepted);
    EXPECT_EQ(VEK_OK, VekAddDetail()) << "the file stays open";
    EXPECT_EQ(VEK_OK, VekAddTrailer());
    return;
  }
  // A finished file of the layout, begun for the account of suffix 025: the
  // account of suffix 125 must neither create it anew nor continue it.
  StartRun(c.accepted, false);
  ASSERT_EQ(VEK_OK, VekAddHeader());
  SetPayment("12-3140-0123452-00");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::string path = OutputPath();
  const std::string finished = ReadFile(path);
  StartRun(c.refused, false);
  ASSERT_EQ(path, OutputPath()) << "the same file name";
  testing::ExpectHeaderRefusedTouchingNoFile(VEK_VALUE_DOES_NOT_FIT, path, finished);
  EXPECT_EQ(VEK_VALUE_DOES_NOT_FIT, VekAddHeader());
  ExpectSuffixBlamed();
  SetPayment("12-3140-0123452-00");
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail()) << "no file is left open";
}

TEST_P(TwoSuffixDigitsTest, ASuffixBelow100IsWrittenAsItsLastTwoDigits) {
  const SuffixCase& c = GetParam();
  const bool payment = c.field == Field::kPayment;
  StartRun(payment ? layout_.originator : c.accepted, false);
  ASSERT_EQ(VEK_OK, VekAddHeader());
  const std::string header = ReadFile(OutputPath());
  SetPayment(payment ? c.accepted : "12-3140-0123452-00");
  ASSERT_EQ(VEK_OK, VekAddDetail());
  const std::string bytes = ReadFile(OutputPath());
  // The payment's record follows the header; the originating account is in
  // the header, the first record.
  const std::string record = Records(payment ? bytes.substr(header.size()) : bytes).at(0);
  EXPECT_EQ(c.written, record.substr(c.at, std::string(c.written).size()));
  EXPECT_EQ(VEK_OK, VekAddTrailer());
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutAndField, TwoSuffixDigitsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SuffixCase>& info) {
                           return std::string(info.param.layout);
                         });

}  // namespace
}  // namespace vekturo
