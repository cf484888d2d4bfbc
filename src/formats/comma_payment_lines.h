// The detail and trailer lines that bank 01's layout and bank 02's
// comma-separated layout write alike, field for field. Each layout writes its
// own header line and keeps its own totals; these two lines, and the limits
// of the numbers in them, are one definition so that the two files cannot
// drift apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/record_reading.h"

namespace vekturo {

class BatchHeader;
class BatchTotals;
class TransactionDetail;
struct LayoutRow;

// The widest numbers the lines hold are the limits of the layout's row of the
// layout table, `layout`; a payment that would pass one is refused before
// anything is written.

// The current payment's line, CR LF included:
//   2,<account 16>,<code 2>,<cents>,<name 20>,<reference 12>,<code 12>,,
//   <particulars 12>,<originator name 20>,<originator code 12>,
//   <originator reference 12>,<originator particulars 12>
// Texts are trimmed, then cut (the originator code is only cut); commas and
// line breaks inside them are written as spaces. The cents must fit the
// layout's detail digits. Built in `line`, whose old text is dropped and
// whose storage is reused; returns the line, which lasts until `line` is
// used again.
std::string_view CommaDetailLine(const LayoutRow& layout, const BatchHeader& header,
                                 const TransactionDetail& detail, std::string& line);

// The trailer line, CR LF included: 3,<total cents>,<count>,<hash, 11 digits>.
// The total must fit the layout's total digits.
std::string CommaTrailerLine(const LayoutRow& layout, const BatchTotals& totals);

// How many of a file's last bytes hold its trailer, whatever the totals: the
// longest is "3," + 12 digits + "," + 5 digits + "," + 11 digits + CR LF.
constexpr uint32_t kCommaTrailerTail = 64;

// Reading back. A detail line (without its CR LF) gives the payment's
// account, amount and texts and the originator's texts and transaction code
// it repeats; a trailer line its three totals. Bank 38's trailer line is the
// same, and read by the same reader.
RecordRead ReadCommaDetailLine(std::string_view line, ReadPayment& payment, ReadBatch& batch);
RecordRead ReadCommaTrailerLine(std::string_view line, ReadTotals& totals);

}  // namespace vekturo
