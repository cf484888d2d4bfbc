// The amount field that banks 06 and 12 write alike: both comma-separated,
// both writing the amount as the caller's own text.
#pragma once

#include <string>

#include "records/transaction_detail.h"

namespace vekturo {

// Appends the payment's amount as the caller gave it, without the white
// space around it; only a zero amount can carry a "-", and zero is written
// without it: " 12.30" as "12.30", "-0.00" as "0.00". Not cut.
void AppendAmountField(std::string& record, const TransactionDetail& detail);

}  // namespace vekturo
