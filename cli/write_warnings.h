// What vekbatch write warns of: the batch's dates and each payment as the
// payments file gives them, and, once the file is read back, the options and
// texts it holds cut, replaced or nowhere.
#ifndef VEKBATCH_WRITE_WARNINGS_H
#define VEKBATCH_WRITE_WARNINGS_H

#include <array>
#include <cstdint>
#include <string>

#include "batch_warnings.h"
#include "payment_rows.h"
#include "read_back_check.h"
#include "write_command.h"

namespace vekbatch {

// Warns of a due date (YYYYMMDD) that is today.
void WarnOfBatch(const std::string& due_date, BatchWarnings* warnings);

// Warns of what a payment the checks accepted most likely does not mean.
void WarnOfPayment(const Payment& payment, BatchWarnings* warnings);

// Warns of each option given that the file read last holds nowhere (not in
// its batch values, nor in its first payment's own copy), and of each text
// option it holds cut or with a character written as a space.
void WarnOfHeldOptions(const WriteOptions& options, const FileRead& read, BatchWarnings* warnings);

// Warns of each text of a payment (of the payments file's columns
// `has_column`) that its payment `number` read back holds cut or with a
// character written as a space; notes which columns are given and which the
// file holds.
void WarnOfHeldTexts(const std::array<bool, kColumns.size()>& has_column, const Payment& payment,
                     int32_t number, const IntendedPayment& held, BatchWarnings* warnings,
                     std::array<bool, kColumns.size()>* given,
                     std::array<bool, kColumns.size()>* held_somewhere);

}  // namespace vekbatch

#endif  // VEKBATCH_WRITE_WARNINGS_H
