// The layout and the file's extension follow from the originating bank and
// branch, property 3 and the extension given.
#include <gtest/gtest.h>

#include "interface/batch_context.h"
#include "support/layout_checks.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using FileNamingTest = testing::BatchTest;

// Valid accounts at the banks of the naming table.
constexpr const char* kBank01 = "01-0902-1234560-00";
constexpr const char* kBank02 = "02-0902-1234560-00";
constexpr const char* kBank03 = "03-0902-1234560-00";
// Differs from kBank03 in the branch alone, so the pair shows the branch deciding: with the switch
// at "F" this one gets aba, the other pc1.
constexpr const char* kBank03Branch1353 = "03-1353-1234560-00";
constexpr const char* kBank06 = "06-0902-1234560-00";
// No row matches this bank by itself. It gets a layout only through the extension, as with
// "x.MT9", and so serves the cases without one.
constexpr const char* kBank11 = "11-5000-1234560-00";
constexpr const char* kBank12 = "12-3140-0123452-00";
constexpr const char* kBank15 = "15-3900-1234560-00";
constexpr const char* kBank30 = "30-2900-1234560-00";
constexpr const char* kBank31 = "31-2800-1234560-00";
constexpr const char* kBank38 = "38-9000-1234560-00";

struct NamingCase {
  const char* account;
  const char* own_layout;
  const char* name;
  // Expected from setting the name; the account and the switch must be accepted in every case.
  int16_t status;
  const char* file_name;
  const char* layout;  // the row chosen, "" for none
};
// Only what follows the last point is replaced: "a.b.c" becomes "a.b.tsb". Where no row is found,
// a given extension is still accepted and put in lower case ("batch.CSV"), while a name without
// one is refused but kept.
constexpr NamingCase kNamingCases[] = {
    {kBank01, "T", "Pay.TXT", VEK_OK, "Pay.txt", "01"},
    {kBank01, "F", "Pay.TXT", VEK_OK, "Pay.pc1", "pc1"},
    {kBank01, "T", "name.", VEK_OK, "name.txt", "01"},
    {kBank02, "T", "pay", VEK_OK, "pay.afi", "02csv"},
    {kBank02, "F", "pay", VEK_OK, "pay.dat", "02fixed"},
    {kBank03, "T", "pay", VEK_OK, "pay.dbk", "03"},
    {kBank03, "F", "pay", VEK_OK, "pay.pc1", "pc1"},
    {kBank03Branch1353, "F", "pay", VEK_OK, "pay.aba", "03-1353"},
    {kBank06, "T", "pay", VEK_OK, "pay.blk", "06"},
    {kBank06, "F", "x.MT9", VEK_OK, "x.pc1", "pc1"},
    {kBank12, "T", "batch", VEK_OK, "batch.csv", "12"},
    {kBank15, "F", "a.b.c", VEK_OK, "a.b.tsb", "15"},
    {kBank30, "T", "x.imp", VEK_OK, "x.imp", "imp"},
    {kBank30, "F", "x.imp", VEK_OK, "x.txt", "30"},
    {kBank31, "T", "x.imp", VEK_OK, "x.txt", "31"},
    {kBank38, "T", "pay", VEK_OK, "pay.kbb", "38"},
    {kBank11, "T", "x.MT9", VEK_OK, "x.mt9", "mt9"},
    // A point in a folder of the path is not the extension's.
    {kBank01, "T", "C:\\batches.2024\\pay", VEK_OK, "C:\\batches.2024\\pay.txt", "01"},
    {kBank01, "T", "out.d/pay.TXT", VEK_OK, "out.d/pay.txt", "01"},
    {kBank11, "T", "out.mt9/batch", VEK_NO_EXTENSION, "out.mt9/batch", ""},
    {kBank11, "T", "batch", VEK_NO_EXTENSION, "batch", ""},
    {kBank11, "T", "batch.CSV", VEK_OK, "batch.csv", ""},
    {"", "T", "batch", VEK_NO_EXTENSION, "batch", ""},
};

TEST_F(FileNamingTest, ChoosesLayoutAndExtension) {
  for (const NamingCase& c : kNamingCases) {
    SCOPED_TRACE(std::string(c.account) + " " + c.own_layout + " " + c.name);
    // Needed between cases: a bank without a layout keeps the row chosen before it, so bank 11
    // would otherwise show the previous case's layout.
    VekResetAllProperties();
    Set(VEK_PROP_ORIGINATOR_ACCOUNT, c.account);
    Set(VEK_PROP_BANK_OWN_LAYOUT, c.own_layout);
    // Set last, when the account and the switch that choose the row are already in place.
    Set(VEK_PROP_FILE_NAME, c.name, c.status);
    EXPECT_EQ(c.file_name, Get(VEK_PROP_FILE_NAME));
    const LayoutRow* layout = BatchContext::Global().Layout();
    EXPECT_EQ(c.layout, std::string(layout ? layout->name : ""));
  }
}

// Each rename starts from the current name, so the caller's mt9 is lost once "F" has made it pc1,
// and going back to "T" gives bank 01's txt.
TEST_F(FileNamingTest, ChangingTheLayoutSwitchRenames) {
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kBank01);
  Set(VEK_PROP_FILE_NAME, "x.mt9");
  EXPECT_EQ("x.mt9", Get(VEK_PROP_FILE_NAME));
  Set(VEK_PROP_BANK_OWN_LAYOUT, "F");
  EXPECT_EQ("x.pc1", Get(VEK_PROP_FILE_NAME));
  Set(VEK_PROP_BANK_OWN_LAYOUT, "T");
  EXPECT_EQ("x.txt", Get(VEK_PROP_FILE_NAME)) << "the second run sees the extension pc1";
}

TEST_F(FileNamingTest, AccountSetAfterTheNameRenames) {
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kBank12);
  Set(VEK_PROP_FILE_NAME, "pay");
  EXPECT_EQ("pay.csv", Get(VEK_PROP_FILE_NAME));
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kBank38);
  EXPECT_EQ("pay.kbb", Get(VEK_PROP_FILE_NAME));
  // The refusal empties the account property, yet the name and the chosen row stay.
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, "12-3140-0123456-00", VEK_BAD_CHECK_DIGIT);
  EXPECT_EQ("pay.kbb", Get(VEK_PROP_FILE_NAME)) << "a refused account does not rename";
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kBank11);
  EXPECT_EQ("pay.kbb", Get(VEK_PROP_FILE_NAME)) << "a bank without a layout keeps the old one";
  EXPECT_STREQ("38", BatchContext::Global().Layout()->name);
}

// The number's last four digits, padded with zeros on the left, replace the whole stem: 42 gives
// 0042 and 123456 gives 3456.
TEST_F(FileNamingTest, CustomerNumberNamesTheBank02FixedWidthFile) {
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kBank02);
  Set(VEK_PROP_BANK_OWN_LAYOUT, "F");
  Set(VEK_PROP_FILE_NAME, "pay");
  Set(VEK_PROP_CUSTOMER_NUMBER, "42");
  EXPECT_EQ("ptmd0042.dat", Get(VEK_PROP_FILE_NAME));
  Set(VEK_PROP_CUSTOMER_NUMBER, "123456");
  EXPECT_EQ("ptmd3456.dat", Get(VEK_PROP_FILE_NAME));
  // A name set by the caller replaces the generated one, and stays until a different number is
  // set.
  Set(VEK_PROP_FILE_NAME, "other");
  Set(VEK_PROP_CUSTOMER_NUMBER, "123456");
  EXPECT_EQ("other.dat", Get(VEK_PROP_FILE_NAME)) << "the same number does not rename";
  Set(VEK_PROP_BANK_OWN_LAYOUT, "T");
  // A new number, so that the layout alone can be the reason for not renaming.
  Set(VEK_PROP_CUSTOMER_NUMBER, "7");
  EXPECT_EQ("other.afi", Get(VEK_PROP_FILE_NAME)) << "only the fixed-width layout renames";
}

TEST_F(FileNamingTest, NoLayoutIsRefusedBeforeAnyFileIsTouched) {
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, kBank11);
  // The extension lets the name be accepted without a layout, so the refusal first comes from the
  // header.
  Set(VEK_PROP_FILE_NAME, "batch.csv");
  testing::ExpectHeaderRefusedTouchingNoFile(VEK_NO_LAYOUT, OutputPath(), "earlier batch\r\n");
  EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddTrailer());
}

}  // namespace
}  // namespace vekturo
