// What vekbatch meant to write, compared with what a batch file holds once it
// is read back through the library: the check `write` makes of the file it
// staged before moving it into place, and of an existing file it is asked to
// continue. The payments read back stay in the library's reader and are
// compared one at a time, so the check holds no more than one payment.
#ifndef VEKBATCH_READ_BACK_CHECK_H
#define VEKBATCH_READ_BACK_CHECK_H

#include <cstdint>
#include <string>
#include <string_view>

namespace vekbatch {

struct IntendedPayment {
  std::string account;           // the 16 digits the library gave back for it
  std::string amount;            // dollars with two decimals
  std::string name;              // as given; "" when none
  std::string transaction_code;  // read back: the payment's own, where the file holds one
};

// What a file read back holds as a whole; its payments are HeldPayment's.
struct FileRead {
  std::string problem;              // "" for a complete, consistent batch
  std::string layout;               // property 30
  int32_t count = 0;                // payments read
  std::string total;                // property 35
  std::string hash;                 // property 36, "" for a layout that keeps none
  std::string written_count;        // property 31, "" where no trailer writes one
  std::string written_total;        // property 32, "" where no trailer writes one
  std::string written_hash;         // property 33, "" where no trailer writes one
  std::string transaction_code;     // property 13, "" where the file holds none
  std::string originating_account;  // property 14, "" where the layout writes none
};

// Reads the file at `path` with VekReadFile.
FileRead ReadBack(const std::string& path);

// Payment `number` (from 1) of the file read last; the second form fills
// `payment`, whose texts keep their room from one payment to the next.
IntendedPayment HeldPayment(int32_t number);
void HeldPayment(int32_t number, IntendedPayment* payment);

// A digest of payments `first` to `last` of the file read last, every text
// of theirs included: the same file read twice gives the same digest.
uint64_t HeldDigest(int32_t first, int32_t last);

// How a text given is held in a file read back: the reader gives texts
// without the layout's fill, so a text held is the one given (in any case),
// its start when the layout cut it, and a space where it had a character the
// layout cannot hold, such as its separator or a line break.
struct HeldText {
  std::string_view kept;  // what the file holds, without blanks at its ends (in `held`)
  bool absent = false;    // given, but the file holds nothing for it
  bool cut = false;       // the file holds its start only
  bool replaced = false;  // a character of it is held as a space
  bool differs = false;   // the file holds another text
};
HeldText CompareText(std::string_view held, std::string_view given);  // `held` outlives it

// An amount as dollars with two decimals, whatever the sign and blanks the
// caller gave: " +12.30" gives "12.30", "-0.00" gives "0.00".
std::string Dollars(const std::string& amount);

// What the batch as a whole was meant to be.
struct IntendedTotals {
  int64_t count = 0;
  std::string total;             // dollars with two decimals
  std::string transaction_code;  // two digits; "" when the batch gives none
};

// "" when `read` is a complete, consistent batch of the intended count,
// total and transaction code; otherwise the first difference, named.
std::string BatchDifference(const FileRead& read, const IntendedTotals& intended);

// "" when the payment held is the one meant; otherwise the difference,
// named after the payment's `number`: its account or amount, or its name or
// transaction code where the file holds them. A name counts as held when the
// file holds its start, in the layout's width and case; a name given but read
// back empty is a difference wherever the layout writes names.
std::string PaymentDifference(int32_t number, const IntendedPayment& held,
                              const IntendedPayment& meant, const std::string& transaction_code);

}  // namespace vekbatch

#endif  // VEKBATCH_READ_BACK_CHECK_H
