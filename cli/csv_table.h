// Reading a CSV file into records that remember the line they start on.
#ifndef VEKBATCH_CSV_TABLE_H
#define VEKBATCH_CSV_TABLE_H

#include <string>
#include <string_view>
#include <vector>

namespace vekbatch {

struct CsvRecord {
  int line = 0;  // 1-based line on which the record starts
  std::vector<std::string> fields;
};

struct CsvTable {
  std::vector<CsvRecord> records;
};

struct CsvError {
  int line = 0;         // 0 when the file itself could not be read
  std::string message;  // plain words, without file name or line
};

// Parses CSV as RFC 4180 describes it: a field in double quotes may hold
// commas, line breaks and doubled quotes (""); records end with CR LF or LF,
// and the last one may have no line end. A UTF-8 byte-order mark at the start
// is skipped, blank lines are skipped, and spaces and tabs around an unquoted
// field are dropped (inside quotes they stay). A quote anywhere else, and a
// NUL byte anywhere, is an error, reported with the line it stands on. Lines
// are counted at each LF, CR LF or lone CR.
bool ParseCsv(std::string_view text, CsvTable* table, CsvError* error);

// Reads the whole file and parses it as ParseCsv does.
bool ReadCsvFile(const std::string& path, CsvTable* table, CsvError* error);

}  // namespace vekbatch

#endif  // VEKBATCH_CSV_TABLE_H
