// Every layout the library writes, as the fault and damage tests walk them:
// how to make the layout's small batch and where its golden file is.
#pragma once

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/batch_writer.h"
#include "support/test_support.h"

namespace vekturo {
namespace testing {

enum class Resume {
  kFromTrailer,  // reads the totals back and writes over the old trailer
  kAppends,      // writes after the last byte of the file, totals from zero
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

}  // namespace testing
}  // namespace vekturo
