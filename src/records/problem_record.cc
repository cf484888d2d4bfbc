/*
 * Each recording replaces the whole of the last one, property and text together, so a Fail after a
 * Blame leaves property 0 and no trace of the blamed value.
 */
#include "records/problem_record.h"

namespace vekturo {

int16_t ProblemRecord::Blame(int16_t status, int16_t property, std::string_view value,
                             std::string_view rule) {
  property_ = property;
  text_ = "property " + std::to_string(property) + " \"";
  text_.append(value.data(), value.size());
  text_ += "\": ";
  text_.append(rule.data(), rule.size());
  return status;
}

int16_t ProblemRecord::Fail(int16_t status, std::string_view text) {
  property_ = 0;
  text_.assign(text.data(), text.size());
  return status;
}

}  // namespace vekturo
