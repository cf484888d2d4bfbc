// The type of a row of the layout table, apart from the table itself: each
// writer is handed its own row and reads its limits from it, and so needs
// this type but never the table (layout_table.h), which knows every writer.
#pragma once

#include <cstdint>
#include <memory>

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
  const char* own_banks;          // two-digit banks, comma-separated, with property 3 "T"
  const char* alternative_banks;  // the same with property 3 "F"
  LayoutCondition condition;
  const char* extension;  // lower case, without the point
  // Where the customer number (property 12) names the file: this and the
  // number's last four digits, zero-filled ("ptmd0012"); null where it does not.
  const char* customer_number_prefix;
  MakeWriter make;
  int16_t most_payments;         // in one file; 0 when the layout counts none
  int detail_cents_digits;       // of one payment's whole cents; 0 when written as given
  int total_cents_digits;        // of the file total's whole cents; 0 when no total is written
  const char* texts;             // the property numbers whose texts it writes, ascending
  const LayoutReading* reading;  // how a file of the layout is read back
};

}  // namespace vekturo
