#include "csv_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vekbatch {
namespace {

// One expected record. Its line is the one the record starts on, so a line break inside quotes
// moves only the records after it.
struct Row {
  int line;
  std::vector<std::string> fields;
};

struct ParseCase {
  const char* why;
  std::string text;
  std::vector<Row> rows;
};

// Makes line ends visible in a failure's trace, where a raw CR or LF would break up the message.
// Other bytes pass through unchanged.
std::string Show(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\r')
      shown += "\\r";
    else if (c == '\n')
      shown += "\\n";
    else
      shown += c;
  }
  return shown;
}

TEST(CsvTableTest, ParsesQuotingAndLineEndsAsRfc4180) {
  const ParseCase cases[] = {
      {"LF line ends", "a,b\n1,2\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
      {"CR LF line ends leave no CR in the last field",
       "a,b\r\n1,2\r\n",
       {{1, {"a", "b"}}, {2, {"1", "2"}}}},
      {"the last record needs no line end", "a,b\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
      {"a quoted comma does not split the field", "\"Smith, J\",2\n", {{1, {"Smith, J", "2"}}}},
      {"a doubled quote is one quote",
       "\"The \"\"Best\"\" Ltd\",x\n",
       {{1, {"The \"Best\" Ltd", "x"}}}},
      {"a line break inside quotes stays in the field and the next record "
       "counts its line",
       "a,b\n\"Unit 4\n12 Main St\",2\n3,4\n",
       {{1, {"a", "b"}}, {2, {"Unit 4\n12 Main St", "2"}}, {4, {"3", "4"}}}},
      {"a CR LF inside quotes stays as it is", "\"x\r\ny\",2\r\n", {{1, {"x\r\ny", "2"}}}},
      {"a byte-order mark is not part of the first column name",
       "\xEF\xBB\xBF"
       "account,amount\n",
       {{1, {"account", "amount"}}}},
      {"blank lines are skipped but counted", "a\n\n  \n\r\nb\n", {{1, {"a"}}, {5, {"b"}}}},
      {"a lone CR ends a line too",
       "a\rb\r\rc\r\n\"x\ry\"\rd",
       {{1, {"a"}}, {2, {"b"}}, {4, {"c"}}, {5, {"x\ry"}}, {7, {"d"}}}},
      {"blanks around an unquoted field go, inside quotes they stay",
       " a , \"  b  \" \n",
       {{1, {"a", "  b  "}}}},
      {"empty fields are kept", "a,,\n", {{1, {"a", "", ""}}}},
      {"an empty file has no records", "", {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.why + std::string(": ") + Show(c.text));
    CsvTable table;
    CsvError error;
    ASSERT_TRUE(ParseCsv(c.text, &table, &error)) << error.message;
    // An ASSERT here, as the loop below indexes both lists by the same i.
    ASSERT_EQ(c.rows.size(), table.records.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(c.rows[i].line, table.records[i].line);
      EXPECT_EQ(c.rows[i].fields, table.records[i].fields);
    }
  }
}

// The summary of write counts the lines that hold nothing: a line end of CR
// LF is one line end, a line break inside quotes is part of a record, and a
// last line without its line end holds a record or nothing.
TEST(CsvTableTest, BlankLinesAreCountedFromTheFirst) {
  const struct {
    const char* text;
    int blank;
    int first;
  } cases[] = {
      {"a\n1\n", 0, 0},   {"a\n\n1\n\n", 2, 2},        {"a\r\n\r\n1\r\n  \r\n\r\n", 3, 2},
      {"a\r\r1\r", 1, 2}, {"a\n\"x\n\ny\"\n\n", 1, 5}, {"\na\n1", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CsvParser parser;
    CsvError error;
    // Finish runs only if Feed succeeded, so the message shown is that of the call that failed.
    ASSERT_TRUE(parser.Feed(c.text, &error) && parser.Finish(&error)) << error.message;
    EXPECT_EQ(c.blank, parser.blank_lines());
    EXPECT_EQ(c.first, parser.first_blank_line());
  }
}

TEST(CsvTableTest, MisplacedQuotesAreRefusedWithTheirLine) {
  struct ErrorCase {
    const char* why;
    // A std::string, since one case holds a NUL: its explicit length of 19 keeps the bytes after
    // the NUL, which a plain literal would lose.
    std::string text;
    int line;
    const char* words;
  };
  const ErrorCase cases[] = {
      {"a quote inside an unquoted field", "a,b\n1,2\n3,4\"x\n", 3, "out of place"},
      {"text after a closing quote", "a,b\n\"q\"x,2\n", 2, "out of place"},
      {"a quote never closed is reported where its record starts", "a,b\n\"open,2\n3,4\n", 2,
       "not closed"},
      {"a NUL byte, which would cut the field short", std::string("a,b\n1,2\n10.00\0zz,3\n", 19), 3,
       "NUL"},
      {"a line past its limit, with no line end in sight",
       "a,b\n1,2\n" + std::string(kMaxLineBytes + 1, ' '), 3, "the line is longer than 65,536"},
      {"a field past its limit", "a,b\n1," + std::string(kMaxFieldBytes + 1, 'x') + "\n", 2,
       "a field is longer than 4,096"},
      {"a quoted field past its limit, its line breaks included",
       "a,b\n\"" + std::string(kMaxRecordBytes / 2, '\n') + std::string(kMaxRecordBytes / 2, '\n') +
           "x\"\n",
       2, "the record is longer than 65,536"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.why);
    CsvTable table;
    CsvError error;
    EXPECT_FALSE(ParseCsv(c.text, &table, &error));
    EXPECT_EQ(c.line, error.line);
    // Looks for a part of the message only, so the wording around it may change.
    EXPECT_NE(std::string::npos, error.message.find(c.words)) << error.message;
  }
}

TEST(CsvTableTest, AReaderGivesTheSameRecordsEachTimeItIsRewound) {
  // Records longer than one read of the file, and one that a read cuts.
  std::string text =
      "\xEF\xBB\xBF"
      "account,amount\r\n";
  // Each row takes 27 to 30 bytes, which brings the file to nearly 149,000 bytes.
  for (int i = 0; i < 5000; ++i) text += "\"12-3140-0123452-00\"," + std::to_string(i) + ".00\r\n";
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "vekbatch_csv_reader_test.csv";
  {
    // Binary mode keeps the file equal to text. In text mode Windows would write CR LF as CR CR
    // LF, and the extra line end would shift every later line number.
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(nullptr, file);
    ASSERT_EQ(text.size(), std::fwrite(text.data(), 1, text.size(), file));
    std::fclose(file);
  }
  CsvTable whole;
  CsvError error;
  ASSERT_TRUE(ParseCsv(text, &whole, &error)) << error.message;
  ASSERT_EQ(5001u, whole.records.size());
  EXPECT_EQ((std::vector<std::string>{"account", "amount"}), whole.records[0].fields);

  {
    // In a scope of its own: the file stays open while the reader lasts, and
    // an open file cannot be removed on Windows.
    CsvReader reader;
    ASSERT_TRUE(reader.Open(path.string(), &error)) << error.message;
    uint64_t first_digest = 0;
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass);
      if (pass == 1) {
        ASSERT_TRUE(reader.Rewind(&error));
      }
      CsvRecord record;
      size_t count = 0;
      while (reader.Next(&record, &error)) {
        // Stops a reader that gives too many records before the index runs past the end of whole.
        ASSERT_LT(count, whole.records.size());
        EXPECT_EQ(whole.records[count].line, record.line);
        EXPECT_EQ(whole.records[count].fields, record.fields);
        ++count;
      }
      // The loop ends whenever Next gives false. An empty message and the full count together show
      // that it stopped at the end of the file and not at an error.
      EXPECT_EQ("", error.message);
      EXPECT_EQ(whole.records.size(), count);
      // Pass 0 sets the digest that pass 1 must reproduce after the rewind.
      if (pass == 0) first_digest = reader.digest();
      EXPECT_EQ(first_digest, reader.digest());
    }
  }
  std::filesystem::remove(path);
}

// One path does not exist and the other is a folder, which some systems let a program open but not
// read.
TEST(CsvTableTest, AFileThatCannotBeReadIsReportedWithoutALine) {
  for (const std::string& path : {std::string("no/such/folder/payments.csv"),
                                  std::filesystem::temp_directory_path().string()}) {
    SCOPED_TRACE(path);
    CsvTable table;
    CsvError error;
    EXPECT_FALSE(ReadCsvFile(path, &table, &error));
    EXPECT_EQ(0, error.line);
    EXPECT_NE(std::string::npos, error.message.find("cannot be read"));
  }
}

}  // namespace
}  // namespace vekbatch
