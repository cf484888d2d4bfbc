// Every layout the library writes, as the tests walk them: how to make the
// layout's small batch, where its golden file is, and what its writer makes
// of each text a payment gives, so that a payment read back can be compared
// with what was written for it. The layout's limits are its row's of the
// library's table (VekGetLayoutInfo), not repeated here.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "helpers/formatting.h"
#include "support/batch_writer.h"
#include "support/test_support.h"
#include "vekturo.h"

namespace vekturo {
namespace testing {

enum class Resume {
  kFromTrailer,  // reads the totals back and writes over the old trailer
  kAppends,      // writes after the last byte of the file, totals from zero
};

// How a layout's writer turns a caller's text into the field read back.
enum class TextRule {
  kNotHeld,         // the layout does not write the text
  kTrimmedCut,      // trimmed, cut, separator and line breaks as spaces; no fill
  kTrimmedCutFill,  // the same, then space-filled (the fill is not read back)
  kCutTrimmedFill,  // cut first, then trimmed and space-filled
  kCutCapitalFill,  // cut, not trimmed, in capitals, space-filled
  kCut,             // cut only, separator and line breaks as spaces
};

struct TextField {
  int16_t property;
  TextRule rule;
  int width;  // 0: whole
};

struct LayoutCase {
  const char* name;
  const char* layout;  // its name in the library's table of layouts
  const char* originator;
  const char* own_layout;  // property 3
  const char* file_name;   // property 1 as the caller gives it
  const char* golden;      // below tests/golden/
  char separator;          // field separator; '\0' for fixed-width lines
  Resume resume;
  // The layout's small batch, when it is not SmallBatch itself.
  std::function<BatchSpec(BatchSpec)> adapt = nullptr;
  // Whether the first field of a separated record names its type (rather
  // than holding a value).
  bool type_first = true;
  // Whether CR LF ends every record, or only separates them (no line end
  // after the last).
  bool line_end_after_last = true;
  // Whether the record that holds the totals is the file's first (a summary)
  // rather than its last (a trailer).
  bool summary_first = false;
  // The payment's account field holds two suffix digits: the writer refuses a
  // suffix of 100 or more, and writes any other whole.
  bool two_suffix_digits = false;
  // The payment's texts the layout writes, and how.
  std::vector<TextField> texts = {};

  BatchSpec Batch() const {
    BatchSpec batch = SmallBatch(originator, file_name);
    batch.own_layout = own_layout;
    return adapt ? adapt(std::move(batch)) : batch;
  }
};

inline std::ostream& operator<<(std::ostream& out, const LayoutCase& layout) {
  return out << layout.name;
}

// Bank 38 writes the payment's own originator texts (properties 21-29),
// some of them left empty. The batch's name, code and reference, which would
// take the place of an empty one, are not set: the golden file shows the
// payment's own texts alone.
inline BatchSpec WithPaymentTexts(BatchSpec batch) {
  constexpr int16_t kOriginatorName = 21, kOriginatorCode = 22, kOriginatorReference = 23,
                    kOtherPartyName = 25, kTransactionCode = 29;
  const PropertyList texts[] = {
      {{kTransactionCode, "50"},
       {kOtherPartyName, "  Smith, John  "},
       {kOriginatorName, "Acme Payroll Services Limited"},
       {kOriginatorCode, "  JUN90 "},
       {kOriginatorReference, "Week 26, pay"}},
      {{kTransactionCode, "52"},
       {kOtherPartyName, "A very long payee name that runs on"},
       {kOriginatorCode, "CODE WRITTEN WHOLE HOWEVER LONG"}},
      {{kTransactionCode, "50"},
       {kOtherPartyName, "Line\r\nBreak Ltd"},
       {kOriginatorName, "Acme,Payroll"},
       {kOriginatorCode, "C,3"},
       {kOriginatorReference, "Inv\n4471"}},
      {{kTransactionCode, "50"}, {kOtherPartyName, "Zero Test"}},
  };
  for (std::size_t i = 0; i < batch.payments.size(); ++i) {
    batch.payments[i].insert(batch.payments[i].end(), texts[i].begin(), texts[i].end());
  }
  constexpr int16_t kBatchName = 7, kBatchCode = 9, kBatchReference = 10;
  PropertyList header;
  for (const auto& property : batch.header) {
    if (property.first != kBatchName && property.first != kBatchCode &&
        property.first != kBatchReference) {
      header.push_back(property);
    }
  }
  batch.header = header;
  return batch;
}

constexpr int16_t kPayeeName = 15, kPayeeCode = 17, kPayeeParticulars = 18, kPayeeReference = 19;

// The four texts most layouts write of the other party: its name,
// `name_width` wide, and its code, particulars and reference, 12 wide, all
// by `rule`.
inline std::vector<TextField> PayeeTexts(TextRule rule, int name_width) {
  return {{kPayeeName, rule, name_width},
          {kPayeeCode, rule, 12},
          {kPayeeParticulars, rule, 12},
          {kPayeeReference, rule, 12}};
}

// What each layout's writer makes of a payment's texts, by LayoutCase::name.
inline void SetTexts(LayoutCase& layout) {
  using R = TextRule;
  const std::string name = layout.name;
  layout.two_suffix_digits = name == "pc1" || name == "bank03b" || name == "bank06";
  if (name == "bank01" || name == "bank02" || name == "bank06") {
    layout.texts = PayeeTexts(R::kTrimmedCut, 20);
  } else if (name == "pc1" || name == "bank02f") {
    layout.texts = PayeeTexts(R::kCutTrimmedFill, 20);
  } else if (name == "bank03b") {
    layout.texts = PayeeTexts(R::kTrimmedCutFill, 32);
  } else if (name == "bank03") {
    layout.texts = PayeeTexts(R::kCutCapitalFill, 20);
  } else if (name == "bank12") {
    layout.texts = PayeeTexts(R::kTrimmedCut, 32);
  } else if (name == "bank15" || name == "mt9") {
    layout.texts = PayeeTexts(R::kTrimmedCutFill, 20);
  } else if (name == "bank30") {
    layout.texts = PayeeTexts(R::kTrimmedCutFill, 35);
  } else if (name == "bank31") {
    layout.texts = {{kPayeeName, R::kTrimmedCut, 0},
                    {kPayeeCode, R::kTrimmedCut, 12},
                    {kPayeeParticulars, R::kTrimmedCut, 12},
                    {kPayeeReference, R::kTrimmedCut, 11}};
  } else if (name == "bank38") {
    layout.texts = {{kPayeeName, R::kNotHeld, 0},
                    {kPayeeCode, R::kNotHeld, 0},
                    {kPayeeParticulars, R::kNotHeld, 0},
                    {kPayeeReference, R::kNotHeld, 0},
                    {21, R::kCut, 20},
                    {22, R::kCut, 0},
                    {23, R::kCut, 0},
                    {25, R::kCut, 20},
                    {29, R::kCut, 0}};
  } else if (name == "imp") {
    layout.texts = {{kPayeeName, R::kTrimmedCutFill, 20},
                    {kPayeeCode, R::kNotHeld, 0},
                    {kPayeeParticulars, R::kNotHeld, 0},
                    {kPayeeReference, R::kTrimmedCutFill, 12}};
  } else {
    ADD_FAILURE() << "no texts for layout case " << name;
  }
}

inline const std::vector<LayoutCase>& AllLayouts() {
  static const std::vector<LayoutCase> layouts = [] {
    const Resume trailer = Resume::kFromTrailer, appends = Resume::kAppends;
    std::vector<LayoutCase> all = {
        {"bank01", "01", "01-0902-1234560-00", "T", "wages", "bank01/small_batch.txt", ',',
         trailer},
        {"pc1", "pc1", "01-0902-1234560-00", "F", "wages", "pc1/small_batch.pc1", '\0', trailer},
        {"bank02", "02csv", "02-0123-0456788-012", "T", "wages", "bank02/small_batch.afi", ',',
         trailer},
        {"bank02f", "02fixed", "02-0123-0456788-012", "F", "wages", "bank02/small_batch.dat", '\0',
         trailer},
        {"bank03b", "03-1353", "03-1353-1234560-00", "T", "wages",
         "bank03_branch1353/small_batch.aba", '\0', trailer},
        {"bank03", "03", "03-0123-1234560-00", "T", "wages", "bank03/small_batch.dbk", '\0',
         appends},
        {"bank06", "06", "06-0501-1234560-00", "T", "wages", "bank06/small_batch.blk", ',',
         appends},
        {"bank12", "12", "12-3140-1234560-00", "T", "wages", "bank12/small_batch.csv", ',',
         appends},
        {"bank15", "15", "15-3900-1234560-00", "T", "wages", "bank15/small_batch.tsb", '\0',
         trailer},
        {"bank30", "30", "30-2900-1234560-00", "T", "wages", "bank30/small_batch.txt", '\0',
         trailer},
        {"bank31", "31", "31-2800-1234560-00", "T", "wages", "bank31/small_batch.txt", '@',
         appends},
        {"bank38", "38", "38-9000-1234560-00", "T", "wages", "bank38/small_batch.kbb", ',', appends,
         WithPaymentTexts},
        {"imp", "imp", "30-2900-1234560-00", "T", "wages.imp", "imp/small_batch.imp", '\0',
         trailer},
        {"mt9", "mt9", "08-6523-1954520-025", "T", "wages.mt9", "mt9/small_batch.mt9", '\0',
         trailer},
    };
    for (LayoutCase& layout : all) {
      const std::string name = layout.name;
      // Bank 06 starts with the amount, bank 12 with the batch description.
      if (name == "bank06" || name == "bank12") layout.type_first = false;
      if (name == "bank12") layout.line_end_after_last = false;
      if (name == "imp") layout.summary_first = true;
      SetTexts(layout);
    }
    return all;
  }();
  return layouts;
}

// The shape of a record (without its line end): its length for fixed-width
// lines; its first field and number of fields for separated ones. A record
// cut short or run together with the next has a shape the layout's golden
// file does not show.
inline std::string RecordShape(const LayoutCase& layout, const std::string& record) {
  if (layout.separator == '\0') return std::to_string(record.size()) + " bytes";
  std::size_t fields = 1;
  for (char c : record) fields += c == layout.separator ? 1 : 0;
  const std::string type =
      layout.type_first ? "\"" + record.substr(0, record.find(layout.separator)) + "\" " : "";
  return type + std::to_string(fields) + " fields";
}

// The records of a file without their line ends; false when a line end is
// missing where the layout puts one, or a lone CR or LF shows up.
inline bool SplitRecords(const LayoutCase& layout, const std::string& bytes,
                         std::vector<std::string>& records) {
  records.clear();
  if (bytes.empty()) return true;
  const std::vector<std::string> lines = Records(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    const bool ended = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
    const bool last = i + 1 == lines.size();
    if (ended != (!last || layout.line_end_after_last)) return false;
    if (ended) line.resize(line.size() - 2);
    if (line.find_first_of("\r\n") != std::string::npos) return false;
    records.push_back(line);
  }
  return true;
}

inline std::set<std::string> GoldenShapes(const LayoutCase& layout) {
  std::set<std::string> shapes;
  std::vector<std::string> records;
  EXPECT_TRUE(SplitRecords(layout, ReadGolden(layout.golden), records)) << layout.golden;
  for (const std::string& record : records) shapes.insert(RecordShape(layout, record));
  return shapes;
}

// Success when every record of `bytes` has a shape of the layout's golden file
// (an empty file has none).
inline ::testing::AssertionResult WholeRecords(const LayoutCase& layout, const std::string& bytes) {
  const std::set<std::string> shapes = GoldenShapes(layout);
  std::vector<std::string> records;
  if (!SplitRecords(layout, bytes, records)) {
    return ::testing::AssertionFailure() << "a line end is missing or out of place";
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string shape = RecordShape(layout, records[i]);
    if (shapes.count(shape) == 0) {
      return ::testing::AssertionFailure() << "record " << i + 1 << " is " << shape;
    }
  }
  return ::testing::AssertionSuccess();
}

// An item of the case's row of the library's table of layouts.
inline std::string RowItem(const LayoutCase& layout, int16_t item) {
  for (int16_t row = 1; *VekGetLayoutInfo(row, VEK_LAYOUT_NAME) != '\0'; ++row) {
    if (layout.layout == std::string(VekGetLayoutInfo(row, VEK_LAYOUT_NAME))) {
      return VekGetLayoutInfo(row, item);
    }
  }
  ADD_FAILURE() << "no row of the table of layouts for " << layout.layout;
  return "";
}

// Digits of whole cents of a dollar limit ("999999999.99" has 11); `none`
// for no limit.
inline int CentsDigitsOf(const std::string& dollars, int none) {
  return dollars.empty() ? none : static_cast<int>(dollars.size()) - 1;
}
// The limits of the case's row: a payment's cents digits (15, the most a test
// writes, where the row sets none), the total's (0 where no total is written)
// and the most payments in one file (32767, the count's most, where none).
inline int DetailCentsDigits(const LayoutCase& layout) {
  return CentsDigitsOf(RowItem(layout, VEK_LAYOUT_MAX_AMOUNT), 15);
}
inline int TotalCentsDigits(const LayoutCase& layout) {
  return CentsDigitsOf(RowItem(layout, VEK_LAYOUT_MAX_TOTAL), 0);
}
inline int MostPayments(const LayoutCase& layout) {
  const std::string most = RowItem(layout, VEK_LAYOUT_MAX_PAYMENTS);
  return most.empty() ? 32767 : std::stoi(most);
}

// The text the layout's writer puts in the field for `text`, as read back.
inline std::string WrittenText(const LayoutCase& layout, const TextField& field,
                               const std::string& text) {
  const int width = field.width == 0 ? std::numeric_limits<int>::max() : field.width;
  const std::string scrubbed = ScrubField(text, layout.separator);
  const auto without_fill = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  switch (field.rule) {
    case TextRule::kNotHeld:
      return "";
    case TextRule::kTrimmedCut:
      return Left(Trim(scrubbed), width);
    case TextRule::kTrimmedCutFill:
      return without_fill(Left(Trim(scrubbed), width));
    case TextRule::kCutTrimmedFill:
      return Trim(Left(scrubbed, width));
    case TextRule::kCutCapitalFill:
      return without_fill(ToUpper(Left(scrubbed, width)));
    case TextRule::kCut:
      return Left(scrubbed, width);
  }
  return "";
}

}  // namespace testing
}  // namespace vekturo
