// The reference manual and vekbatch's messages against the public header:
// every status and every property the header defines has its row in the
// manual's tables, under its own constant names, each status's row shows the
// text the library gives it, and every status has a
// message of its own in the command-line tool, so that neither can fall
// behind the interface.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "status_text.h"
#include "vekturo.h"

namespace {

using Names = std::set<std::string>;
// Value -> the constant names that carry it (19 has two).
using NamesByValue = std::map<int, Names>;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string HeaderText() { return ReadText(VEK_SOURCE_DIR "/include/vekturo.h"); }
std::string ManualText() { return ReadText(VEK_SOURCE_DIR "/docs/manual.md"); }

// The constants of the header's enum that follows `comment`, without the
// VEK_HIGHEST_* markers; their values go to `highest`.
NamesByValue HeaderConstants(const std::string& header, const std::string& comment, int& highest) {
  NamesByValue constants;
  highest = -1;
  const std::string::size_type start = header.find(comment);
  EXPECT_NE(std::string::npos, start) << comment;
  if (start == std::string::npos) return constants;
  const std::string::size_type end = header.find("};", start);
  const std::string block = header.substr(start, end - start);
  static const std::regex kConstant(R"((VEK_[A-Z0-9_]+)\s*=\s*(\d+))");
  for (std::sregex_iterator it(block.begin(), block.end(), kConstant), last; it != last; ++it) {
    const std::string name = (*it)[1];
    const int value = std::stoi((*it)[2]);
    if (name.rfind("VEK_HIGHEST_", 0) == 0) {
      highest = value;
    } else {
      constants[value].insert(name);
    }
  }
  return constants;
}

struct Row {
  int number = 0;
  Names names;
  std::vector<std::string> cells;  // the cells after the number and the names
};

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string::size_type from = 1;  // after the leading "|"
  for (std::string::size_type bar; (bar = line.find('|', from)) != std::string::npos;
       from = bar + 1) {
    std::string cell = line.substr(from, bar - from);
    const auto first = cell.find_first_not_of(' ');
    const auto last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
  }
  return cells;
}

// The rows of the first table after the heading that contains `heading`.
std::vector<Row> ManualTable(const std::string& manual, const std::string& heading) {
  std::vector<Row> rows;
  const std::string::size_type at = manual.find("\n## " + heading);
  EXPECT_NE(std::string::npos, at) << "no section " << heading;
  if (at == std::string::npos) return rows;
  std::istringstream lines(manual.substr(at + 1));
  std::string line;
  std::getline(lines, line);  // the heading
  bool in_table = false;
  int line_in_table = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) break;
    if (line.rfind("|", 0) != 0) {
      if (in_table) break;
      continue;
    }
    in_table = true;
    if (++line_in_table <= 2) continue;  // column names and the rule under them
    const std::vector<std::string> cells = Cells(line);
    Row row;
    EXPECT_FALSE(cells.empty()) << line;
    if (cells.empty()) continue;
    EXPECT_TRUE(std::regex_match(cells[0], std::regex(R"(\d+)"))) << line;
    row.number = std::atoi(cells[0].c_str());
    if (cells.size() > 1) {
      static const std::regex kName("`(VEK_[A-Z0-9_]+)`");
      for (std::sregex_iterator it(cells[1].begin(), cells[1].end(), kName), last; it != last; ++it)
        row.names.insert((*it)[1]);
      row.cells.assign(cells.begin() + 2, cells.end());
    }
    rows.push_back(row);
  }
  return rows;
}

// Checks that the table has one row per value, in order, naming exactly the
// header's constants, with every further cell filled in.
void ExpectTableMatches(const NamesByValue& header, const std::vector<Row>& rows,
                        std::size_t further_cells) {
  NamesByValue manual;
  int previous = -1;
  for (const Row& row : rows) {
    SCOPED_TRACE("manual row " + std::to_string(row.number));
    EXPECT_GT(row.number, previous) << "rows out of order or repeated";
    previous = row.number;
    manual[row.number] = row.names;
    ASSERT_EQ(further_cells, row.cells.size());
    for (const std::string& cell : row.cells) EXPECT_FALSE(cell.empty());
  }
  EXPECT_EQ(header, manual);
}

// A new status takes the next free number and moves the highest one, so that
// every walk from 0 to VEK_HIGHEST_STATUS (the command-line tool's messages
// among them) meets it.
TEST(ManualTest, StatusesRunWithoutGapsUpToTheHighest) {
  int highest = -1;
  const NamesByValue statuses = HeaderConstants(HeaderText(), "/* Statuses.", highest);
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.rbegin()->first, highest);
  for (int status = 0; status <= highest; ++status) EXPECT_EQ(1u, statuses.count(status)) << status;
}

TEST(ManualTest, StatusTableHasARowForEveryStatusOfTheHeader) {
  int highest = -1;
  const NamesByValue statuses = HeaderConstants(HeaderText(), "/* Statuses.", highest);
  // Status, constant, the text of VekGetStatusText, meaning, what to do.
  ExpectTableMatches(statuses, ManualTable(ManualText(), "7. Statuses"), 3);
}

// The table is where a status's text is documented: the library gives each
// status the text its row shows, in double quotes.
TEST(ManualTest, StatusTableShowsTheTextOfEachStatus) {
  const std::vector<Row> rows = ManualTable(ManualText(), "7. Statuses");
  ASSERT_EQ(static_cast<std::size_t>(VEK_HIGHEST_STATUS) + 1, rows.size());
  for (const Row& row : rows) {
    SCOPED_TRACE("status " + std::to_string(row.number));
    ASSERT_FALSE(row.cells.empty());
    EXPECT_EQ(row.cells[0], "\"" + std::string(VekGetStatusText(row.number)) + "\"");
  }
}

TEST(ManualTest, PropertyTableHasARowForEveryPropertyOfTheHeader) {
  int highest = -1;
  const NamesByValue properties = HeaderConstants(HeaderText(), "/* Property numbers.", highest);
  ASSERT_FALSE(properties.empty());
  EXPECT_EQ(properties.rbegin()->first, highest);
  // Number, constant, accepts, after a refusal, reads back.
  ExpectTableMatches(properties, ManualTable(ManualText(), "5. Properties"), 3);
}

// Wherever a status comes from, vekbatch names its cause instead of calling
// the number unknown.
TEST(CommandLineMessagesTest, EveryStatusOfTheHeaderHasAMessage) {
  int highest = -1;
  const NamesByValue statuses = HeaderConstants(HeaderText(), "/* Statuses.", highest);
  ASSERT_FALSE(statuses.empty());
  using vekbatch::StatusSource;
  const vekbatch::StatusOrigin origins[] = {
      {StatusSource::kSetProperty, 16, false}, {StatusSource::kSetProperty, 20, false},
      {StatusSource::kAddHeader, 0, false},    {StatusSource::kAddHeader, 0, true},
      {StatusSource::kAddDetail, 0, false},    {StatusSource::kAddTrailer, 0, false},
  };
  for (const auto& [value, names] : statuses) {
    const int16_t status = static_cast<int16_t>(value);
    for (const vekbatch::StatusOrigin& origin : origins) {
      SCOPED_TRACE(*names.begin() + " from source " +
                   std::to_string(static_cast<int>(origin.source)));
      const std::string text = vekbatch::StatusText(status, origin);
      EXPECT_FALSE(text.empty());
      EXPECT_NE(vekbatch::UnknownStatusText(status), text);
    }
  }
}

}  // namespace
