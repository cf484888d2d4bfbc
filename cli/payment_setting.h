// One payment of vekbatch write, set as the library's detail properties:
// checked in the check pass, written in the write pass.
#ifndef VEKBATCH_PAYMENT_SETTING_H
#define VEKBATCH_PAYMENT_SETTING_H

#include <string>

#include "batch_summary.h"
#include "layout_facts.h"
#include "payment_rows.h"
#include "read_back_check.h"
#include "write_command.h"

namespace vekbatch {

// The transaction code as the layouts write it: two digits, whatever leading
// zeros it was given with ("" counts as "00").
std::string TwoDigitCode(const std::string& accepted);

// What a payment sets: in the check pass only the columns the library checks
// (account and amount; the texts are never refused); in the write pass every
// column, and the payment's own copies where the layout writes them.
struct PaymentSetting {
  bool writing = false;
  bool copies = false;
};

// The payment's own copy of a batch property that some layouts write in
// each payment instead (properties 21-23 and 29), or 0.
int16_t PaymentCopyOf(int16_t property);

// True when the layout (or, unknown, any layout) writes a payment's own copy
// of the batch's or payee's texts (properties 21-29).
bool WritesPaymentCopies(const LayoutFacts* layout);

// Sets one payment's detail properties; returns false after reporting every
// refusal. The checks VekAddDetail makes before writing (an amount, a valid
// account) are made here too, so that the check pass finds them.
bool SetPayment(const Payment& payment, const PaymentSetting& setting, Report* report);

// A payment larger than the layout writes is refused in the check pass
// already; returns whether it fits.
bool CheckAmountLimit(const Payment& payment, const LayoutFacts* layout, Report* report);

// Writes one payment, set by SetPayment, into the open file and adds it to
// `meant`, what the file must hold once read back; false after reporting why
// the library refused it.
bool WritePayment(const Payment& payment, const WriteOptions& options, BatchTally* meant,
                  Report* report);

// What the file must hold for a payment the check pass passed: its account
// and amount as the library takes them, its name as given.
IntendedPayment Meant(const Payment& payment);

}  // namespace vekbatch

#endif  // VEKBATCH_PAYMENT_SETTING_H
