/*
 * Works out the text a reader should give back for what a payment was given, from a table with one
 * row per layout. A test finds its row with ReadCaseOf and passes one of the row's fields to
 * WrittenText, which scrubs the text for the layout's separator and then cuts, trims or
 * capitalises it by the field's rule. The order of cutting and trimming differs between rules and
 * changes the result, so a wrong rule in a row shows up as a mismatch in the text.
 */
#include "support/read_cases.h"

#include <limits>

#include "helpers/formatting.h"

namespace vekturo {
namespace testing {

namespace {

// Trailing spaces of the text itself cannot be told from the fill, so both go; leading spaces
// stay, and a text of spaces alone becomes empty.
std::string WithoutSpacesRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Goes by the layout name, not the case name: "02csv" yields a comma while "02fixed" yields '\0',
// meaning no separator. A new delimited layout needs its name here, or WrittenText will not scrub
// its separator.
char SeparatorOf(const ReadCase& layout) {
  const std::string name = layout.layout;
  if (name == "31") return '@';
  if (name == "01" || name == "02csv" || name == "06" || name == "12" || name == "38") return ',';
  return '\0';
}

}  // namespace

const std::vector<ReadCase>& AllReadCases() {
  using R = TextRule;
  constexpr int16_t kName = 15, kCode = 17, kParticulars = 18, kReference = 19;
  // Static, so the references handed out stay valid until the program ends. Rows are filled by
  // position: the two digit counts and the payment limit are all integers, and swapping them still
  // compiles. A text the layout drops is listed as kNotHeld, so that a test expects an empty text
  // for it; width 0, as for the name in bank31, means no cut.
  static const std::vector<ReadCase> cases = {
      {"bank01",
       "01",
       11,
       12,
       32767,
       false,
       {{kName, R::kTrimmedCut, 20},
        {kCode, R::kTrimmedCut, 12},
        {kParticulars, R::kTrimmedCut, 12},
        {kReference, R::kTrimmedCut, 12}}},
      {"pc1",
       "pc1",
       10,
       10,
       32767,
       true,
       {{kName, R::kCutTrimmedFill, 20},
        {kCode, R::kCutTrimmedFill, 12},
        {kParticulars, R::kCutTrimmedFill, 12},
        {kReference, R::kCutTrimmedFill, 12}}},
      {"bank02",
       "02csv",
       11,
       12,
       32767,
       false,
       {{kName, R::kTrimmedCut, 20},
        {kCode, R::kTrimmedCut, 12},
        {kParticulars, R::kTrimmedCut, 12},
        {kReference, R::kTrimmedCut, 12}}},
      {"bank02f",
       "02fixed",
       11,
       11,
       9999,
       false,
       {{kName, R::kCutTrimmedFill, 20},
        {kCode, R::kCutTrimmedFill, 12},
        {kParticulars, R::kCutTrimmedFill, 12},
        {kReference, R::kCutTrimmedFill, 12}}},
      {"bank03b",
       "03-1353",
       10,
       10,
       9999,
       true,
       {{kName, R::kTrimmedCutFill, 32},
        {kCode, R::kTrimmedCutFill, 12},
        {kParticulars, R::kTrimmedCutFill, 12},
        {kReference, R::kTrimmedCutFill, 12}}},
      {"bank03",
       "03",
       12,
       0,
       32767,
       false,
       {{kName, R::kCutCapitalFill, 20},
        {kCode, R::kCutCapitalFill, 12},
        {kParticulars, R::kCutCapitalFill, 12},
        {kReference, R::kCutCapitalFill, 12}}},
      {"bank06",
       "06",
       15,
       0,
       32767,
       true,
       {{kName, R::kTrimmedCut, 20},
        {kCode, R::kTrimmedCut, 12},
        {kParticulars, R::kTrimmedCut, 12},
        {kReference, R::kTrimmedCut, 12}}},
      {"bank12",
       "12",
       15,
       0,
       32767,
       false,
       {{kName, R::kTrimmedCut, 32},
        {kCode, R::kTrimmedCut, 12},
        {kParticulars, R::kTrimmedCut, 12},
        {kReference, R::kTrimmedCut, 12}}},
      {"bank15",
       "15",
       11,
       11,
       9999,
       false,
       {{kName, R::kTrimmedCutFill, 20},
        {kCode, R::kTrimmedCutFill, 12},
        {kParticulars, R::kTrimmedCutFill, 12},
        {kReference, R::kTrimmedCutFill, 12}}},
      {"bank30",
       "30",
       15,
       15,
       9999,
       false,
       {{kName, R::kTrimmedCutFill, 35},
        {kCode, R::kTrimmedCutFill, 12},
        {kParticulars, R::kTrimmedCutFill, 12},
        {kReference, R::kTrimmedCutFill, 12}}},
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
      {"mt9",
       "mt9",
       10,
       10,
       32767,
       false,
       {{kName, R::kTrimmedCutFill, 20},
        {kCode, R::kTrimmedCutFill, 12},
        {kParticulars, R::kTrimmedCutFill, 12},
        {kReference, R::kTrimmedCutFill, 12}}},
  };
  return cases;
}

const ReadCase& ReadCaseOf(const LayoutCase& layout) {
  for (const ReadCase& c : AllReadCases()) {
    // Compared as std::string, since comparing the two char pointers would test addresses instead
    // of text.
    if (std::string(c.case_name) == layout.name) return c;
  }
  ADD_FAILURE() << "no read case for " << layout.name;
  // The failure above does not stop the test, so some valid row must be returned; what follows
  // runs on the first row, with the test already marked failed.
  return AllReadCases().front();
}

std::string WrittenText(const ReadCase& layout, const TextField& field, const std::string& text) {
  // Width 0 becomes the largest int, so that Left keeps the whole text.
  const int width = field.width == 0 ? std::numeric_limits<int>::max() : field.width;
  // Scrubbing comes first because a separator at either end turns into a space, which Trim can
  // then remove: in a comma layout "Smith," ends up as "Smith".
  const std::string scrubbed = ScrubField(text, SeparatorOf(layout));
  switch (field.rule) {
    case TextRule::kNotHeld:
      return "";
    case TextRule::kTrimmedCut:
      // The cut can expose a new trailing space, and without a fill it is read back: "Invoice 447
      // paid" at width 12 gives "Invoice 447 " here, but "Invoice 447" under kTrimmedCutFill.
      return Left(Trim(scrubbed), width);
    case TextRule::kTrimmedCutFill:
      return WithoutSpacesRight(Left(Trim(scrubbed), width));
    case TextRule::kCutTrimmedFill:
      // Leading spaces use up width here: "  Smith, John" at width 12 is cut to "  Smith, Joh" and
      // trimmed to "Smith, Joh", where trimming first would have kept the whole name.
      return Trim(Left(scrubbed, width));
    case TextRule::kCutCapitalFill:
      // Leading spaces survive, as nothing trims the left: "  Smith" gives "  SMITH".
      return WithoutSpacesRight(ToUpper(Left(scrubbed, width)));
    case TextRule::kCut:
      return Left(scrubbed, width);
  }
  // Every rule returns above. Leaving out a default case lets the compiler warn when a new rule is
  // not handled.
  return "";
}

}  // namespace testing
}  // namespace vekturo
