// Values of a payments file as payroll and accounting programs and
// spreadsheets export them: the amount forms they write, read as the library
// takes amounts, and the marks a spreadsheet leaves on a number it damaged.
#ifndef VEKBATCH_EXPORT_VALUES_H
#define VEKBATCH_EXPORT_VALUES_H

#include <string>

namespace vekbatch {

// Why a value is no amount, with the forms that are.
extern const char* const kNotAnAmount;

// An amount column's value read: `amount` as the library takes it (dollars,
// a point and two digits, "-" kept for the library to refuse), or `problem`
// saying why it is no amount.
struct AmountRead {
  std::string amount;
  std::string problem;
};

// Reads an amount in the forms exports write, blanks at its ends aside:
// dollars with one or two decimals ("1845.2", "1845.20"), with a leading "$"
// and thousands separators in groups of exactly three ("$1,845.20"), and,
// with `in_cents`, a whole number of cents ("184520"). A whole number without
// `in_cents` could be either, and is refused; so is every other form, such
// as a comma as the decimal point ("1.845,20"), with the forms listed. An
// empty value gives an empty amount and no problem.
AmountRead ReadAmount(const std::string& text, bool in_cents);

// What a spreadsheet did to an account number or an amount, when it shows:
// a number in scientific notation ("1.23052E+15", its last digits lost), a
// leading apostrophe (its mark for a number kept as text) or "=" (a formula
// written instead of its value); "" when none shows.
std::string SpreadsheetDamage(const std::string& text);

}  // namespace vekbatch

#endif  // VEKBATCH_EXPORT_VALUES_H
