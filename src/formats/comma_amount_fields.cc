#include "formats/comma_amount_fields.h"

#include "helpers/formatting.h"

namespace vekturo {

std::string AmountField(const std::string& amount) {
  const std::string text = Trim(amount);
  return (!text.empty() && text[0] == '-') ? text.substr(1) : text;
}

}  // namespace vekturo
