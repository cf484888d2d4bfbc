// Hostile input through the exported functions: texts of any length and
// any bytes, no text at all, values at and past what a layout's fields hold,
// malformed amounts and accounts, dates at the ends of the calendar, unknown
// property numbers and calls out of order. Each case names the status it must
// get and what must be as it was afterwards: the property as it reads back,
// the file's bytes, and the totals as the trailer shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "faults/layout_cases.h"
#include "interface/batch_context.h"
#include "records/batch_totals.h"
#include "support/batch_writer.h"
#include "support/layout_checks.h"
#include "support/test_support.h"
#include "support/web_assembly_limits.h"

namespace vekturo {
namespace {

using testing::BatchSpec;
using testing::LayoutCase;
using testing::PropertyList;
using testing::ReadFile;
using testing::SameBytes;

constexpr std::size_t kMiB = 1u << 20;

// `piece` repeated to exactly `size` bytes.
std::string Repeated(const std::string& piece, std::size_t size) {
  std::string text;
  text.reserve(size + piece.size());
  while (text.size() < size) text += piece;
  text.resize(size);
  return text;
}

// Every byte from `first` to `last`.
std::string ByteRange(int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) text += static_cast<char>(c);
  return text;
}

const LayoutCase& LayoutNamed(const std::string& name) {
  for (const LayoutCase& layout : testing::AllLayouts()) {
    if (name == layout.name) return layout;
  }
  ADD_FAILURE() << "no layout " << name;
  return testing::AllLayouts().front();
}

std::string FileBytes(const std::string& path) {
  return testing::FileExists(path) ? ReadFile(path) : std::string();
}

std::string LayoutName(const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; }

// ---- any text in any property ----

// What a property reads back after a set.
enum class ReadBack {
  kGiven,              // the text as it was given
  kGivenAndExtension,  // the text with the layout's extension, ".txt" for bank 01
  kGivenAndBackslash,  // the text with a backslash after it
  kAsBefore,           // what it read before the set
  kToday,              // today's date, 20900615
  kEmpty,              // ""
  kFifty,              // "50"
  kZeroZero,           // "00"
  kT,                  // "T"
};

struct Outcome {
  int16_t status;
  ReadBack read_back;
};

// One rule for a group of properties: how each takes a hostile text, and how
// it takes a null pointer (which counts as "").
struct PropertyRule {
  std::vector<int16_t> properties;
  const char* before;  // set first, so that a refusal can be seen to keep or drop it
  Outcome text;        // any of the hostile texts below
  Outcome null;
  const char* why;
};

const std::vector<PropertyRule>& PropertyRules() {
  static const std::vector<PropertyRule> rules = {
      {{VEK_PROP_FILE_NAME},
       "pay",
       {VEK_OK, ReadBack::kGivenAndExtension},
       {VEK_NO_FILE_NAME, ReadBack::kAsBefore},
       "file name"},
      {{VEK_PROP_OUTPUT_FOLDER},
       "out",
       {VEK_OK, ReadBack::kGivenAndBackslash},
       {VEK_OK, ReadBack::kGivenAndBackslash},
       "folder"},
      {{VEK_PROP_BANK_OWN_LAYOUT},
       "F",
       {VEK_BAD_OWN_LAYOUT_SWITCH, ReadBack::kAsBefore},
       {VEK_OK, ReadBack::kT},
       "own-layout switch: empty means T"},
      {{VEK_PROP_CREATE_NEW_FILE},
       "F",
       {VEK_BAD_NEW_FILE_SWITCH, ReadBack::kAsBefore},
       {VEK_BAD_NEW_FILE_SWITCH, ReadBack::kAsBefore},
       "new-file switch"},
      {{VEK_PROP_PROCESS_DATE, VEK_PROP_DUE_DATE},
       "20900701",
       {VEK_BAD_DATE, ReadBack::kToday},
       {VEK_BAD_DATE, ReadBack::kToday},
       "dates: a text that is no date leaves today"},
      {{VEK_PROP_ORIGINATOR_NAME, VEK_PROP_ORIGINATOR_PARTICULARS, VEK_PROP_ORIGINATOR_CODE,
        VEK_PROP_ORIGINATOR_REFERENCE, VEK_PROP_BATCH_DESCRIPTION, VEK_PROP_CUSTOMER_NUMBER,
        VEK_PROP_OTHER_PARTY_NAME, VEK_PROP_OTHER_PARTY_CODE, VEK_PROP_OTHER_PARTY_PARTICULARS,
        VEK_PROP_OTHER_PARTY_REFERENCE},
       "kept",
       {VEK_OK, ReadBack::kGiven},
       {VEK_OK, ReadBack::kEmpty},
       "free texts are kept byte for byte"},
      {{VEK_PROP_TRANSACTION_CODE},
       "52",
       {VEK_BAD_TRANSACTION_CODE, ReadBack::kFifty},
       {VEK_OK, ReadBack::kZeroZero},
       "transaction code: not digits gives 50, empty 00"},
      {{VEK_PROP_ORIGINATOR_ACCOUNT, VEK_PROP_OTHER_PARTY_ACCOUNT},
       "12-3140-0123452-00",
       {VEK_ACCOUNT_TOO_LONG, ReadBack::kEmpty},
       {VEK_OK, ReadBack::kEmpty},
       "accounts: the old one is gone either way"},
      {{VEK_PROP_AMOUNT},
       "5.00",
       {VEK_BAD_AMOUNT, ReadBack::kEmpty},
       {VEK_BAD_AMOUNT, ReadBack::kEmpty},
       "amount"},
      {{VEK_PROP_DETAIL_ORIGINATOR_NAME, VEK_PROP_DETAIL_ORIGINATOR_CODE,
        VEK_PROP_DETAIL_ORIGINATOR_REFERENCE, VEK_PROP_DETAIL_TEXT24,
        VEK_PROP_DETAIL_OTHER_PARTY_NAME, VEK_PROP_DETAIL_TEXT26, VEK_PROP_DETAIL_TEXT27,
        VEK_PROP_DETAIL_TEXT28, VEK_PROP_DETAIL_TRANSACTION_CODE},
       "kept",
       {VEK_OK, ReadBack::kEmpty},
       {VEK_OK, ReadBack::kEmpty},
       "payment texts are kept but never read back"},
  };
  return rules;
}

struct HostileText {
  const char* what;
  std::string text;
};

// None holds a "." (which would end a file name's stem) or a "/", and none is
// all digits.
const std::vector<HostileText>& HostileTexts() {
  static const std::vector<HostileText> texts = {
      {"1 MiB", Repeated("Smith \xE9\r\n,@\x01\tLtd ", kMiB)},
      {"bytes 0x01-0x1F", ByteRange(0x01, 0x1F)},
      {"bytes 0x80-0xFF", ByteRange(0x80, 0xFF)},
  };
  return texts;
}

class HostileInputTest : public testing::BatchTest {
 protected:
  // A fresh context with bank 01's originating account, so that file naming
  // has a layout to name the file for.
  void FreshContext() {
    VekResetAllProperties();
    Set(VEK_PROP_OUTPUT_FOLDER, folder_.Path());
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, "01-0902-1234560-00");
  }

  // Sets `property` to `before`, then to `text` (null when `text` is), and
  // checks the status and what the property reads back.
  void ExpectSet(int16_t property, const char* before, const std::string* text,
                 const Outcome& outcome) {
    FreshContext();
    Set(property, before);
    const std::string read_before = Get(property);
    EXPECT_EQ(outcome.status, VekSetProperty(property, text ? text->c_str() : nullptr));
    const std::string given = text ? *text : std::string();
    std::string expected;
    switch (outcome.read_back) {
      case ReadBack::kGiven:
        expected = given;
        break;
      case ReadBack::kGivenAndExtension:
        expected = given + ".txt";
        break;
      case ReadBack::kGivenAndBackslash:
        expected = given + "\\";
        break;
      case ReadBack::kAsBefore:
        expected = read_before;
        break;
      case ReadBack::kToday:
        expected = "20900615";
        break;
      case ReadBack::kEmpty:
        break;
      case ReadBack::kFifty:
        expected = "50";
        break;
      case ReadBack::kZeroZero:
        expected = "00";
        break;
      case ReadBack::kT:
        expected = "T";
        break;
    }
    EXPECT_TRUE(SameBytes(expected, Get(property)));
  }
};

TEST_F(HostileInputTest, AnyTextInAnyPropertyGetsThatPropertysStatus) {
  for (const PropertyRule& rule : PropertyRules()) {
    for (int16_t property : rule.properties) {
      SCOPED_TRACE("property " + std::to_string(property) + ", " + rule.why);
      for (const HostileText& hostile : HostileTexts()) {
        SCOPED_TRACE(hostile.what);
        ExpectSet(property, rule.before, &hostile.text, rule.text);
      }
      SCOPED_TRACE("null text");
      ExpectSet(property, rule.before, nullptr, rule.null);
    }
  }
}

TEST_F(HostileInputTest, PathsNoFileSystemTakesAreRefusedWith12) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoPathLimit);
  const std::string huge = Repeated("a", kMiB);
  const struct {
    std::string folder;
    std::string name;
    const char* why;
  } cases[] = {{folder_.Path(), huge, "a file name of 1 MiB"},
               {folder_.Path() + huge, "pay", "a folder of 1 MiB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (const char* new_file : {"T", "F"}) {
      FreshContext();
      Set(VEK_PROP_OUTPUT_FOLDER, c.folder);
      Set(VEK_PROP_CREATE_NEW_FILE, new_file);
      Set(VEK_PROP_FILE_NAME, c.name);
      EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekAddHeader()) << "property 4 " << new_file;
      testing::SetAll(testing::AnyPayment());
      EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail());
      EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddTrailer());
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder_.Path())) << "nothing was created";
}

// ---- record structure whatever the texts hold ----

// The text properties that layouts write.
constexpr int16_t kHeaderTexts[] = {VEK_PROP_ORIGINATOR_NAME, VEK_PROP_ORIGINATOR_PARTICULARS,
                                    VEK_PROP_ORIGINATOR_CODE, VEK_PROP_ORIGINATOR_REFERENCE,
                                    VEK_PROP_BATCH_DESCRIPTION};
constexpr int16_t kPaymentTexts[] = {VEK_PROP_OTHER_PARTY_NAME,
                                     VEK_PROP_OTHER_PARTY_CODE,
                                     VEK_PROP_OTHER_PARTY_PARTICULARS,
                                     VEK_PROP_OTHER_PARTY_REFERENCE,
                                     VEK_PROP_DETAIL_ORIGINATOR_NAME,
                                     VEK_PROP_DETAIL_ORIGINATOR_CODE,
                                     VEK_PROP_DETAIL_ORIGINATOR_REFERENCE,
                                     VEK_PROP_DETAIL_TEXT24,
                                     VEK_PROP_DETAIL_OTHER_PARTY_NAME,
                                     VEK_PROP_DETAIL_TEXT26,
                                     VEK_PROP_DETAIL_TEXT27,
                                     VEK_PROP_DETAIL_TEXT28,
                                     VEK_PROP_DETAIL_TRANSACTION_CODE};

// A text that tries to break a record: CR, LF and CR LF, both separators (","
// and "@"), bytes above 127, blanks at both ends, and the start of a record
// after a line break. The first payment's payee names fill 1 MiB with it.
std::string Breaker(int16_t property, bool first_payment = false) {
  const std::string text = "\r\n \xE9 Ab" + std::to_string(property) + ",3,0,0\r2@x\n" +
                           "\xFF\x80 cd\r\nT0000,@ \xC5nd \r\n";
  const bool name =
      property == VEK_PROP_OTHER_PARTY_NAME || property == VEK_PROP_DETAIL_OTHER_PARTY_NAME;
  return first_payment && name ? Repeated(text, kMiB) : text;
}

// The bytes above 127 as "X".
std::string HighBytesAsX(std::string bytes) {
  for (char& c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) c = 'X';
  }
  return bytes;
}

// The same text as a layout must write it: CR, LF and the layout's separator
// as spaces. Bytes above 127 become "X" (which no layout trims, changes or
// counts as a digit), so that a file can be compared with one written from
// plain texts once its own such bytes are "X" too.
std::string Written(const std::string& text, char separator) {
  std::string written = text;
  for (char& c : written) {
    if (c == '\r' || c == '\n' || (separator != '\0' && c == separator)) c = ' ';
  }
  return HighBytesAsX(written);
}

// The layout's small batch with every text it can write replaced.
BatchSpec WithTexts(const LayoutCase& layout, bool plain) {
  BatchSpec batch = layout.Batch();
  auto text = [&](int16_t property, bool first_payment) {
    const std::string breaker = Breaker(property, first_payment);
    return plain ? Written(breaker, layout.separator) : breaker;
  };
  for (int16_t property : kHeaderTexts) batch.header.push_back({property, text(property, false)});
  for (std::size_t i = 0; i < batch.payments.size(); ++i) {
    for (int16_t property : kPaymentTexts) {
      batch.payments[i].push_back({property, text(property, i == 0)});
    }
  }
  return batch;
}

class HostileLayoutTest : public testing::BatchTest,
                          public ::testing::WithParamInterface<LayoutCase> {
 protected:
  HostileLayoutTest() : layout_(GetParam()) {}

  const LayoutCase layout_;
};

TEST_P(HostileLayoutTest, NoTextCanBreakARecord) {
  // Written once from the texts with every line break and separator already a
  // space, and once from the texts themselves: the two files must be the same
  // but for the bytes above 127, field for field and record for record.
  testing::WriteWholeBatch(WithTexts(layout_, true), folder_.Path());
  const std::string plain = ReadFile(testing::NamedFile(folder_.Path()));
  testing::WriteWholeBatch(WithTexts(layout_, false), folder_.Path());
  const std::string hostile = ReadFile(testing::NamedFile(folder_.Path()));
  EXPECT_TRUE(testing::WholeRecords(layout_, plain));
  EXPECT_TRUE(testing::WholeRecords(layout_, hostile));
  EXPECT_TRUE(SameBytes(plain, HighBytesAsX(hostile)));
  EXPECT_TRUE(plain != hostile) << "the bytes above 127 reach the file as they are";
}

// ---- values at and past what the fields hold ----

// A file of the layout's small-batch header (no payments) whose totals are set
// to `count` and `total` after the header; when `amount` is given, one payment
// of it is tried before the trailer. The status of that payment, 0 without one.
int16_t WriteWithTotals(const LayoutCase& layout, const std::string& folder, int16_t count,
                        int64_t total, const char* amount, std::string& bytes) {
  testing::StartRun(layout.Batch(), folder, false);
  EXPECT_EQ(VEK_OK, VekAddHeader());
  BatchTotals& totals = BatchContext::Global().Totals();
  totals.SetCount(count);
  totals.SetTotalCents(total);
  int16_t status = VEK_OK;
  if (amount != nullptr) {
    testing::SetAll(testing::AnyPayment());
    testing::SetAll({{VEK_PROP_AMOUNT, amount}});
    status = VekAddDetail();
  }
  EXPECT_EQ(VEK_OK, VekAddTrailer());
  bytes = FileBytes(testing::NamedFile(folder));
  return status;
}

// A payment refused as too large must leave the file and the totals exactly as
// a file without it; one that fits adds one whole record.
void ExpectPaymentAtLimit(const LayoutCase& layout, const std::string& folder, int16_t count,
                          int64_t total, const std::string& amount, int16_t status) {
  std::string without, with;
  WriteWithTotals(layout, folder, count, total, nullptr, without);
  EXPECT_EQ(status, WriteWithTotals(layout, folder, count, total, amount.c_str(), with));
  EXPECT_TRUE(testing::WholeRecords(layout, with));
  if (status == VEK_OK) {
    EXPECT_EQ(testing::Records(without).size() + 1, testing::Records(with).size());
  } else {
    EXPECT_TRUE(SameBytes(without, with)) << "file and trailer totals as without the payment";
  }
}

struct LimitCase {
  const char* layout;
  int16_t count_before;
  int64_t total_before;  // cents
  const char* amount;
  int16_t status;
  const char* why;
};

// The limits each layout's own tests leave open: the last payment a count
// field holds, the largest amount and total that still fit, the first amount
// past the field.
constexpr LimitCase kLimitCases[] = {
    {"bank01", 32766, 0, "0.01", VEK_OK, "the 32767th payment: the last the count holds"},
    {"bank02", 32766, 0, "0.01", VEK_OK, "the 32767th payment: the last the count holds"},
    {"bank02f", 9998, 0, "0.01", VEK_OK, "the 9999th payment: four digits of count"},
    {"bank30", 9998, 0, "0.01", VEK_OK, "the 9999th payment: four digits of count"},
    {"bank31", 0, 0, "10000000000000.00", VEK_VALUE_DOES_NOT_FIT, "16 digits of cents"},
    {"bank38", 0, 0, "9999999999.99", VEK_OK, "12 digits of cents"},
    {"bank38", 0, 999999999999998, "0.01", VEK_OK, "a total of 15 digits of cents"},
    {"bank38", 0, 999999999999999, "0.01", VEK_VALUE_DOES_NOT_FIT,
     "16 digits of cents: more than a total holds to the cent"},
    {"bank38", 32766, 0, "0.01", VEK_OK, "the 32767th payment: the last the count holds"},
    {"imp", 0, 0, "9999999999999.99", VEK_OK, "13 digits before the point"},
    {"imp", 0, 999999999999999, "0.01", VEK_VALUE_DOES_NOT_FIT,
     "a total of 14 digits before the point: more than it holds to the cent"},
    {"imp", 32766, 0, "0.01", VEK_OK, "the 32767th payment: the last the count holds"},
};

TEST_F(HostileInputTest, ValuesAtTheLimitFitAndOnePastIsRefused) {
  for (const LimitCase& c : kLimitCases) {
    SCOPED_TRACE(std::string(c.layout) + ": " + c.why);
    ExpectPaymentAtLimit(LayoutNamed(c.layout), folder_.Path(), c.count_before, c.total_before,
                         c.amount, c.status);
  }
}

TEST_P(HostileLayoutTest, AmountOfAMillionDigits) {
  // Only banks 06 and 12 write the caller's amount text; every other layout
  // writes its cents into a field, and no field holds a million digits.
  const std::string amount = Repeated("9", kMiB - 3) + ".00";
  const std::string name = layout_.name;
  const bool written_as_text = name == "bank06" || name == "bank12";
  ExpectPaymentAtLimit(layout_, folder_.Path(), 0, 0.0, amount,
                       written_as_text ? VEK_OK : VEK_VALUE_DOES_NOT_FIT);
  EXPECT_EQ(amount, Get(VEK_PROP_AMOUNT)) << "the amount is accepted and kept";
  if (written_as_text) {
    EXPECT_NE(std::string::npos, ReadFile(testing::NamedFile(folder_.Path())).find(amount))
        << "written whole";
  }
}

// ---- amounts and accounts that are refused ----

struct RefusedCase {
  std::string text;
  int16_t status;
  const char* why;
};

// Amount texts that are not white space, a sign, digits, a point and two
// digits, or that are below zero.
const std::vector<RefusedCase>& RefusedAmounts() {
  static const std::vector<RefusedCase> cases = {
      {".", VEK_BAD_AMOUNT, "a point alone"},
      {".5", VEK_BAD_AMOUNT, "one decimal"},
      {"5.", VEK_BAD_AMOUNT, "no decimals"},
      {"1.2.34", VEK_BAD_AMOUNT, "two points"},
      {"1 234.56", VEK_BAD_AMOUNT, "a blank inside"},
      {"1,00", VEK_BAD_AMOUNT, "a decimal comma"},
      {"12.34\r\n", VEK_BAD_AMOUNT, "a line end after it"},
      {"12.34\t", VEK_BAD_AMOUNT, "a tab after it"},
      {"\xA0+12.34", VEK_BAD_AMOUNT, "a no-break space is no white space"},
      {"+-1.00", VEK_BAD_AMOUNT, "two signs"},
      {"--1.00", VEK_BAD_AMOUNT, "two minus signs"},
      {"- 1.00", VEK_BAD_AMOUNT, "a blank after the sign"},
      {"$1.00", VEK_BAD_AMOUNT, "a currency sign"},
      {"1.00-", VEK_BAD_AMOUNT, "a sign after it"},
      {"(1.00)", VEK_BAD_AMOUNT, "in brackets"},
      {"0x1.00", VEK_BAD_AMOUNT, "hexadecimal"},
      {"1E+2.00", VEK_BAD_AMOUNT, "an exponent"},
      {"inf.00", VEK_BAD_AMOUNT, "infinity"},
      {"nan.00", VEK_BAD_AMOUNT, "not a number"},
      {"1.0O", VEK_BAD_AMOUNT, "a letter O for a zero"},
      {"1.\xB2\xB3", VEK_BAD_AMOUNT, "superscript digits"},
      {"1\x01.00", VEK_BAD_AMOUNT, "a control byte"},
      {Repeated("1", kMiB) + ".0", VEK_BAD_AMOUNT, "a million digits and one decimal"},
      {Repeated("x", kMiB), VEK_BAD_AMOUNT, "a million letters"},
      {"-0.01", VEK_NEGATIVE_AMOUNT, "one cent below zero"},
      {"-.01", VEK_NEGATIVE_AMOUNT, "below zero without a leading digit"},
      {" \t-5.00", VEK_NEGATIVE_AMOUNT, "below zero after white space"},
      {"-1,234.56", VEK_NEGATIVE_AMOUNT, "below zero before the form is looked at"},
      {"-1e400.00", VEK_NEGATIVE_AMOUNT, "minus infinity"},
  };
  return cases;
}

// Account texts refused: once trimmed and "-" removed, 15 or 16 characters
// that are not all digits, or a length outside 15-16.
const std::vector<RefusedCase>& RefusedAccounts() {
  static const std::vector<RefusedCase> cases = {
      {"1231400123452 00", VEK_BAD_CHECK_DIGIT, "a blank inside"},
      {"123140012345\t000", VEK_BAD_CHECK_DIGIT, "a tab inside"},
      {"1231400123\r\n2000", VEK_BAD_CHECK_DIGIT, "a line break inside"},
      {"+231400123452000", VEK_BAD_CHECK_DIGIT, "a sign"},
      {"1231400123452.00", VEK_BAD_CHECK_DIGIT, "a point"},
      {"0x3140012345200", VEK_BAD_CHECK_DIGIT, "hexadecimal, 15 characters"},
      {"12-3140-0123452-0x", VEK_BAD_CHECK_DIGIT, "a letter in the suffix"},
      {"99-9999-999999x-99", VEK_BAD_CHECK_DIGIT, "refused before the special base numbers"},
      {"26-2500-123459x-001", VEK_BAD_CHECK_DIGIT, "refused before the bank table"},
      {"12314001234\xB2-000", VEK_BAD_CHECK_DIGIT, "a superscript two"},
      {"12314001234\x01-000", VEK_BAD_CHECK_DIGIT, "a control byte"},
      {"12,3140,0123452,00", VEK_ACCOUNT_TOO_LONG, "commas are no separators"},
      {"\xA0-12-3140-0123452-00", VEK_BAD_CHECK_DIGIT, "a no-break space is not trimmed"},
      {"12-3140-0123452", VEK_ACCOUNT_TOO_SHORT, "no suffix"},
      {Repeated("1", kMiB), VEK_ACCOUNT_TOO_LONG, "a million digits"},
      {Repeated("-", kMiB), VEK_OK, "a million hyphens: no account"},
  };
  return cases;
}

TEST_F(HostileInputTest, RefusedAmountsLeaveNoAmount) {
  FreshContext();
  Set(VEK_PROP_FILE_NAME, "pay");
  ASSERT_EQ(VEK_OK, VekAddHeader());
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
  const std::string header = ReadFile(OutputPath());
  for (const RefusedCase& c : RefusedAmounts()) {
    SCOPED_TRACE(c.why);
    Set(VEK_PROP_AMOUNT, "5.00");
    EXPECT_EQ(c.status, VekSetProperty(VEK_PROP_AMOUNT, c.text.c_str()));
    EXPECT_EQ("", Get(VEK_PROP_AMOUNT));
    EXPECT_EQ(VEK_NO_AMOUNT, VekAddDetail());
  }
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ(header + "3,0,0,00000000000\r\n", ReadFile(OutputPath())) << "no payment counted";
}

TEST_F(HostileInputTest, RefusedAccountsLeaveNoAccount) {
  FreshContext();
  Set(VEK_PROP_FILE_NAME, "pay");
  ASSERT_EQ(VEK_OK, VekAddHeader());
  Set(VEK_PROP_AMOUNT, "5.00");
  const std::string header = ReadFile(OutputPath());
  for (const RefusedCase& c : RefusedAccounts()) {
    SCOPED_TRACE(c.why);
    Set(VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00");
    EXPECT_EQ(c.status, VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, c.text.c_str()));
    EXPECT_EQ("", Get(VEK_PROP_OTHER_PARTY_ACCOUNT));
    EXPECT_EQ(VEK_NO_OTHER_PARTY_ACCOUNT, VekAddDetail());
  }
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  EXPECT_EQ(header + "3,0,0,00000000000\r\n", ReadFile(OutputPath())) << "no payment counted";
}

TEST_F(HostileInputTest, RefusedOriginatingAccountsStartNoFile) {
  // Bank 12 writes the originating account into every record: without one,
  // no file is begun, and the file name keeps its extension.
  const std::string path = folder_.File("wages.csv");
  for (const RefusedCase& c : RefusedAccounts()) {
    SCOPED_TRACE(c.why);
    FreshContext();
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, "12-3140-0123452-00");
    Set(VEK_PROP_FILE_NAME, "wages");
    EXPECT_EQ(c.status, VekSetProperty(VEK_PROP_ORIGINATOR_ACCOUNT, c.text.c_str()));
    EXPECT_EQ("", Get(VEK_PROP_ORIGINATOR_ACCOUNT));
    EXPECT_EQ("wages.csv", Get(VEK_PROP_FILE_NAME));
    EXPECT_EQ(VEK_NO_ORIGINATOR_ACCOUNT, VekAddHeader());
    EXPECT_FALSE(testing::FileExists(path));
  }
}

// ---- dates at the ends of the calendar ----

TEST_F(HostileInputTest, DatesAtTheEndsOfTheCalendar) {
  // Today is 2090-06-15. A text that is no date leaves today; a date before
  // today (or before the process date) is kept but refused.
  const struct {
    int16_t property;
    const char* text;
    int16_t status;
    const char* read_back;
    const char* why;
  } cases[] = {
      {VEK_PROP_PROCESS_DATE, "16001231", VEK_BAD_DATE, "20900615", "the year 1600 is refused"},
      {VEK_PROP_PROCESS_DATE, "16010101", VEK_BAD_DATE, "16010101", "the first day, in the past"},
      {VEK_PROP_PROCESS_DATE, "99991231", VEK_OK, "99991231", "the last day"},
      {VEK_PROP_PROCESS_DATE, "99991232", VEK_BAD_DATE, "20900615", "past the last day"},
      {VEK_PROP_PROCESS_DATE, "100000101", VEK_BAD_DATE, "20900615", "a year of five digits"},
      {VEK_PROP_DUE_DATE, "16001231", VEK_BAD_DATE, "20900615", "the year 1600 is refused"},
      {VEK_PROP_DUE_DATE, "16010101", VEK_BAD_DATE, "16010101", "before the process date"},
      {VEK_PROP_DUE_DATE, "99991231", VEK_OK, "99991231", "the last day"},
      {VEK_PROP_DUE_DATE, "99991232", VEK_BAD_DATE, "20900615", "past the last day"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("property " + std::to_string(c.property) + " = " + c.text + ": " + c.why);
    FreshContext();
    Set(c.property, "20900701");
    EXPECT_EQ(c.status, VekSetProperty(c.property, c.text));
    EXPECT_EQ(c.read_back, Get(c.property));
  }
}

TEST_P(HostileLayoutTest, LastDayOfTheCalendar) {
  // Every date a layout writes is 9999-12-31, today's included: each writes
  // whole records, except bank 15, whose date check number (day + month +
  // year - 2000) no longer fits its three digits.
  testing::FixedClock clock(9999, 12, 31, 23, 59, 59);
  BatchSpec batch = layout_.Batch();
  for (auto& property : batch.header) {
    if (property.first == VEK_PROP_PROCESS_DATE || property.first == VEK_PROP_DUE_DATE) {
      property.second = "99991231";
    }
  }
  if (std::string(layout_.name) == "bank15") {
    testing::StartRun(batch, folder_.Path(), false);
    testing::ExpectHeaderRefusedTouchingNoFile(VEK_VALUE_DOES_NOT_FIT,
                                               testing::NamedFile(folder_.Path()), "old");
    return;
  }
  testing::WriteWholeBatch(batch, folder_.Path());
  EXPECT_TRUE(testing::WholeRecords(layout_, ReadFile(testing::NamedFile(folder_.Path()))));
  EXPECT_EQ("99991231", Get(VEK_PROP_PROCESS_DATE));
  EXPECT_EQ("99991231", Get(VEK_PROP_DUE_DATE));
}

// ---- unknown property numbers, calls out of order ----

// Properties 1-20 as they read back.
std::vector<std::string> Readable() {
  std::vector<std::string> texts;
  for (int16_t property = 1; property <= VEK_PROP_OTHER_PARTY_ACCOUNT; ++property) {
    const char* text = VekGetProperty(property);
    texts.push_back(text == nullptr ? "(null)" : text);
  }
  return texts;
}

// Sets and reads the numbers that name no property: each is refused with 1,
// reads "" and changes nothing a caller can read.
void TryUnknownProperties() {
  const std::vector<std::string> before = Readable();
  for (int16_t number :
       {int16_t{-32768}, int16_t{0}, int16_t{VEK_HIGHEST_PROPERTY + 1}, int16_t{32767}}) {
    SCOPED_TRACE("property " + std::to_string(number));
    EXPECT_EQ(VEK_UNKNOWN_PROPERTY, VekSetProperty(number, "12-3140-0123452-00"));
    EXPECT_EQ(VEK_UNKNOWN_PROPERTY, VekSetProperty(number, nullptr));
    EXPECT_STREQ("", VekGetProperty(number));
  }
  EXPECT_EQ(before, Readable());
}

TEST_P(HostileLayoutTest, CallsOutOfOrderLeaveTheBatchAsTheGoldenFile) {
  // Unknown property numbers between every call, a payment and a trailer
  // before any header, a second header after two payments (which begins the
  // file again, from no payments), and a trailer and a payment after the
  // trailer: the file is the golden file of the batch all the same.
  const BatchSpec batch = layout_.Batch();
  testing::StartRun(batch, folder_.Path(), false);
  const std::string path = testing::NamedFile(folder_.Path());
  TryUnknownProperties();
  testing::SetAll(batch.payments[0]);
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail()) << "a payment before the header";
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddTrailer()) << "a trailer before the header";
  EXPECT_FALSE(testing::FileExists(path));
  for (std::size_t first_run : {std::size_t{2}, batch.payments.size()}) {
    TryUnknownProperties();
    ASSERT_EQ(VEK_OK, VekAddHeader());
    for (std::size_t i = 0; i < first_run; ++i) {
      VekResetDetailProperties();
      testing::SetAll(batch.payments[i]);
      TryUnknownProperties();
      ASSERT_EQ(VEK_OK, VekAddDetail()) << "payment " << i;
    }
  }
  TryUnknownProperties();
  ASSERT_EQ(VEK_OK, VekAddTrailer());
  const std::string golden = testing::ReadGolden(layout_.golden);
  EXPECT_TRUE(SameBytes(golden, ReadFile(path)));
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddTrailer()) << "a second trailer";
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail()) << "a payment after the trailer";
  TryUnknownProperties();
  EXPECT_TRUE(SameBytes(golden, ReadFile(path)));
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, HostileLayoutTest, ::testing::ValuesIn(testing::AllLayouts()),
                         LayoutName);

}  // namespace
}  // namespace vekturo
