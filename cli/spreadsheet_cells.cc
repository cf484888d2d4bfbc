#include "spreadsheet_cells.h"

#include <cstddef>

namespace vekbatch {

namespace {

bool IsPlainNumber(const std::string& cell) {
  std::size_t at = !cell.empty() && cell[0] == '-' ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; at < cell.size(); ++at) {
    if (cell[at] >= '0' && cell[at] <= '9') {
      digits = true;
    } else if (cell[at] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// Whether the cell, past the apostrophes it begins with, runs as a formula: so
// that a text that holds "'=1" of its own comes back as "'=1", not "=1".
bool FormulaPastApostrophes(const std::string& cell) {
  const std::size_t first = cell.find_first_not_of('\'');
  return first != std::string::npos && RunsAsFormula(cell.substr(first));
}

}  // namespace

bool RunsAsFormula(const std::string& cell) {
  return !cell.empty() && std::string("=+-@\t\r").find(cell[0]) != std::string::npos;
}

std::string SpreadsheetText(const std::string& cell) {
  return FormulaPastApostrophes(cell) ? "'" + cell : cell;
}

std::string SpreadsheetNumber(const std::string& cell) {
  return IsPlainNumber(cell) ? cell : SpreadsheetText(cell);
}

std::string FromSpreadsheetText(std::string cell) {
  if (!cell.empty() && cell[0] == '\'' && FormulaPastApostrophes(cell)) cell.erase(0, 1);
  return cell;
}

}  // namespace vekbatch
