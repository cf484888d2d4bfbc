// How a file of a layout is read back: the readers of its records and how its
// trailer counts and sums the payments. Each row of the table of layouts
// (layout_table.h) holds its layout's; the whole-file reader
// (interface/batch_file_reader.h) walks a file with one of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/record_reading.h"

namespace vekturo {

using HeaderReader = RecordRead (*)(std::string_view record, ReadBatch& batch);
using SummaryReader = RecordRead (*)(std::string_view record, ReadBatch& batch, ReadTotals& totals);
using DetailReader = RecordRead (*)(std::string_view record, ReadPayment& payment,
                                    ReadBatch& batch);
using TrailerReader = RecordRead (*)(std::string_view record, ReadTotals& totals);

// What of each payment's account the layout adds to its hash total.
enum class HashPart {
  kNone,             // the layout keeps no hash total
  kBranchAndBase,    // branch and base number, characters 3 to 13, as one number
  kSuffixLastDigit,  // the last digit of the suffix
  kBaseLastDigit,    // the last digit of the base number
  kBaseLastFour,     // the last four digits of the base number, as one number
};

struct LayoutReading {
  HeaderReader header;    // null when the layout has no header record
  SummaryReader summary;  // the first record holds the totals (null otherwise)
  DetailReader detail;
  TrailerReader trailer;  // null when the layout has no trailer record
  HashPart hash;
  int count_width;              // digits of the count its totals record writes, 0 unpadded
  int hash_width;               // digits of the hash its trailer writes (11 or 4)
  bool numbered;                // every payment carries its number, 1, 2, 3 and so on
  bool trailer_after_each_run;  // each run that continued the file ended with a trailer of its own
  bool last_line_end_optional;  // records are separated, not ended, by CR LF
};

// The part of the 16-digit account the layout adds to its hash total.
int64_t HashPartOf(HashPart part, const std::string& account);

}  // namespace vekturo
