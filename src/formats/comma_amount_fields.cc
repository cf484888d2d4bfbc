#include "formats/comma_amount_fields.h"

namespace vekturo {

void AppendAmountField(std::string& record, const TransactionDetail& detail) {
  // An accepted amount ends with its two decimals: only its start has white
  // space, and the detail keeps where the written amount begins.
  const std::string_view amount = detail.AmountAsWritten();
  record.append(amount.data(), amount.size());
}

}  // namespace vekturo
