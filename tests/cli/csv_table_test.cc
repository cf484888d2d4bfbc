#include "csv_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vekbatch {
namespace {

struct Row {
  int line;
  std::vector<std::string> fields;
};

struct ParseCase {
  const char* why;
  std::string text;
  std::vector<Row> rows;
};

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
    ASSERT_EQ(c.rows.size(), table.records.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(c.rows[i].line, table.records[i].line);
      EXPECT_EQ(c.rows[i].fields, table.records[i].fields);
    }
  }
}

TEST(CsvTableTest, MisplacedQuotesAreRefusedWithTheirLine) {
  struct ErrorCase {
    const char* why;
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
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.why);
    CsvTable table;
    CsvError error;
    EXPECT_FALSE(ParseCsv(c.text, &table, &error));
    EXPECT_EQ(c.line, error.line);
    EXPECT_NE(std::string::npos, error.message.find(c.words)) << error.message;
  }
}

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
