// One payment of vekbatch write, set as the library's detail properties,
// checked and written.
#ifndef VEKBATCH_PAYMENT_SETTING_H
#define VEKBATCH_PAYMENT_SETTING_H

#include <string>

#include "batch_summary.h"
#include "layout_facts.h"
#include "meant_payments.h"
#include "payment_rows.h"
#include "read_back_check.h"
#include "write_command.h"

namespace vekbatch {

// The transaction code as the layouts write it: two digits, whatever leading
// zeros it was given with ("" counts as "00").
std::string TwoDigitCode(const std::string& accepted);

// The payment's own copy of a batch property that some layouts write in
// each payment instead (properties 21-23 and 29), or 0.
int16_t PaymentCopyOf(int16_t property);

// Sets one payment's detail properties, every column of the payments file
// (a layout that writes a payment's own copies of the batch's texts and of
// the payee's name takes the batch's and the name where they are not set);
// returns false after reporting every refusal. The checks VekAddDetail makes
// before writing (an amount, a valid account) are made here too, so that a
// refused payment is found before anything of it is written.
bool SetPayment(const Payment& payment, Report* report);

// A payment larger than the layout writes is refused before it is written; returns whether it fits.
bool CheckAmountLimit(const Payment& payment, const LayoutFacts* layout, Report* report);

// Writes one payment, set by SetPayment, into the open file, adds it to
// `meant`, what the file must hold once read back, and keeps it in `kept` as
// the library took it; false after reporting why the library refused it (or,
// `problem` set, why it cannot be kept).
bool WritePayment(const Payment& payment, const WriteOptions& options, BatchTally* meant,
                  MeantPayments* kept, Report* report, std::string* problem);

}  // namespace vekbatch

#endif  // VEKBATCH_PAYMENT_SETTING_H
