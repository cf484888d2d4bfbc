// The one table of the layouts the library writes: a row per layout with its
// name, how a batch comes to it (the originating bank, branch, property 3 and
// the extension given), its extension, its writer, its limits and how a file
// of it is read back. File naming,
// the writer factory, the writers' limits and VekGetLayoutInfo all read it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vekturo {

class BankFormat;
class FileStream;
struct BatchRecords;
struct LayoutReading;
struct LayoutRow;

// What else, beside the bank and property 3, decides that a batch gets a
// layout.
enum class LayoutCondition {
  kNone,
  kBranch1353,       // the originating branch is 1353
  kOtherBranches,    // the originating branch is not 1353
  kExtension,        // the file name ends with the row's extension
  kExtensionAnyBank  // the same, whatever the originating bank (or none)
};

using MakeWriter = std::unique_ptr<BankFormat> (*)(const LayoutRow& row,
                                                   const BatchRecords& records, FileStream* stream);

struct LayoutRow {
  const char* name;
  // What file naming stores for the batch; bank 02's two rows share "02", and
  // bank 03's two rows "03", the factory telling them apart.
  const char* format_code;
  const char* own_banks;          // two-digit banks, comma-separated, with property 3 "T"
  const char* alternative_banks;  // the same with property 3 "F"
  LayoutCondition condition;
  const char* extension;  // lower case, without the point
  MakeWriter make;
  int16_t most_payments;         // in one file; 0 when the layout counts none
  int detail_cents_digits;       // of one payment's whole cents; 0 when written as given
  int total_cents_digits;        // of the file total's whole cents; 0 when no total is written
  const char* texts;             // the property numbers whose texts it writes, ascending
  const LayoutReading* reading;  // how a file of the layout is read back
};

// Every layout, in the order VekGetLayoutInfo numbers them from 1.
const std::vector<LayoutRow>& LayoutTable();

// The row of that name; null when there is none.
const LayoutRow* FindLayout(const std::string& name);

// The layout a file name gets: first a layout chosen by `extension` (the
// file name's, in lower case; "" for none), then the one of `bank` and
// `branch` under property 3 (`own_layout` for "T"). Null when none fits.
const LayoutRow* ChooseLayout(const std::string& bank, const std::string& branch, bool own_layout,
                              const std::string& extension);

// The row whose writer serves a batch of `format_code` for `branch` and
// property 3: the first row of that code whose branch condition holds and
// that property 3 chooses, else the first whose branch condition holds. Null
// for a code no row has.
const LayoutRow* LayoutForWriter(const std::string& format_code, const std::string& branch,
                                 bool own_layout);

// Item `item` (VEK_LAYOUT_NAME ...) of row `row`, counted from 1; "" outside
// the table. The texts are made once and kept.
const char* LayoutInfo(int16_t row, int16_t item);

// What VEK_LAYOUT_CONDITION says of the row: "" for none.
std::string ConditionText(const LayoutRow& row);

}  // namespace vekturo
