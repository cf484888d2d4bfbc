// The reference manual and vekbatch's messages against the public header:
// every status and every property the header defines has its row in the
// manual's tables, under its own constant names, each status's row shows the
// text the library gives it, and every status has a
// message of its own in the command-line tool, so that neither can fall
// behind the interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "faults/layout_cases.h"
#include "formats/layout_table.h"
#include "status_text.h"
#include "support/batch_writer.h"
#include "support/test_support.h"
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

// The manual's table of layouts is the library's own, cell by cell, and has a
// row for every row the library reads out.
TEST(ManualTest, LayoutTableIsTheLibrarysTable) {
  const std::string manual = ManualText();
  const std::string::size_type at = manual.find("\n### The table of layouts");
  ASSERT_NE(std::string::npos, at);
  std::istringstream lines(manual.substr(manual.find("\n|", at) + 1));
  std::string line;
  std::getline(lines, line);  // the column names
  std::getline(lines, line);  // the rule under them
  int row = 0;
  while (std::getline(lines, line) && line.rfind("|", 0) == 0) {
    ++row;
    const std::vector<std::string> cells = Cells(line);
    ASSERT_EQ(static_cast<std::size_t>(VEK_LAYOUT_TEXTS + 1), cells.size()) << line;
    EXPECT_EQ(std::to_string(row), cells[0]);
    for (int16_t item = VEK_LAYOUT_NAME; item <= VEK_LAYOUT_TEXTS; ++item) {
      EXPECT_EQ(VekGetLayoutInfo(static_cast<int16_t>(row), item), cells[item])
          << "row " << row << ", item " << item;
    }
  }
  EXPECT_GT(row, 0);
  EXPECT_STREQ("", VekGetLayoutInfo(static_cast<int16_t>(row + 1), VEK_LAYOUT_NAME))
      << "the library has a row the manual lacks";
}

// The table of section 8 by which the originating bank chooses a layout is
// the choice the library's table of layouts makes: for every bank, branch and
// property 3 of a row, the layout named and its extension.
TEST(ManualTest, ChoiceByBankIsTheLibrarysChoice) {
  const std::string manual = ManualText();
  const std::string::size_type at = manual.find("\nOtherwise the originating bank decides");
  ASSERT_NE(std::string::npos, at);
  std::istringstream lines(manual.substr(manual.find("\n|", at) + 1));
  std::string line;
  std::getline(lines, line);  // the column names
  std::getline(lines, line);  // the rule under them
  static const std::regex kQuoted("`([0-9a-z-]+)`");
  int rows = 0;
  while (std::getline(lines, line) && line.rfind("|", 0) == 0) {
    const std::vector<std::string> cells = Cells(line);
    ASSERT_LE(5u, cells.size()) << line;
    if (!std::regex_match(cells[0], std::regex(R"(\d\d)"))) continue;  // "any other"
    std::smatch layout, extension;
    ASSERT_TRUE(std::regex_search(cells[3], layout, kQuoted)) << line;
    ASSERT_TRUE(std::regex_search(cells[4], extension, kQuoted)) << line;
    const std::string branch = cells[1] == "1353" ? "1353" : "0123";
    std::vector<bool> switches;
    if (cells[2] != "\"F\"") switches.push_back(true);
    if (cells[2] != "\"T\"") switches.push_back(false);
    for (bool own_layout : switches) {
      SCOPED_TRACE(line + (own_layout ? " with T" : " with F"));
      const vekturo::LayoutRow* row = vekturo::ChooseLayout(cells[0], branch, own_layout, "");
      ASSERT_NE(nullptr, row);
      EXPECT_EQ(layout[1].str(), row->name);
      EXPECT_EQ(extension[1].str(), row->extension);
    }
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

// The digits of a limit as the manual writes it ("999,999,999.99 (11)"), as
// VekGetLayoutInfo gives it ("999999999.99"); "" for a cell that names no
// number ("no limit: ...", "no total written").
std::string LimitDigits(const std::string& cell) {
  static const std::regex kNumber(R"(^([0-9][0-9,]*(\.[0-9]{2})?)( |$))");
  std::smatch number;
  if (!std::regex_search(cell, number, kNumber)) return "";
  std::string digits = number[1];
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  return digits;
}

// The table of limits names each layout by its name in the library's table,
// and its largest payment, largest total and most payments are the library's.
TEST(ManualTest, LimitsAreTheLibrarysLimits) {
  const std::string manual = ManualText();
  const std::string::size_type at = manual.find("\n## 12. Limits");
  ASSERT_NE(std::string::npos, at);
  std::istringstream lines(manual.substr(manual.find("\n|", at) + 1));
  std::string line;
  std::getline(lines, line);  // the column names
  std::getline(lines, line);  // the rule under them
  std::set<std::string> named;
  static const std::regex kName("\\(`([0-9a-z-]+)`\\)");
  while (std::getline(lines, line) && line.rfind("|", 0) == 0) {
    const std::vector<std::string> cells = Cells(line);
    ASSERT_LE(4u, cells.size()) << line;
    std::smatch name;
    ASSERT_TRUE(std::regex_search(cells[0], name, kName)) << line;
    int16_t row = 1;
    while (*VekGetLayoutInfo(row, VEK_LAYOUT_NAME) != '\0' &&
           name[1] != VekGetLayoutInfo(row, VEK_LAYOUT_NAME)) {
      ++row;
    }
    SCOPED_TRACE(name[1].str());
    ASSERT_STRNE("", VekGetLayoutInfo(row, VEK_LAYOUT_NAME)) << "no such layout";
    named.insert(name[1]);
    EXPECT_EQ(VekGetLayoutInfo(row, VEK_LAYOUT_MAX_AMOUNT), LimitDigits(cells[1]));
    EXPECT_EQ(VekGetLayoutInfo(row, VEK_LAYOUT_MAX_TOTAL), LimitDigits(cells[2]));
    EXPECT_EQ(VekGetLayoutInfo(row, VEK_LAYOUT_MAX_PAYMENTS), LimitDigits(cells[3]));
  }
  for (int16_t row = 1; *VekGetLayoutInfo(row, VEK_LAYOUT_NAME) != '\0'; ++row) {
    EXPECT_EQ(1u, named.count(VekGetLayoutInfo(row, VEK_LAYOUT_NAME)))
        << VekGetLayoutInfo(row, VEK_LAYOUT_NAME) << " has no row of limits";
  }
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

// What the manual says of each layout is checked against what the library
// does, where a table can say it: which layouts return 15 at VekAddDetail.
struct ManualNames {
  const char* layout;  // as the tests name it
  const char* text;    // as the manual's text names it
};

constexpr ManualNames kManualNames[] = {
    {"bank01", "bank 01"},
    {"pc1", "pc1"},
    {"bank02", "bank 02 comma-separated"},
    {"bank02f", "bank 02 fixed-width"},
    {"bank03b", "bank 03 branch 1353"},
    {"bank03", "bank 03 (branches other than 1353)"},
    {"bank06", "bank 06"},
    {"bank12", "bank 12"},
    {"bank15", "bank 15"},
    {"bank30", "bank 30"},
    {"bank31", "bank 31"},
    {"bank38", "bank 38"},
    {"imp", "imp"},
    {"mt9", "mt9"},
};

// The cells of the row of the first table after the heading that begins with
// `heading`, whose first cell is `first`.
std::vector<std::string> ManualRow(const std::string& heading, const std::string& first) {
  const std::string manual = ManualText();
  const std::string::size_type at = manual.find("\n## " + heading);
  if (at == std::string::npos) return {};
  std::istringstream lines(manual.substr(at + 1));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && line.rfind("## ", 0) != 0) {
    if (line.rfind("|", 0) != 0) continue;
    const std::vector<std::string> cells = Cells(line);
    if (!cells.empty() && cells[0] == first) return cells;
  }
  return {};
}

class ManualAgainstLibraryTest : public vekturo::testing::BatchTest {
 protected:
  // A new file of the layout's small batch, its header written, the first
  // payment's properties set.
  void BeginWithAPayment(const vekturo::testing::LayoutCase& layout) {
    const vekturo::testing::BatchSpec batch = layout.Batch();
    vekturo::testing::StartRun(batch, folder_.Path(), false);
    ASSERT_EQ(VEK_OK, VekAddHeader());
    vekturo::testing::SetAll(batch.payments[0]);
  }
};

TEST_F(ManualAgainstLibraryTest, StatusRowNamesTheLayoutsThatReturn15AtVekAddDetail) {
  // Columns: status, constant, VekGetStatusText, meaning, what to do.
  const std::vector<std::string> row = ManualRow("7. Statuses", "15");
  ASSERT_LE(4u, row.size());
  const std::string& meaning = row[3];
  const std::string::size_type also = meaning.find("Also `VekAddDetail`");
  ASSERT_NE(std::string::npos, also) << meaning;
  const std::string named = meaning.substr(also, meaning.find('.', also) - also);
  for (const ManualNames& names : kManualNames) {
    SCOPED_TRACE(names.layout);
    for (const vekturo::testing::LayoutCase& layout : vekturo::testing::AllLayouts()) {
      if (std::string(layout.name) != names.layout) continue;
      BeginWithAPayment(layout);
      // Refused, the originating account is empty after the header.
      EXPECT_NE(VEK_OK, VekSetProperty(VEK_PROP_ORIGINATOR_ACCOUNT, "x"));
      const bool returns_15 = VekAddDetail() == VEK_NO_ORIGINATOR_ACCOUNT;
      EXPECT_EQ(returns_15, named.find(names.text) != std::string::npos)
          << "the manual says: " << named;
      VekResetAllProperties();
    }
  }
}

}  // namespace
