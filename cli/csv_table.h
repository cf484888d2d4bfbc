// Reading a CSV file record by record; each record remembers the line it
// starts on.
#ifndef VEKBATCH_CSV_TABLE_H
#define VEKBATCH_CSV_TABLE_H

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vekbatch {

// The most a line, a record (a row, with the line breaks inside its quoted
// fields) and a field may hold. They keep a file that is no CSV of payments
// (one without line breaks, say) from filling the memory.
constexpr size_t kMaxLineBytes = 65536;
constexpr size_t kMaxRecordBytes = 65536;
constexpr size_t kMaxFieldBytes = 4096;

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
// field are dropped (inside quotes they stay). A quote anywhere else, a NUL
// byte anywhere, and a line, record or field longer than its limit above is
// an error, reported with the line it stands on. Lines are counted at each
// LF, CR LF or lone CR. Bytes are fed in pieces of any size; complete records
// are taken from ready().
class CsvParser {
 public:
  explicit CsvParser(char delimiter = ',');
  ~CsvParser();
  CsvParser(const CsvParser&) = delete;
  CsvParser& operator=(const CsvParser&) = delete;

  bool Feed(std::string_view bytes, CsvError* error);
  // Ends the text: its last record needs no line end.
  bool Finish(CsvError* error);
  std::deque<CsvRecord>& ready() { return ready_; }
  // The lines fed that hold no record nor part of one (blank, or blanks
  // only), and the first of them; a last line without its line end is not
  // counted.
  int blank_lines() const;
  int first_blank_line() const;

  struct State;  // libcsv's parser and what its callbacks collect

 private:
  bool FeedRun(const char* bytes, size_t length, CsvError* error);

  std::unique_ptr<State> state_;
  std::deque<CsvRecord> ready_;
};

// Parses a whole text as CsvParser does.
bool ParseCsv(std::string_view text, CsvTable* table, CsvError* error);

// Reads a CSV file record by record, as often as asked from its start, so
// that a batch is checked and then written without holding the file. The
// standard input ("-") and any file that is not a regular file (a pipe, say)
// are copied once to a temporary file, up to their first NUL byte.
class CsvReader {
 public:
  CsvReader() = default;
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // `delimiter` separates the fields: ',' unless given.
  bool Open(const std::string& path, CsvError* error, char delimiter = ',');
  // Reads `file`, open for reading at its start, instead; takes it over.
  bool Adopt(std::FILE* file, CsvError* error, char delimiter = ',');
  // Starts again at the first record.
  bool Rewind(CsvError* error);
  // The next record; false at the end of the file (error->message empty) or
  // on an error.
  bool Next(CsvRecord* record, CsvError* error);
  // A check sum of the bytes read since the start, to tell whether the file
  // changed between two readings.
  uint64_t digest() const { return digest_; }
  // As CsvParser's, for the bytes read since the start.
  int blank_lines() const { return parser_->blank_lines(); }
  int first_blank_line() const { return parser_->first_blank_line(); }

 private:
  bool Spool(std::FILE* from, CsvError* error);

  std::FILE* file_ = nullptr;
  char delimiter_ = ',';
  std::unique_ptr<CsvParser> parser_;
  std::vector<char> buffer_;
  bool finished_ = false;
  uint64_t digest_ = 0;
};

// Prints the error as "PATH:LINE: message" (without the line when it is 0).
void PrintCsvError(std::ostream& out, const std::string& path, const CsvError& error);

// Reads the whole file and parses it as ParseCsv does.
bool ReadCsvFile(const std::string& path, CsvTable* table, CsvError* error);

}  // namespace vekbatch

#endif  // VEKBATCH_CSV_TABLE_H
