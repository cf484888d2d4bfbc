// What vekbatch meant to write, compared with what a batch file holds once it
// is read back through the library: the check `write` makes of the file it
// staged before moving it into place, and of an existing file it is asked to
// continue.
#ifndef VEKBATCH_READ_BACK_CHECK_H
#define VEKBATCH_READ_BACK_CHECK_H

#include <string>
#include <vector>

namespace vekbatch {

struct IntendedPayment {
  std::string account;           // the 16 digits the library gave back for it
  std::string amount;            // dollars with two decimals
  std::string name;              // as given; "" when none
  std::string transaction_code;  // read back: the payment's own, where the file holds one
};

struct IntendedBatch {
  std::vector<IntendedPayment> payments;
  std::string transaction_code;  // two digits; "" when the batch gives none
};

// What a file read back holds, to continue it or to summarise it from.
struct FileRead {
  std::string problem;  // "" for a complete, consistent batch
  std::string layout;   // property 30
  std::vector<IntendedPayment> payments;
  std::string total;             // property 35
  std::string hash;              // property 36, "" for a layout that keeps none
  std::string written_hash;      // property 33, "" where no trailer writes one
  std::string transaction_code;  // property 13, "" where the file holds none
};

// Reads the file at `path` with VekReadFile.
FileRead ReadBack(const std::string& path);

// An amount as dollars with two decimals, whatever the sign and blanks the
// caller gave: " +12.30" gives "12.30", "-0.00" gives "0.00".
std::string Dollars(const std::string& amount);

// "" when `read` is a complete, consistent batch holding exactly the intended
// payments; otherwise the first difference, named: the count, the total, a
// payment's account or amount, or its name or the transaction code where the
// file holds them. A name counts as held when the file holds its start, in
// the layout's width and case; a name given but read back empty is a
// difference wherever the layout writes names.
std::string DifferenceFromIntent(const FileRead& read, const IntendedBatch& intended);

}  // namespace vekbatch

#endif  // VEKBATCH_READ_BACK_CHECK_H
