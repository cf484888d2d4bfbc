// Cells of the CSVs vekbatch writes for spreadsheets and reads back: a cell
// that a spreadsheet would run as a formula (a payee named
// "=HYPERLINK(...)") is written with a leading apostrophe, which makes the
// spreadsheet show it as text, and read back without it.
#ifndef VEKBATCH_SPREADSHEET_CELLS_H
#define VEKBATCH_SPREADSHEET_CELLS_H

#include <string>

namespace vekbatch {

// Whether a spreadsheet would run the cell as a formula: it begins with "=",
// "+", "-" or "@", or with a tab or a CR, which some spreadsheets skip before
// they look for one.
bool RunsAsFormula(const std::string& cell);

// A text cell as a spreadsheet shows the text it is: one that would run as a
// formula gets a leading apostrophe, and so does one that would once its own
// leading apostrophes are taken away. SpreadsheetText("=1+2") == "'=1+2",
// SpreadsheetText("'=1") == "''=1".
std::string SpreadsheetText(const std::string& cell);

// An account or amount cell: a plain number (digits, perhaps a leading "-" and
// a point) as it is, since a spreadsheet reads it as that number and vekbatch
// write reads it unchanged; anything else as a text cell.
// SpreadsheetNumber("-5.00") == "-5.00", SpreadsheetNumber("-1+2") == "'-1+2".
std::string SpreadsheetNumber(const std::string& cell);

// A text cell as SpreadsheetText wrote it, read back: the apostrophe it added
// goes; any other cell stays as it is. FromSpreadsheetText("'=1+2") == "=1+2",
// FromSpreadsheetText("''=1") == "'=1", FromSpreadsheetText("'Tis") == "'Tis".
std::string FromSpreadsheetText(std::string cell);

}  // namespace vekbatch

#endif  // VEKBATCH_SPREADSHEET_CELLS_H
