// The payments vekbatch write handed the library, kept in the order written
// for the check of the files read back, so that the check needs no second
// reading of the payments file: in memory up to a small buffer, past it in an
// unnamed temporary file that goes when the run ends.
#ifndef VEKBATCH_MEANT_PAYMENTS_H
#define VEKBATCH_MEANT_PAYMENTS_H

#include <string>

#include "payment_rows.h"
#include "read_back_check.h"
#include "spill_store.h"

namespace vekbatch {

// A payment as the file must hold it, and as the payments file gave it.
struct MeantPayment {
  IntendedPayment intended;  // its account and amount as the library took them, its name
  Payment given;             // its line and texts, for the warnings of texts held cut
};

class MeantPayments {
 public:
  MeantPayments();
  MeantPayments(const MeantPayments&) = delete;
  MeantPayments& operator=(const MeantPayments&) = delete;

  // Keeps the payment just written (before the first Rewind): `account` and `amount` as the library
  // took them. False, with `problem` saying why, when it cannot be kept.
  bool Add(const std::string& account, const std::string& amount, const Payment& payment,
           std::string* problem);
  // Starts reading at the first payment kept; false, with `problem`, when the
  // temporary file cannot be read. Nothing is added after it.
  bool Rewind(std::string* problem);
  // The next payment kept; false after the last one (or, `problem` set,
  // when it cannot be read).
  bool Next(MeantPayment* meant, std::string* problem);

 private:
  bool Fill(std::string* problem);

  SpillStore store_;
  std::string buffer_;  // the bytes read from the store
  size_t read_at_ = 0;  // the first byte of buffer_ not read yet
  bool store_ended_ = false;
};

}  // namespace vekbatch

#endif  // VEKBATCH_MEANT_PAYMENTS_H
