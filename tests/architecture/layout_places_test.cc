// Every place outside the library's table of layouts that must know each of
// its rows, checked against the table (VekGetLayoutInfo): a layout added to
// the table and missed in one of them fails here, naming the place and the
// step of docs/adding_a_layout.md that covers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "faults/layout_cases.h"
#include "vekturo.h"

namespace vekturo {
namespace {

// One layout as the table reports it, copied into strings so that the checks can join its pieces
// into the text they search for.
struct Row {
  std::string name;
  std::string extension;
  std::vector<std::string> banks;  // with property 3 "T" or "F"
  std::string condition;
};

std::vector<Row> TableRows() {
  std::vector<Row> rows;
  // Rows are numbered from 1 and an empty name marks the end of the table, so a layout without a
  // name would hide those after it from every test here.
  for (int16_t row = 1; *VekGetLayoutInfo(row, VEK_LAYOUT_NAME) != '\0'; ++row) {
    Row r{VekGetLayoutInfo(row, VEK_LAYOUT_NAME),
          VekGetLayoutInfo(row, VEK_LAYOUT_EXTENSION),
          {},
          VekGetLayoutInfo(row, VEK_LAYOUT_CONDITION)};
    // A bank in both lists stands twice in the row. That does no harm, as the checks only search
    // for it and never count the banks of a row.
    for (int16_t item : {VEK_LAYOUT_OWN_BANKS, VEK_LAYOUT_ALTERNATIVE_BANKS}) {
      const std::string banks = VekGetLayoutInfo(row, item);
      // Each bank is two characters with one between it and the next, hence the step of 3: a list
      // of length 5 gives the pieces at 0 and 3 and stops at 6. An empty list gives none.
      for (std::size_t at = 0; at + 2 <= banks.size(); at += 3)
        r.banks.push_back(banks.substr(at, 2));
    }
    rows.push_back(r);
  }
  return rows;
}

// Reads a file of the source tree whole, in binary so that its line ends are searched as stored. A
// file that does not open fails the test without stopping it: the text is then empty, and a search
// for a part of it fails too.
std::string Source(const std::string& path) {
  std::ifstream file(std::string(VEK_SOURCE_DIR) + "/" + path, std::ios::binary);
  EXPECT_TRUE(file.is_open()) << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A plain search, so callers pass the quotes, spaces or brackets around a name as well; a bare
// name would also be found inside a longer one.
bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// How many times `part` stands in `text`.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  // The search resumes one character after the last find, so overlapping finds count too: "aa"
  // stands twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The index is the number spelt, so the order matters; the last entry is 20.
const char* const kNumberWords[] = {
    "zero",     "one",     "two",     "three",     "four",     "five",     "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};

TEST(LayoutPlacesTest, TheManualHasASectionAndARowForEveryLayout) {
  // Step "manual" of docs/adding_a_layout.md.
  const std::string manual = Source("docs/manual.md");
  const std::vector<Row> rows = TableRows();
  // The leading line end counts headings only, not a mention of a section inside a sentence.
  EXPECT_EQ(static_cast<int>(rows.size()), Count(manual, "\n### 11."))
      << "docs/manual.md: one section \"### 11.N\" per layout";
  EXPECT_TRUE(Holds(manual, "rows 1-" + std::to_string(rows.size())))
      << "docs/manual.md, \"The table of layouts\": rows 1-N";
  for (const Row& row : rows) {
    // Layouts that share an extension are satisfied by the same heading; the count of sections
    // above is what notices that one of them has none.
    EXPECT_TRUE(Holds(manual, "(`" + row.extension + "`)\n"))
        << "docs/manual.md: no section heading ends with the extension of layout " << row.name;
    EXPECT_TRUE(Holds(manual, "\"" + row.name + "\""))
        << "docs/manual.md, property 30 in section 14: layout " << row.name;
    // A layout may stand in either of two table forms: its name in brackets at the end of a cell,
    // or as a cell of its own.
    EXPECT_TRUE(Holds(manual, "(`" + row.name + "`) | `" + row.extension + "`") ||
                Holds(manual, "| " + row.name + " | `" + row.extension + "` |"))
        << "docs/manual.md, section 8's tables of how a layout is chosen: layout " << row.name;
  }
}

TEST(LayoutPlacesTest, TheReadmeCountsTheLayouts) {
  const std::size_t rows = TableRows().size();
  // Stops the test here, because the next statements use the count as an index: 21 layouts would
  // read past the last word.
  ASSERT_LT(rows, sizeof kNumberWords / sizeof *kNumberWords);
  // The sentence may wrap between the two words, so a line end is accepted as well as a space.
  EXPECT_TRUE(Holds(Source("README.md"), std::string(kNumberWords[rows]) + "\nlayouts") ||
              Holds(Source("README.md"), std::string(kNumberWords[rows]) + " layouts"))
      << "README.md: \"" << kNumberWords[rows] << " layouts\"";
  // And how many banks have a layout of their own, not chosen by the extension.
  std::set<std::string> own_banks;
  for (int16_t row = 1; *VekGetLayoutInfo(row, VEK_LAYOUT_NAME) != '\0'; ++row) {
    // A condition that speaks of the file name marks a layout chosen by its extension, whose banks
    // are not counted. The set counts a bank once however many of the other layouts list it.
    if (Holds(VekGetLayoutInfo(row, VEK_LAYOUT_CONDITION), "file name")) continue;
    const std::string banks = VekGetLayoutInfo(row, VEK_LAYOUT_OWN_BANKS);
    for (std::size_t at = 0; at + 2 <= banks.size(); at += 3) own_banks.insert(banks.substr(at, 2));
  }
  const std::string banks_word = kNumberWords[own_banks.size()];
  EXPECT_TRUE(Holds(Source("README.md"), banks_word + " banks' own") ||
              Holds(Source("README.md"), banks_word + "\nbanks' own"))
      << "README.md: \"" << banks_word << " banks' own\"";
}

TEST(LayoutPlacesTest, TheTestTablesHaveEveryLayout) {
  // Step "tables of cases": tests/faults/layout_cases.h.
  for (const Row& row : TableRows()) {
    // Counted rather than stopped at the first match, so that a layout entered twice fails just as
    // a forgotten one does.
    int cases = 0;
    for (const testing::LayoutCase& layout : testing::AllLayouts()) {
      if (row.name == layout.layout) {
        ++cases;
        EXPECT_FALSE(layout.texts.empty()) << layout.name << ": the texts its writer writes";
      }
    }
    EXPECT_EQ(1, cases) << "tests/faults/layout_cases.h AllLayouts(): layout " << row.name;
  }
}

// The tables of cases that name every layout, and how each writes a name.
struct NamingPlace {
  const char* path;
  const char* before;  // what stands before the layout's name
  const char* after;   // and after it
};
// The text around the name ties the match to a case: for a layout named abc the Python table must
// hold ("abc", and the CMake ones "abc| with its opening quote.
constexpr NamingPlace kNamingPlaces[] = {
    {"tests/reading/read_file_test.cc", ", \"", "\", "},  // kGoldens
    {"tests/formats/trailer_figures_test.cc", "{\"", "\", "},
    {"tests/cli/cases/every_layout.cmake", "\"", "|"},
    {"tests/cli/cases/inspect_fixtures.cmake", "\"", "|"},
    {"python/tests/cases.py", "(\"", "\", "},
    {"node/test/cases.js", "['", "', "},
};

TEST(LayoutPlacesTest, TheTablesOfCasesNameEveryLayout) {
  for (const NamingPlace& place : kNamingPlaces) {
    const std::string text = Source(place.path);
    for (const Row& row : TableRows()) {
      EXPECT_TRUE(Holds(text, place.before + row.name + place.after))
          << place.path << ": a case of layout " << row.name;
    }
  }
  for (const Row& row : TableRows()) {
    // Both output forms need a golden file of their own. Only its presence is checked here, not
    // what it holds.
    for (const char* form : {".txt", ".json"}) {
      std::ifstream golden(std::string(VEK_SOURCE_DIR) + "/tests/cli/golden/inspect/" + row.name +
                           form);
      EXPECT_TRUE(golden.is_open())
          << "tests/cli/golden/inspect/" << row.name << form << ": vekbatch inspect's output";
    }
  }
}

TEST(LayoutPlacesTest, TheCliWriteCaseHasTheFileOfEveryLayout) {
  // vekbatch.every_layout compares what vekbatch write makes with these.
  for (const Row& row : TableRows()) {
    const std::string path = "tests/cli/golden/layouts/" + row.name + "." + row.extension;
    std::ifstream golden(std::string(VEK_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(golden.is_open()) << path << ": the file vekbatch write makes of layout "
                                  << row.name;
  }
}

TEST(LayoutPlacesTest, TheCliInspectCasesReadEveryLayout) {
  const std::string cases = Source("tests/cli/cases/inspect_layouts.cmake");
  for (const Row& row : TableRows()) {
    // The name must be a whole word of a CMake list: a space before it, and after it a space, a
    // line end or the bracket that closes the list.
    EXPECT_TRUE(Holds(cases, " " + row.name + " ") || Holds(cases, " " + row.name + "\n") ||
                Holds(cases, " " + row.name + ")"))
        << "tests/cli/cases/inspect_layouts.cmake: a golden file of layout " << row.name;
  }
}

TEST(LayoutPlacesTest, TheFuzzersAndTheirCorpusReachEveryLayout) {
  const std::string read_fuzzer = Source("fuzz/read_fuzzer.cc");
  const std::string api_fuzzer = Source("fuzz/api_fuzzer.cc");
  const std::string journal_fuzzer = Source("fuzz/journal_fuzzer.cc");
  const std::string corpus = Source("fuzz/make_corpus.py");
  const std::vector<Row> rows = TableRows();
  for (const Row& row : rows) {
    EXPECT_TRUE(Holds(read_fuzzer, "\"" + row.extension + "\""))
        << "fuzz/read_fuzzer.cc kExtensions: " << row.extension << " of layout " << row.name;
    for (const std::string& bank : row.banks) {
      // The quote before and the hyphen after make this the start of an account number: bank 12 is
      // looked for as "12- and not as any 12 in the file.
      EXPECT_TRUE(Holds(api_fuzzer, "\"" + bank + "-"))
          << "fuzz/api_fuzzer.cc kValues: an originating account of bank " << bank;
      EXPECT_TRUE(Holds(corpus, "\"" + bank + "\": \"" + bank + "-"))
          << "fuzz/make_corpus.py ACCOUNTS: bank " << bank;
    }
  }
  // The committed seeds: fuzz/make_corpus.py writes a whole batch of each
  // layout into fuzz/corpus, and the reader's seeds are the golden files.
  for (const Row& row : rows) {
    std::ifstream seed(std::string(VEK_SOURCE_DIR) + "/fuzz/corpus/" + row.name + "-whole");
    EXPECT_TRUE(seed.is_open()) << "fuzz/corpus/" << row.name
                                << "-whole: run fuzz/make_corpus.py (layout " << row.name << ")";
  }
  int goldens = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VEK_SOURCE_DIR) + "/fuzz/read_corpus")) {
    // Only the number of copies is compared with the table, so a copy left behind by a removed
    // layout fails as well as a missing one.
    if (Holds(entry.path().filename().string(), "-small_batch-")) ++goldens;
  }
  EXPECT_EQ(static_cast<int>(rows.size()), goldens)
      << "fuzz/read_corpus: one copy of each layout's golden small batch";
  // The journal fuzzer continues a file of each layout, one per row.
  const std::size_t begin = journal_fuzzer.find("constexpr Layout kLayouts[] = {");
  // Must stop the test when the table is not found: substr would throw on npos as its start.
  ASSERT_NE(std::string::npos, begin);
  // Cuts the text at the first "};" after the table's opening, so that rows of other tables in the
  // file are not counted.
  const std::string list = journal_fuzzer.substr(begin, journal_fuzzer.find("};", begin) - begin);
  // A row is known by its layout on the page: a new line, four spaces, a brace and a quote.
  // Reindenting that table changes the count.
  EXPECT_EQ(static_cast<int>(rows.size()), Count(list, "\n    {\""))
      << "fuzz/journal_fuzzer.cc kLayouts: one row per layout";
}

TEST(LayoutPlacesTest, TheBenchmarksHaveABranchForEveryBank) {
  const std::string batch = Source("bench/batch.cc");
  for (const Row& row : TableRows()) {
    for (const std::string& bank : row.banks) {
      // Looks for the opening of a pair whose first text is the bank and whose second is its
      // branch. A layout that lists no banks asks for nothing here.
      EXPECT_TRUE(Holds(batch, "{\"" + bank + "\", \""))
          << "bench/batch.cc BranchOf: a branch of bank " << bank << " (layout " << row.name << ")";
    }
  }
}

TEST(LayoutPlacesTest, TheAmountStreamWritesEveryLayout) {
  const std::string stream = Source("tests/money/amount_stream.cc");
  const std::size_t begin = stream.find("const Layout kLayouts[] = {");
  ASSERT_NE(std::string::npos, begin);
  const std::string list = stream.substr(begin, stream.find("};", begin) - begin);
  // Found and cut as the journal fuzzer's table is, with the same indentation expected; the number
  // of rows is what is compared.
  EXPECT_EQ(static_cast<int>(TableRows().size()), Count(list, "\n    {\""))
      << "tests/money/amount_stream.cc kLayouts: one row per layout, in the table's order";
}

}  // namespace
}  // namespace vekturo
