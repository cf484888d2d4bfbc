#include "support/read_cases.h"

#include <limits>

#include "helpers/formatting.h"

namespace vekturo {
namespace testing {

namespace {

std::string WithoutSpacesRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

char SeparatorOf(const ReadCase& layout) {
  const std::string name = layout.layout;
  if (name == "31") return '@';
  if (name == "01" || name == "02csv" || name == "06" || name == "12" || name == "38") return ',';
  return '\0';
}

constexpr int16_t kName = 15, kCode = 17, kParticulars = 18, kReference = 19;

// The four texts most layouts write of the other party: its name,
// `name_width` wide, and its code, particulars and reference, 12 wide, all
// by `rule`.
std::vector<TextField> PayeeTexts(TextRule rule, int name_width) {
  return {{kName, rule, name_width},
          {kCode, rule, 12},
          {kParticulars, rule, 12},
          {kReference, rule, 12}};
}

}  // namespace

const std::vector<ReadCase>& AllReadCases() {
  using R = TextRule;
  static const std::vector<ReadCase> cases = {
      {"bank01", "01", 11, 12, 32767, false, PayeeTexts(R::kTrimmedCut, 20)},
      {"pc1", "pc1", 10, 10, 32767, true, PayeeTexts(R::kCutTrimmedFill, 20)},
      {"bank02", "02csv", 11, 12, 32767, false, PayeeTexts(R::kTrimmedCut, 20)},
      {"bank02f", "02fixed", 11, 11, 9999, false, PayeeTexts(R::kCutTrimmedFill, 20)},
      {"bank03b", "03-1353", 10, 10, 9999, true, PayeeTexts(R::kTrimmedCutFill, 32)},
      {"bank03", "03", 12, 0, 32767, false, PayeeTexts(R::kCutCapitalFill, 20)},
      {"bank06", "06", 15, 0, 32767, true, PayeeTexts(R::kTrimmedCut, 20)},
      {"bank12", "12", 15, 0, 32767, false, PayeeTexts(R::kTrimmedCut, 32)},
      {"bank15", "15", 11, 11, 9999, false, PayeeTexts(R::kTrimmedCutFill, 20)},
      {"bank30", "30", 15, 15, 9999, false, PayeeTexts(R::kTrimmedCutFill, 35)},
      {"bank31",
       "31",
       15,
       0,
       32767,
       false,
       {{kName, R::kTrimmedCut, 0},
        {kCode, R::kTrimmedCut, 12},
        {kParticulars, R::kTrimmedCut, 12},
        {kReference, R::kTrimmedCut, 11}}},
      {"bank38",
       "38",
       12,
       15,
       32767,
       false,
       {{kName, R::kNotHeld, 0},
        {kCode, R::kNotHeld, 0},
        {kParticulars, R::kNotHeld, 0},
        {kReference, R::kNotHeld, 0},
        {21, R::kCut, 20},
        {22, R::kCut, 0},
        {23, R::kCut, 0},
        {25, R::kCut, 20},
        {29, R::kCut, 0}}},
      {"imp",
       "imp",
       15,
       15,
       32767,
       false,
       {{kName, R::kTrimmedCutFill, 20},
        {kCode, R::kNotHeld, 0},
        {kParticulars, R::kNotHeld, 0},
        {kReference, R::kTrimmedCutFill, 12}}},
      {"mt9", "mt9", 10, 10, 32767, false, PayeeTexts(R::kTrimmedCutFill, 20)},
  };
  return cases;
}

const ReadCase& ReadCaseOf(const LayoutCase& layout) {
  for (const ReadCase& c : AllReadCases()) {
    if (std::string(c.case_name) == layout.name) return c;
  }
  ADD_FAILURE() << "no read case for " << layout.name;
  return AllReadCases().front();
}

std::string WrittenText(const ReadCase& layout, const TextField& field, const std::string& text) {
  const int width = field.width == 0 ? std::numeric_limits<int>::max() : field.width;
  const std::string scrubbed = ScrubField(text, SeparatorOf(layout));
  switch (field.rule) {
    case TextRule::kNotHeld:
      return "";
    case TextRule::kTrimmedCut:
      return Left(Trim(scrubbed), width);
    case TextRule::kTrimmedCutFill:
      return WithoutSpacesRight(Left(Trim(scrubbed), width));
    case TextRule::kCutTrimmedFill:
      return Trim(Left(scrubbed, width));
    case TextRule::kCutCapitalFill:
      return WithoutSpacesRight(ToUpper(Left(scrubbed, width)));
    case TextRule::kCut:
      return Left(scrubbed, width);
  }
  return "";
}

}  // namespace testing
}  // namespace vekturo
