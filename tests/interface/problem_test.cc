// Every refusal of the four writing functions says why: property 37 names the
// property, the rule and the value (or the system's reason for a file
// failure), property 39 the number of the property to blame. A caller that
// has only the status must guess which of several meanings it has.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/batch_writer.h"
#include "support/faulty_file_system.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::FaultInjection;
using testing::Operation;

// The code a full disk gives a write, on the system the test runs on.
#if defined(_WIN32)
constexpr uint32_t kDiskFull = 112;  // ERROR_DISK_FULL
#else
// The file-failure test expects the same words, "no space left on device", whichever of the two
// codes is used, so each must be the code its own system gives.
constexpr uint32_t kDiskFull = ENOSPC;
#endif

// Problems are compared as whole strings, so rewording a message in the library breaks these
// tests, and a value quoted wrongly does too.
class ProblemTest : public testing::BatchTest {
 protected:
  // Call this straight after the writing call under test, because the next writing call replaces
  // or clears both properties. The property number is compared as text, and "" means that no
  // property is to blame.
  void ExpectProblem(const std::string& property, const std::string& text) {
    EXPECT_EQ(text, Get(VEK_PROP_PROBLEM));
    EXPECT_EQ(property, Get(VEK_PROP_PROBLEM_PROPERTY));
  }
  // Both properties are checked because an empty property number alone proves nothing: a disk
  // failure or a missing open file also leaves it empty, but with a text beside it.
  void ExpectNoProblem() { ExpectProblem("", ""); }
};

// One VekSetProperty call that must be refused. The property to blame has no field, as it is
// always the one being set, even when it is read-only (31) or has no such number (40).
struct SetCase {
  int16_t property;
  const char* text;
  int16_t status;
  const char* problem;
};

// The test clock stands at 2090-06-15, and no originating account is set.
const SetCase kSetCases[] = {
    {14, "26-2500-1234590-001", VEK_BANK_NOT_LISTED,
     "property 14 \"26-2500-1234590-001\": bank 26 is not in the bank table"},
    {20, "12-3140-0123456-00", VEK_BAD_CHECK_DIGIT,
     "property 20 \"12-3140-0123456-00\": the number fails the check-digit test of bank 12"},
    {20, "12-3140-O123452-00", VEK_BAD_CHECK_DIGIT,
     "property 20 \"12-3140-O123452-00\": an account number holds the digits 0-9 and \"-\" only"},
    {20, "12-3140-012345", VEK_ACCOUNT_TOO_SHORT,
     "property 20 \"12-3140-012345\": an account number has 15 or 16 digits once \"-\" is taken "
     "out; this has fewer"},
    {14, "12-3140-0123452-0000", VEK_ACCOUNT_TOO_LONG,
     "property 14 \"12-3140-0123452-0000\": an account number has 15 or 16 digits once \"-\" is "
     "taken out; this has more"},
    {20, "12-9999-0123452-00", VEK_BRANCH_NOT_VALID,
     "property 20 \"12-9999-0123452-00\": branch 9999 is outside the branches of bank 12"},
    {20, "12-3140-0123452-100", VEK_SUFFIX_NOT_VALID,
     "property 20 \"12-3140-0123452-100\": suffix 100 is 100 or more, which the check method of "
     "bank 12 does not allow"},
    {20, "08-6523-1954520-25", VEK_SUFFIX_NOT_VALID,
     "property 20 \"08-6523-1954520-25\": the check method of bank 08 needs three suffix digits"},
    {3, "t", VEK_BAD_OWN_LAYOUT_SWITCH, "property 3 \"t\": the switch is \"T\" or \"F\""},
    {4, "", VEK_BAD_NEW_FILE_SWITCH, "property 4 \"\": the switch is \"T\" or \"F\""},
    {6, "20900614", VEK_BAD_DATE,
     "property 6 \"20900614\": the date is before the process date, 20900615"},
    {5, "20901301", VEK_BAD_DATE,
     "property 5 \"20901301\": a date is YYYYMMDD, a day of the calendar"},
    {5, "20900614", VEK_BAD_DATE, "property 5 \"20900614\": the date is before today, 20900615"},
    {13, "51", VEK_BAD_TRANSACTION_CODE, "property 13 \"51\": the transaction code is 0, 50 or 52"},
    {16, "1,234.56", VEK_BAD_AMOUNT,
     "property 16 \"1,234.56\": an amount is digits, a point and exactly two digits"},
    {16, "-5.00", VEK_NEGATIVE_AMOUNT, "property 16 \"-5.00\": the amount is below zero"},
    {1, "", VEK_NO_FILE_NAME, "property 1 \"\": the batch needs a file name"},
    {1, "wages", VEK_NO_EXTENSION,
     "property 1 \"wages\": the file name has no extension and no layout is chosen to give it "
     "one"},
    {31, "3", VEK_UNKNOWN_PROPERTY, "property 31 \"3\": the property is read-only"},
    {40, "x", VEK_UNKNOWN_PROPERTY,
     "property 40 \"x\": there is no property of this number to set"},
};

// The rows share one fixture with no reset between them, so they count on each value being refused
// and leaving no trace. A row that set a valid originating account, for example, would choose a
// layout, and "wages" would no longer be refused for its missing extension.
TEST_F(ProblemTest, ARefusedValueIsToldWithItsPropertyRuleAndValue) {
  for (const SetCase& c : kSetCases) {
    SCOPED_TRACE(c.problem);
    // A failed expectation does not end the loop, so one run shows every row that is wrong; the
    // trace names it by its message.
    EXPECT_EQ(c.status, VekSetProperty(c.property, c.text));
    ExpectProblem(std::to_string(c.property), c.problem);
  }
}

// Covers how long a problem lives: a successful set of a different property clears it, while a
// read, even of the blamed property, does not.
TEST_F(ProblemTest, ACallThatSucceedsLeavesNoProblem) {
  Set(VEK_PROP_AMOUNT, "5.0", VEK_BAD_AMOUNT);
  ASSERT_NE("", Get(VEK_PROP_PROBLEM));
  Set(VEK_PROP_OTHER_PARTY_NAME, "J Smith");
  ExpectNoProblem();
  // Reading a property changes nothing: the problem stays until the next
  // writing call.
  Set(VEK_PROP_AMOUNT, "5.0", VEK_BAD_AMOUNT);
  Get(VEK_PROP_AMOUNT);
  EXPECT_EQ("16", Get(VEK_PROP_PROBLEM_PROPERTY));
}

// Supplies what a payment needs one piece at a time, which also pins the order of the checks in
// VekAddDetail: file name, amount, account to pay, and the open file last.
TEST_F(ProblemTest, APaymentOrTrailerWithoutWhatItNeedsIsTold) {
  EXPECT_EQ(VEK_NO_FILE_NAME, VekAddHeader());
  ExpectProblem("1", "property 1 \"\": the batch needs a file name");
  EXPECT_EQ(VEK_NO_FILE_NAME, VekAddDetail());
  ExpectProblem("1", "property 1 \"\": the batch needs a file name");
  // The account has to come before the file name: "wages" has no extension, and without a layout
  // to supply one the name itself would be refused.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "12-3140-0123452-00");
  Set(VEK_PROP_FILE_NAME, "wages");
  EXPECT_EQ(VEK_NO_AMOUNT, VekAddDetail());
  ExpectProblem("16", "property 16 \"\": a payment needs an amount");
  Set(VEK_PROP_AMOUNT, "5.00");
  // A refused account does not count as set, so VekAddDetail still finds none to pay, yet the
  // message below quotes the refused text, so the caller sees which value was at fault.
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123456-00", VEK_BAD_CHECK_DIGIT);
  EXPECT_EQ(VEK_NO_OTHER_PARTY_ACCOUNT, VekAddDetail());
  ExpectProblem("20", "property 20 \"12-3140-0123456-00\": a payment needs a valid account to pay");
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
  const char* no_file =
      "no file is open: VekAddHeader has not succeeded, or VekAddTrailer has closed the file";
  // Every property is now valid, so what remains is the missing VekAddHeader. No property can be
  // blamed for that, hence the empty number.
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail());
  ExpectProblem("", no_file);
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddTrailer());
  ExpectProblem("", no_file);
}

TEST_F(ProblemTest, ABankWithoutALayoutIsBlamedOnTheOriginatingAccount) {
  // This name brings its own extension, so it is accepted before any account is set, and the
  // missing layout comes to light only in VekAddHeader.
  Set(VEK_PROP_FILE_NAME, "wages.txt");
  EXPECT_EQ(VEK_NO_LAYOUT, VekAddHeader());
  ExpectProblem("14",
                "property 14 \"\": the layout follows the originating account's bank, and there "
                "is none");
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "09-2700-0000001-00", VEK_BAD_CHECK_DIGIT);
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "09-2700-9999999-00");
  EXPECT_EQ(VEK_NO_LAYOUT, VekAddHeader());
  // An accepted account is quoted with a three-digit suffix, so the "-00" set above reads "-000"
  // here; a refused one is quoted as it was typed.
  ExpectProblem("14", "property 14 \"09-2700-9999999-000\": bank 09 has no layout of its own");
}

// A layout's own checks of the header, or of a payment against the header the
// file already has, each blaming the property that changed.
struct LayoutCheckCase {
  const char* originator;
  const char* own_layout;
  const char* file_name;
  testing::PropertyList header;  // set before VekAddHeader
  testing::PropertyList change;  // set after it, before a payment; none: the header is refused
  // The status expected from VekAddHeader when `change` is empty, and from VekAddDetail otherwise.
  int16_t status;
  const char* property;
  const char* problem;
};

// In the first row " 12345 " trims to five characters, one more than the four allowed. In the
// second the header turns "42" into 0042, so a payment with "43" no longer matches it.
const LayoutCheckCase kLayoutChecks[] = {
    {"02-0123-0456788-012",
     "F",
     "wages",
     {{12, " 12345 "}},
     {},
     VEK_VALUE_DOES_NOT_FIT,
     "12",
     "property 12 \" 12345 \": layout 02fixed holds a customer number of 4 characters at the "
     "most, once trimmed"},
    {"02-0123-0456788-012",
     "F",
     "wages",
     {{12, "42"}},
     {{12, "43"}},
     VEK_VALUE_DOES_NOT_FIT,
     "12",
     "property 12 \"43\": every payment of layout 02fixed repeats the customer number of the "
     "file's header, 0042"},
    {"08-6523-1954520-025",
     "T",
     "wages.mt9",
     {{13, "050"}},
     {},
     VEK_BAD_TRANSACTION_CODE,
     "13",
     "property 13 \"050\": layout mt9 takes the transaction code as \"50\", \"52\" or \"00\" "
     "exactly"},
    {"01-0902-1234560-00",
     "F",
     "wages",
     {},
     {{13, "00"}},
     VEK_BAD_TRANSACTION_CODE,
     "13",
     "property 13 \"00\": the file's header, layout pc1, states a batch of credits (50 or 52), and "
     "every payment keeps to it"},
    {"02-0123-0456788-012",
     "T",
     "wages",
     {{13, "00"}},
     {{13, "52"}},
     VEK_BAD_TRANSACTION_CODE,
     "13",
     "property 13 \"52\": the file's header, layout 02csv, states a batch of code 00, and every "
     "payment keeps to it"},
    // 31 + 12 + 998: the check number's three digits hold 999 at the most.
    {"15-3900-1234560-00",
     "T",
     "wages",
     {{6, "29981231"}},
     {},
     VEK_VALUE_DOES_NOT_FIT,
     "6",
     "property 6 \"29981231\": the date check number of layout 15 (day + month + year - 2000), "
     "1041, does not fit its 3 digits"},
    {"12-3140-1234560-00",
     "T",
     "wages",
     {},
     {{14, ""}},
     VEK_NO_ORIGINATOR_ACCOUNT,
     "14",
     "property 14 \"\": layout 12 writes the originating account, and none is set"},
};

TEST_F(ProblemTest, ALayoutsOwnCheckBlamesThePropertyItChecks) {
  for (const LayoutCheckCase& c : kLayoutChecks) {
    SCOPED_TRACE(c.problem);
    testing::BatchSpec batch = testing::EmptyBatch(c.originator, c.file_name, c.own_layout);
    batch.header = c.header;
    testing::StartRun(batch, folder_.Path(), false);
    const int16_t header = VekAddHeader();
    if (c.change.empty()) {
      EXPECT_EQ(c.status, header);
    } else {
      // Without an open file VekAddDetail would be refused for another reason, so a header that
      // fails ends the test here.
      ASSERT_EQ(VEK_OK, header);
      // The complete payment goes in first and the row's change over it, so the changed property
      // is the only thing left to refuse.
      testing::SetAll(testing::AnyPayment());
      for (const auto& property : c.change) {
        // The status of this call is not checked: what counts is the refusal by VekAddDetail,
        // whose problem replaces any left here.
        VekSetProperty(property.first, property.second.c_str());
      }
      EXPECT_EQ(c.status, VekAddDetail());
    }
    ExpectProblem(c.property, c.problem);
    // Comes after the problem has been read, and keeps one row's properties out of the next.
    VekResetAllProperties();
  }
}

TEST_F(ProblemTest, AFileBegunForAnotherAccountIsBlamedOnProperty14) {
  testing::WriteBatch(testing::SmallBatch("15-3900-1234560-00", "wages"), folder_.Path(), 0, 1,
                      false);
  // Same bank and same name, so the run finds the file just written; only the account number
  // differs, 2234560 against 1234560.
  testing::StartRun(testing::EmptyBatch("15-3900-2234560-00", "wages"), folder_.Path(), true);
  EXPECT_EQ(VEK_FILE_OF_ANOTHER_ACCOUNT, VekAddHeader());
  ExpectProblem("14",
                "property 14 \"15-3900-2234560-000\": the file to continue was begun for "
                "another originating account");
}

// A full disk must say so, on either system, and blame no property.
TEST_F(ProblemTest, AFileFailureGivesTheSystemsReason) {
  FaultInjection faults;
  testing::StartRun(testing::EmptyBatch("12-3140-0123452-00", "wages"), folder_.Path(), false);
  ASSERT_EQ(VEK_OK, VekAddHeader());
  Set(VEK_PROP_AMOUNT, "5.00");
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
  // Armed only now, so that the header's writes succeed: 1 makes the next write fail, 0 below lets
  // them all through.
  faults.Arm(Operation::kWrite, 1);
  faults.Plan().error_code = kDiskFull;
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddDetail());
  // Folder and name are joined with nothing between them, so the folder property must already end
  // in a separator.
  ExpectProblem("", "the payment cannot be written to the file \"" + Get(VEK_PROP_OUTPUT_FOLDER) +
                        Get(VEK_PROP_FILE_NAME) + "\": no space left on device");
  faults.Arm(Operation::kWrite, 0);
  // The same payment goes through without being set again, so a failed write keeps the properties
  // and leaves the file open for another try.
  EXPECT_EQ(VEK_OK, VekAddDetail());
  ExpectNoProblem();
  // The trailer's failure comes from the sync and not from a write. The status is the same for
  // both, so only the text, "cannot be made durable", tells them apart.
  faults.Arm(Operation::kSync, 1);
  faults.Plan().error_code = kDiskFull;
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddTrailer());
  ExpectProblem("", "the file \"" + Get(VEK_PROP_OUTPUT_FOLDER) + Get(VEK_PROP_FILE_NAME) +
                        "\" cannot be made durable: no space left on device");
}

}  // namespace
}  // namespace vekturo
