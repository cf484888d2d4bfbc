/*
 * Brings an amount from an export into the form the library takes, dollars with a point and two
 * digits, or says why it cannot. ReadAmount passes plain amounts straight through; others are
 * trimmed, checked by SpreadsheetDamage and taken apart into sign, whole dollars and cents. Its
 * result pairs the amount with a problem, one of them empty; both are empty for a blank value.
 */
#include "export_values.h"

#include <cctype>
#include <string>

namespace vekbatch {

const char* const kNotAnAmount =
    "not an amount: write dollars with a point and one or two digits of cents (1845.20 or "
    "1845.2), with a leading $ and commas between groups of three digits if you like "
    "($1,845.20), or whole cents with --amounts-in-cents (184520), never with a comma as "
    "the decimal point";

namespace {

// Compares with ASCII digits directly, since std::isdigit is undefined for a negative char, which
// a byte above 0x7F can be.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole dollars of "1,845" or "1845", without separators; "" for a
// grouping that is not in threes after the first group of one to three.
std::string WholeDollars(const std::string& text) {
  // Only the grouping is checked here; ReadAmount tests the result with AllDigits. In "1,845,200"
  // the commas at 1 and 5 give "1" + "845" + "200", while "1845,20" fails because its first group
  // has four characters, so a decimal comma is not taken for a separator.
  if (text.find(',') == std::string::npos) return text;
  std::string digits;
  size_t group = text.find(',');
  if (group == 0 || group > 3) return "";
  digits = text.substr(0, group);
  while (group < text.size()) {
    const std::string three = text.substr(group + 1, 3);
    if (three.size() != 3 || (group + 4 < text.size() && text[group + 4] != ',')) return "";
    digits += three;
    group += 4;
  }
  return digits;
}

bool AllDigits(const std::string& text) {
  // Refusing the empty text matters to ReadAmount: it turns the "" that WholeDollars gives for bad
  // grouping into a refusal, and rejects "1845." for its missing cents.
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// True for a number in scientific notation, as "1.23052E+15".
bool IsScientific(const std::string& text) {
  const size_t e = text.find_first_of("eE");
  if (e == std::string::npos || e == 0) return false;
  std::string mantissa = text.substr(0, e);
  if (mantissa[0] == '-' || mantissa[0] == '+') mantissa.erase(0, 1);
  const size_t point = mantissa.find('.');
  // Without a point, substr takes the whole mantissa. Digits are required on every side, so a word
  // with an e in it, such as "Fee", does not count as a number.
  if (!AllDigits(mantissa.substr(0, point))) return false;
  if (point != std::string::npos && !AllDigits(mantissa.substr(point + 1))) return false;
  std::string exponent = text.substr(e + 1);
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);
  return AllDigits(exponent);
}

// True for dollars written as the library takes them, "1845.20": digits, a
// point and two digits, and nothing else.
bool IsPlainDollars(const std::string& text) {
  // For "1845.20" the point must stand at 7 - 3 = 4. A text under four characters, such as "5.2",
  // gives 0 and is left to the longer path in ReadAmount.
  const size_t point = text.size() < 4 ? 0 : text.size() - 3;
  if (point == 0 || text[point] != '.' || !IsDigit(text[point + 1]) || !IsDigit(text[point + 2]))
    return false;
  for (size_t at = 0; at < point; ++at)
    if (!IsDigit(text[at])) return false;
  return true;
}

}  // namespace

AmountRead ReadAmount(const std::string& text, bool in_cents) {
  // An amount with a point is read as dollars even when in_cents is set.
  if (IsPlainDollars(text)) return {text, ""};  // the form most exports write
  const std::string amount = Trimmed(text);
  if (amount.empty()) return {"", ""};
  // Comes before the parsing so that "1.2E+5" gets the advice on spreadsheets and not the general
  // message.
  const std::string damage = SpreadsheetDamage(amount);
  if (!damage.empty()) return {"", damage};
  size_t at = 0;
  std::string sign;
  if (amount[at] == '-' || amount[at] == '+') sign = amount[at++] == '-' ? "-" : "";
  if (at < amount.size() && amount[at] == '$') ++at;
  const size_t point = amount.find('.', at);
  // Without a point, point - at still reaches far past the end, so substr takes all the rest.
  const std::string whole = WholeDollars(amount.substr(at, point - at));
  const std::string cents = point == std::string::npos ? "" : amount.substr(point + 1);
  const bool whole_ok = AllDigits(whole);
  // One digit of cents is tenths: "-$1,845.2" has cents "2", padded to "200" and cut to "20",
  // which gives "-1845.20".
  if (whole_ok && point != std::string::npos && AllDigits(cents) && cents.size() <= 2)
    return {sign + whole + "." + (cents + "00").substr(0, 2), ""};
  const bool plain = at == sign.size() && whole == amount.substr(at);  // no "$", no commas
  if (whole_ok && point == std::string::npos && in_cents && plain) {
    std::string digits = whole;
    // Pads to three digits so that one is left before the point: "5" becomes "005" and then
    // "0.05".
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return {sign + digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2),
            ""};
  }
  if (whole_ok && point == std::string::npos && !in_cents)
    return {"",
            "a whole number, which could be dollars or cents: write dollars with their cents (" +
                whole + ".00), or give --amounts-in-cents if the column holds cents"};
  // What ends here includes three digits of cents, bad grouping and, with in_cents, a whole number
  // with "$" or commas.
  return {"", kNotAnAmount};
}

std::string SpreadsheetDamage(const std::string& text) {
  // Each damage shows in one of these characters: most values hold none.
  if (text.find_first_of("eE'=") == std::string::npos) return "";
  const std::string value = Trimmed(text);
  if (value.empty()) return "";
  if (IsScientific(value))
    return "a spreadsheet wrote this number in scientific notation and lost its last digits: "
           "format the column as text in the spreadsheet and export it again";
  // Only a mark at the start counts, so a text such as "O'Neil" passes.
  if (value[0] == '\'')
    return "starts with ', the mark a spreadsheet puts before a number kept as text: export the "
           "column's values without it";
  if (value[0] == '=')
    return "starts with =, a spreadsheet formula: export the column's values, not its formulas";
  return "";
}

}  // namespace vekbatch
