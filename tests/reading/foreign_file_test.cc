// Files another program could have written in a layout, files of no layout,
// and files that cannot be read: what VekReadFile makes of each.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/test_support.h"
#include "vekturo.h"

namespace vekturo {
namespace {

class ForeignFileTest : public ::testing::Test {
 protected:
  int16_t ReadBytes(const std::string& name, const std::string& bytes) {
    const std::string path = folder_.File(name);
    testing::WriteFile(path, bytes);
    return VekReadFile(path.c_str());
  }

  testing::ScratchFolder folder_;
};

const char kBank12Record[] =
    "Direct Credits,2090/07/02,1231401234560000,1234.56,Wages,EMP001,June week "
    "26,1231400123452000,Wages June,JUN90,Week 26  pay,Smith  John";

// What the layout allows beyond what this library writes: each must read, and
// give the value noted.
TEST_F(ForeignFileTest, WhatTheLayoutAllowsReads) {
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;
    int16_t property;
    const char* value;
  };
  const Case cases[] = {
      {"bank 12 with a CR LF after its last record", "a.csv",
       std::string(kBank12Record) + "\r\n" + kBank12Record + "\r\n", VEK_PROP_PAYMENTS_TOTAL,
       "2469.12"},
      {"bank 06 amounts with a plus sign and without dollars", "a.blk",
       "+5.00,1231400123452000,A,,,,,,\r\n.05,0109021234560000,B,,,,,,\r\n",
       VEK_PROP_PAYMENTS_TOTAL, "5.05"},
      {"a bank 01 trailer with leading zeros", "a.txt",
       "1,,,,,,20900702,20900701,\r\n2,1231400123452000,50,0123,X,,,,,,,,\r\n"
       "3,000123,01,31400123452\r\n",
       VEK_PROP_TRAILER_TOTAL, "1.23"},
      {"a bank 38 file continued twice, one trailer for each run", "a.kbb",
       "1,,1,,3890001234560000,7,900615,900615,,\r\n2,1231400123452000,50,5,A,,,,,,,,,\r\n"
       "3,5,1,31400123452\r\n3,0,0,00000000000\r\n2,0109021234560000,50,7,B,,,,,,,,,\r\n"
       "3,7,1,09021234560\r\n",
       VEK_PROP_TRAILER_COUNT, "2"},
      {"an empty bank 30 batch: header and trailer", "a.txt",
       "H 2090070220900615093015NZHSBCWages June  EDI" + std::string(75, ' ') + "\r\nT" +
           std::string(23, '0') + std::string(96, ' ') + "\r\n",
       VEK_PROP_PAYMENTS_COUNT, "0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VEK_OK, ReadBytes(c.name, c.bytes)) << VekGetReadProperty(0, VEK_PROP_PROBLEM);
    EXPECT_STREQ(c.value, VekGetReadProperty(0, c.property));
  }
}

// The content decides the layout: a file named with another layout's
// extension is still read as its own. The extension only chooses between
// layouts whose first record this could be, here to name the problem of a
// damaged header.
TEST_F(ForeignFileTest, TheContentDecidesTheLayoutAndTheExtensionBreaksTies) {
  const std::string bank15 = testing::ReadGolden("bank15/small_batch.tsb");
  EXPECT_EQ(VEK_OK, ReadBytes("renamed.txt", bank15));
  EXPECT_STREQ("15", VekGetReadProperty(0, VEK_PROP_LAYOUT));

  const std::string damaged_header = "1,,,,,,2090x702,20900701,\r\n";
  EXPECT_EQ(VEK_WRITE_FAILED, ReadBytes("wages.txt", damaged_header));
  EXPECT_STREQ("01", VekGetReadProperty(0, VEK_PROP_LAYOUT));
  EXPECT_EQ(VEK_WRITE_FAILED, ReadBytes("wages.afi", damaged_header));
  EXPECT_STREQ("02csv", VekGetReadProperty(0, VEK_PROP_LAYOUT));
  EXPECT_STREQ("line 1: the originating account is not 15 digits",
               VekGetReadProperty(0, VEK_PROP_PROBLEM));
}

TEST_F(ForeignFileTest, AFileOfNoLayoutIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"empty", "", "line 1: the file is empty"},
      {"text", "Dear Sir,\r\nplease pay\r\n",
       "line 1: not the first record of any layout: not a batch file"},
      {"a bank 01 file with LF line ends",
       "1,,,,,,20900702,20900701,\n2,1231400123452000,50,0123,X,,,,,,,,\n3,123,1,00031400123\n",
       "line 1: the line ends with LF, not CR LF"},
      {"a bank 01 file with a blank line", "1,,,,,,20900702,20900701,\r\n\r\n3,0,0,00000000000\r\n",
       "line 2: neither a payment nor a trailer record of this layout"},
      {"a record after the trailer",
       "1,,,,,,20900702,20900701,\r\n3,0,0,00000000000\r\n3,0,0,00000000000\r\n",
       "line 3: a record after the trailer"},
      {"an imp file that was never finished", std::string(135, ' ') + "\r\n",
       "line 1: the summary is still blank: the file was never finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VEK_WRITE_FAILED, ReadBytes("file.imp", c.bytes));
    EXPECT_STREQ(c.problem, VekGetReadProperty(0, VEK_PROP_PROBLEM));
    EXPECT_EQ(0, VekGetReadCount());
  }
}

// A file that cannot be opened leaves nothing of the file read before it.
TEST_F(ForeignFileTest, AFileThatCannotBeOpenedGivesTwelveAndForgetsTheLastRead) {
  const std::string golden = std::string(VEK_GOLDEN_DIR) + "/bank01/small_batch.txt";
  ASSERT_EQ(VEK_OK, VekReadFile(golden.c_str()));
  EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekReadFile(folder_.File("missing.txt").c_str()));
  EXPECT_EQ(0, VekGetReadCount());
  EXPECT_STREQ("", VekGetReadProperty(0, VEK_PROP_LAYOUT));
  EXPECT_STREQ("", VekGetReadProperty(1, VEK_PROP_AMOUNT));
  EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekReadFile(nullptr));
  EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekReadFile(folder_.Path().c_str())) << "a folder";
  EXPECT_STREQ("the file is not a regular file", VekGetReadProperty(0, VEK_PROP_PROBLEM));
}

// A journal beside a file means its continuation never finished and will be
// undone: a file that reads whole must not pass for a finished batch then.
TEST_F(ForeignFileTest, AFileWithTheJournalOfAnUnfinishedContinuationIsUnfinished) {
  const std::string bytes = testing::ReadGolden("bank01/small_batch.txt");
  ASSERT_EQ(VEK_OK, ReadBytes("pay.txt", bytes));
  testing::WriteFile(folder_.File("pay.txt.vekjournal"), "");
  EXPECT_EQ(VEK_WRITE_FAILED, VekReadFile(folder_.File("pay.txt").c_str()));
  EXPECT_NE(nullptr, std::strstr(VekGetReadProperty(0, VEK_PROP_PROBLEM), "did not finish"));
  EXPECT_EQ(4, VekGetReadCount());
}

// A damaged record ends the reading; the payments before it stay available,
// and the problem names its line.
TEST_F(ForeignFileTest, ThePaymentsBeforeADamagedRecordStay) {
  std::string bytes = testing::ReadGolden("bank01/small_batch.txt");
  bytes.replace(bytes.find("2,0865"), 6, "2,08x5");
  EXPECT_EQ(VEK_WRITE_FAILED, ReadBytes("a.txt", bytes));
  EXPECT_EQ(2, VekGetReadCount());
  EXPECT_STREQ("0.29", VekGetReadProperty(2, VEK_PROP_AMOUNT));
  EXPECT_STREQ("line 4: the account is not 16 digits", VekGetReadProperty(0, VEK_PROP_PROBLEM));
}

// A file changed after it was read is never served as the one read: its
// payments read as "", whether the change made it longer or only changed a
// byte of a payment, and the problem says the file changed, so that a caller
// tells such a "" from an empty field.
TEST_F(ForeignFileTest, AFileChangedAfterItWasReadGivesNoPayments) {
  const std::string golden = testing::ReadGolden("bank06/small_batch.blk");
  ASSERT_EQ(VEK_OK, ReadBytes("a.blk", golden));
  EXPECT_STREQ("", VekGetReadProperty(2, VEK_PROP_OTHER_PARTY_CODE)) << "an empty field";
  EXPECT_STREQ("", VekGetReadProperty(0, VEK_PROP_PROBLEM)) << "is no problem";
  // The payments read once are kept as they were read; these are read anew.
  ASSERT_EQ(VEK_OK, ReadBytes("a.blk", golden));
  testing::WriteFile(folder_.File("a.blk"), golden + golden);
  EXPECT_STREQ("", VekGetReadProperty(1, VEK_PROP_AMOUNT));
  EXPECT_STREQ("the file changed while it was read", VekGetReadProperty(0, VEK_PROP_PROBLEM));
  EXPECT_EQ(4, VekGetReadCount());

  ASSERT_EQ(VEK_OK, ReadBytes("a.blk", golden));
  std::string changed = golden;
  changed[changed.find("Zero Test")] = 'H';
  testing::WriteFile(folder_.File("a.blk"), changed);
  EXPECT_STREQ("", VekGetReadProperty(1, VEK_PROP_AMOUNT));
  EXPECT_STREQ("", VekGetReadProperty(4, VEK_PROP_OTHER_PARTY_NAME));
  EXPECT_STREQ("the file changed while it was read", VekGetReadProperty(0, VEK_PROP_PROBLEM));
}

// The check of a file changed after it was read covers every byte of the
// payments' lines, line ends included, wherever the byte falls in its line:
// one changed byte withholds the payments of its block.
TEST_F(ForeignFileTest, EveryByteOfAPaymentLineIsChecked) {
  const std::string golden = testing::ReadGolden("bank06/small_batch.blk");
  for (std::size_t at = 0; at < golden.size(); ++at) {
    SCOPED_TRACE("byte " + std::to_string(at));
    ASSERT_EQ(VEK_OK, ReadBytes("a.blk", golden));
    std::string changed = golden;
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    testing::WriteFile(folder_.File("a.blk"), changed);
    EXPECT_STREQ("", VekGetReadProperty(4, VEK_PROP_AMOUNT));
    EXPECT_STREQ("the file changed while it was read", VekGetReadProperty(0, VEK_PROP_PROBLEM));
  }
}

// Each block of 256 payments is checked on its own: a change in a later
// block withholds that block's payments, not those of the first, which the
// reader kept as it read the file.
TEST_F(ForeignFileTest, AChangeWithholdsTheBlockItIsIn) {
  const std::string lines = testing::ReadGolden("bank06/small_batch.blk");
  std::string file;
  for (int i = 0; i < 75; ++i) file += lines;  // 300 payments, 4 a copy; copy 72 holds 289-292
  ASSERT_EQ(VEK_OK, ReadBytes("a.blk", file));
  ASSERT_EQ(300, VekGetReadCount());
  std::string changed = file;
  const std::size_t in_second_block = lines.size() * 72;
  changed[changed.find("Smith", in_second_block)] = 'Z';
  testing::WriteFile(folder_.File("a.blk"), changed);
  EXPECT_STREQ("1234.56", VekGetReadProperty(1, VEK_PROP_AMOUNT));
  EXPECT_STREQ("0.29", VekGetReadProperty(254, VEK_PROP_AMOUNT));
  EXPECT_STREQ("", VekGetReadProperty(0, VEK_PROP_PROBLEM));
  EXPECT_STREQ("", VekGetReadProperty(257, VEK_PROP_AMOUNT));
  EXPECT_STREQ("the file changed while it was read", VekGetReadProperty(0, VEK_PROP_PROBLEM));
  EXPECT_STREQ("0.00", VekGetReadProperty(256, VEK_PROP_AMOUNT)) << "the first block stays";
}

}  // namespace
}  // namespace vekturo
