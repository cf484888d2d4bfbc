// Continuing files that are not what the layout wrote: every layout's golden
// file cut at every length, with one byte of its last record changed, and the
// files of every other layout. A layout that reads its old trailer back either
// continues such a file soundly or refuses it with 13 and leaves it exactly as
// it was (23 where the file holds another originating account); a layout
// that appends writes after the last byte and loses nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "faults/layout_cases.h"
#include "support/batch_writer.h"
#include "support/test_support.h"

namespace vekturo {
namespace {

using testing::LayoutCase;
using testing::Resume;
using testing::SameBytes;

struct Damaged {
  std::string what;
  std::string bytes;
};

// Another byte in the same place: a digit becomes another digit (the record
// may still read as a trailer), anything else a letter.
char Changed(char c, bool same_kind) {
  if (same_kind && c >= '0' && c <= '9') return c == '9' ? '0' : static_cast<char>(c + 1);
  return c == 'x' ? 'y' : 'x';
}

std::vector<Damaged> DamagedCopies(const LayoutCase& layout) {
  const std::string golden = testing::ReadGolden(layout.golden);
  std::vector<Damaged> copies;
  for (std::size_t length = 0; length <= golden.size(); ++length) {
    copies.push_back({"cut to " + std::to_string(length) + " bytes", golden.substr(0, length)});
  }
  const std::vector<std::string> records = testing::Records(golden);
  const std::size_t first = layout.summary_first ? 0 : golden.size() - records.back().size();
  const std::size_t end = layout.summary_first ? records.front().size() : golden.size();
  for (std::size_t at = first; at < end; ++at) {
    for (bool same_kind : {true, false}) {
      std::string bytes = golden;
      bytes[at] = Changed(bytes[at], same_kind);
      if (bytes != golden) copies.push_back({"byte " + std::to_string(at) + " changed", bytes});
    }
  }
  for (const LayoutCase& other : testing::AllLayouts()) {
    if (std::string(other.golden) != layout.golden) {
      copies.push_back(
          {std::string("the file of ") + other.name, testing::ReadGolden(other.golden)});
    }
  }
  return copies;
}

class DamagedFileTest : public testing::BatchTest,
                        public ::testing::WithParamInterface<LayoutCase> {
 protected:
  DamagedFileTest() : layout_(GetParam()), batch_(layout_.Batch()) {}

  void Configure(bool continue_file) {
    testing::StartRun(batch_, folder_.Path(), continue_file);
    path_ = OutputPath();
  }

  // Continues the file with no further payment; the file it leaves.
  int16_t ContinueWithTrailer(std::string& result) {
    Configure(true);
    const int16_t status = VekAddHeader();
    if (status == VEK_OK) {
      EXPECT_EQ(VEK_OK, VekAddTrailer());
    }
    result = testing::ReadFile(path_);
    return status;
  }

  // What a new file of no payments holds.
  std::string EmptyBatch() {
    Configure(false);
    EXPECT_EQ(VEK_OK, VekAddHeader());
    EXPECT_EQ(VEK_OK, VekAddTrailer());
    return testing::ReadFile(path_);
  }

  // A continued file that was taken: every byte the layout does not write
  // over stays as it was (for a layout that appends, every byte), what it
  // wrote is whole records, and the new trailer reads back as it was written.
  // The old records are the caller's: damage in those the layout need not
  // read stays as it was.
  void ExpectSound(const std::string& old_bytes, const std::string& result) {
    if (layout_.resume == Resume::kAppends) {
      ASSERT_EQ(old_bytes, result.substr(0, old_bytes.size())) << "bytes lost";
      std::string appended = result.substr(old_bytes.size());
      // Where CR LF only separates records, the first one written starts with it.
      if (!layout_.line_end_after_last && appended.compare(0, 2, "\r\n") == 0) {
        appended.erase(0, 2);
      }
      EXPECT_TRUE(testing::WholeRecords(layout_, appended));
      return;
    }
    std::vector<std::string> old_records = testing::Records(old_bytes);
    std::vector<std::string> new_records = testing::Records(result);
    ASSERT_EQ(old_records.size(), new_records.size()) << "only the trailer is written again";
    const std::size_t trailer = layout_.summary_first ? 0 : new_records.size() - 1;
    EXPECT_TRUE(testing::WholeRecords(layout_, new_records[trailer]));
    old_records.erase(old_records.begin() + trailer);
    new_records.erase(new_records.begin() + trailer);
    EXPECT_EQ(old_records, new_records) << "records lost";
    std::string again;
    testing::WriteFile(path_, result);
    EXPECT_EQ(VEK_OK, ContinueWithTrailer(again));
    EXPECT_TRUE(SameBytes(result, again)) << "the trailer reads back as it was written";
  }

  // Whether VekReadFile, reading `bytes` as this layout, finds the record a
  // continuation starts from (the summary, else the last record) damaged.
  bool ReaderRefusesTheRecordContinuedFrom(const std::string& bytes) {
    if (bytes.empty() || VekReadFile(path_.c_str()) != VEK_WRITE_FAILED ||
        layout_.layout != std::string(VekGetReadProperty(0, VEK_PROP_LAYOUT))) {
      return false;
    }
    const std::size_t line = layout_.summary_first ? 1 : testing::Records(bytes).size();
    const std::string prefix = "line " + std::to_string(line) + ": ";
    return std::string(VekGetReadProperty(0, VEK_PROP_PROBLEM)).compare(0, prefix.size(), prefix) ==
           0;
  }

  const LayoutCase layout_;
  const testing::BatchSpec batch_;
  std::string path_;
};

TEST_P(DamagedFileTest, IsContinuedSoundlyOrLeftAsItWas) {
  const std::string golden = testing::ReadGolden(layout_.golden);
  const std::string empty_batch = EmptyBatch();
  int continued = 0, refused = 0;
  std::string foreign;  // other layouts' files this one continued
  for (const Damaged& damaged : DamagedCopies(layout_)) {
    SCOPED_TRACE(damaged.what);
    testing::WriteFile(path_, damaged.bytes);
    const bool reader_refuses = ReaderRefusesTheRecordContinuedFrom(damaged.bytes);
    std::string result;
    const int16_t status = ContinueWithTrailer(result);
    // The continuation reads the record it continues from with the layout's
    // own reader: a record VekReadFile finds damaged is never continued.
    if (reader_refuses) {
      EXPECT_TRUE(status == VEK_WRITE_FAILED || status == VEK_FILE_OF_ANOTHER_ACCOUNT)
          << "continued after a record the reader refuses: "
          << VekGetReadProperty(0, VEK_PROP_PROBLEM);
    }
    // A file of another originating account is refused as one this layout
    // cannot continue is.
    if (status == VEK_WRITE_FAILED || status == VEK_FILE_OF_ANOTHER_ACCOUNT) {
      ++refused;
      EXPECT_TRUE(SameBytes(damaged.bytes, result)) << "a refused file is left as it was";
      VekResetDetailProperties();
      testing::SetAll(batch_.payments[0]);
      EXPECT_EQ(VEK_NO_OPEN_FILE, VekAddDetail()) << "no file stays open";
      continue;
    }
    ASSERT_EQ(VEK_OK, status);
    ++continued;
    if (damaged.what.compare(0, 12, "the file of ") == 0) foreign += " " + damaged.what.substr(12);
    if (damaged.bytes.empty()) {
      EXPECT_TRUE(SameBytes(empty_batch, result)) << "an empty file is begun as a new one";
    } else if (damaged.bytes == golden && layout_.resume == Resume::kFromTrailer) {
      EXPECT_TRUE(SameBytes(golden, result)) << "the totals read back are the totals written";
    } else {
      ExpectSound(damaged.bytes, result);
    }
    if (HasFatalFailure()) return;
  }
  std::printf("[ damaged    ] %-7s %4d files continued, %4d refused; continues the files of:%s\n",
              layout_.name, continued, refused, foreign.empty() ? " none" : foreign.c_str());
  if (layout_.resume == Resume::kFromTrailer) {
    EXPECT_GT(refused, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, DamagedFileTest, ::testing::ValuesIn(testing::AllLayouts()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vekturo
