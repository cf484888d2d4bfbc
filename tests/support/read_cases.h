// What the reading tests know of every layout beyond tests/faults/layout_cases.h:
// the name property 30 gives it, its limits, and what its writer makes of each
// text a payment gives, so that a payment read back can be compared with what
// was written for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "faults/layout_cases.h"

namespace vekturo {
namespace testing {

// How a layout's writer turns a caller's text into the field read back.
enum class TextRule {
  kNotHeld,         // the layout does not write the text
  kTrimmedCut,      // trimmed, cut, separator and line breaks as spaces; no fill
  kTrimmedCutFill,  // the same, then space-filled (the fill is not read back)
  kCutTrimmedFill,  // cut first, then trimmed and space-filled
  kCutCapitalFill,  // cut, not trimmed, in capitals, space-filled
  kCut,             // cut only, separator and line breaks as spaces
};

struct TextField {
  int16_t property;
  TextRule rule;
  int width;  // 0: whole
};

struct ReadCase {
  const char* case_name;  // LayoutCase::name
  const char* layout;     // property 30
  int detail_cents_digits;
  int total_cents_digits;  // 0: the layout keeps no total it writes
  int most_payments;
  // The payment's account field holds two suffix digits: the writer refuses a
  // suffix of 100 or more, and writes any other whole.
  bool two_suffix_digits;
  std::vector<TextField> texts;
};

const std::vector<ReadCase>& AllReadCases();
const ReadCase& ReadCaseOf(const LayoutCase& layout);
// The text the layout's writer puts in the field for `text`, as read back.
std::string WrittenText(const ReadCase& layout, const TextField& field, const std::string& text);

}  // namespace testing
}  // namespace vekturo
