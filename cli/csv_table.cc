#include "csv_table.h"

#include <csv.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ios>
#include <iterator>

namespace vekbatch {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Collects libcsv's field and record callbacks into records.
struct Collector {
  CsvTable* table = nullptr;
  CsvRecord current;
  bool record_open = false;  // a byte of the current record has been fed
  int start_line = 0;
};

void OnField(void* field, size_t length, void* data) {
  auto* collector = static_cast<Collector*>(data);
  collector->current.fields.emplace_back(
      length == 0 ? std::string() : std::string(static_cast<char*>(field), length));
}

void OnRecordEnd(int /*terminator*/, void* data) {
  auto* collector = static_cast<Collector*>(data);
  collector->current.line = collector->start_line;
  collector->table->records.push_back(std::move(collector->current));
  collector->current = CsvRecord();
  collector->record_open = false;
}

// Bytes that libcsv skips before a record begins: they do not mark the line
// on which the next record starts.
bool SkippedBeforeRecord(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class Parser {
 public:
  Parser() { csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI); }
  ~Parser() { csv_free(&parser_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  csv_parser* get() { return &parser_; }

 private:
  csv_parser parser_;
};

// "cannot be read", with the system's reason when it gave one.
std::string CannotBeRead() {
  return errno != 0 ? std::string("cannot be read: ") + std::strerror(errno) : "cannot be read";
}

}  // namespace

bool ParseCsv(std::string_view text, CsvTable* table, CsvError* error) {
  if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
    text.remove_prefix(kUtf8ByteOrderMark.size());

  Parser parser;
  Collector collector;
  collector.table = table;
  int line = 1;
  // One byte at a time, so that every record knows the line it starts on,
  // also when a quoted field before it held line breaks.
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    // A NUL would silently end the text when it reaches the library, so a
    // field after it would be written cut short.
    if (c == '\0') {
      error->line = line;
      error->message = "holds a NUL byte, which no text may hold: it is not a CSV text file";
      return false;
    }
    if (!collector.record_open && !SkippedBeforeRecord(c)) {
      collector.record_open = true;
      collector.start_line = line;
    }
    if (csv_parse(parser.get(), &c, 1, OnField, OnRecordEnd, &collector) != 1) {
      error->line = line;
      error->message = csv_error(parser.get()) == CSV_EPARSE
                           ? "a double quote out of place: put the whole field in quotes "
                             "and write each quote inside it twice"
                           : "the file cannot be read as CSV";
      return false;
    }
    // A lone CR ends a line as LF and CR LF do.
    if (c == '\n' || (c == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))) ++line;
  }
  if (csv_fini(parser.get(), OnField, OnRecordEnd, &collector) != 0) {
    error->line = collector.start_line;
    error->message =
        "a quoted field is not closed: its closing quote is "
        "missing";
    return false;
  }
  return true;
}

bool ReadCsvFile(const std::string& path, CsvTable* table, CsvError* error) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error->line = 0;
    error->message = CannotBeRead();
    return false;
  }
  std::string text;
  try {
    // A read that fails (a folder given as the file, say) throws from the
    // stream buffer.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    in.setstate(std::ios::badbit);
  }
  if (in.bad()) {
    error->line = 0;
    error->message = CannotBeRead();
    return false;
  }
  return ParseCsv(text, table, error);
}

}  // namespace vekbatch
