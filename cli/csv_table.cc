#include "csv_table.h"

#include <csv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "target_file_system.h"
#include "temporary_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace vekbatch {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kReadSize = 65536;

// Bytes that libcsv skips before a record begins: they do not mark the line
// on which the next record starts.
bool SkippedBeforeRecord(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "cannot be read", with the system's reason when it gave one.
std::string CannotBeRead(int error_number) {
  return error_number != 0 ? std::string("cannot be read: ") + std::strerror(error_number)
                           : "cannot be read";
}

// FNV-1a over 64-bit words (and the bytes of a last, shorter piece): a check
// sum, not a guard against anyone who means to deceive it.
uint64_t AddToDigest(uint64_t digest, std::string_view bytes) {
  constexpr uint64_t kPrime = 1099511628211ull;
  if (digest == 0) digest = 14695981039346656037ull;
  size_t at = 0;
  for (; at + sizeof(uint64_t) <= bytes.size(); at += sizeof(uint64_t)) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    digest = (digest ^ word) * kPrime;
  }
  for (; at < bytes.size(); ++at)
    digest = (digest ^ static_cast<unsigned char>(bytes[at])) * kPrime;
  return digest;
}

std::string WithThousands(size_t number) {
  std::string text = std::to_string(number);
  for (size_t at = text.size(); at > 3; at -= 3) text.insert(at - 3, ",");
  return text;
}

}  // namespace

struct CsvParser::State {
  csv_parser parser;
  std::deque<CsvRecord>* ready = nullptr;
  CsvRecord current;
  bool record_open = false;  // a byte of the current record has been fed
  int start_line = 0;
  int line = 1;
  bool pending_cr = false;  // the last byte was a CR: a line end unless LF follows
  size_t line_bytes = 0;
  size_t record_bytes = 0;
  bool field_too_long = false;
  std::string head;  // the first bytes, until the byte-order mark is ruled out
  bool head_done = false;
  int blank_lines = 0;  // lines that hold no record, nor part of one
  int first_blank_line = 0;
};

namespace {

void OnField(void* field, size_t length, void* data) {
  auto* state = static_cast<CsvParser::State*>(data);
  if (length > kMaxFieldBytes) state->field_too_long = true;
  state->current.fields.emplace_back(length == 0 ? std::string()
                                                 : std::string(static_cast<char*>(field), length));
}

void OnRecordEnd(int /*terminator*/, void* data) {
  auto* state = static_cast<CsvParser::State*>(data);
  state->current.line = state->start_line;
  const size_t fields = state->current.fields.size();
  state->ready->push_back(std::move(state->current));
  state->current = CsvRecord();
  state->current.fields.reserve(fields);  // the next record most likely has as many
  state->record_open = false;
}

bool Fail(CsvError* error, int line, std::string message) {
  error->line = line;
  error->message = std::move(message);
  return false;
}

}  // namespace

CsvParser::CsvParser(char delimiter) : state_(std::make_unique<State>()) {
  csv_init(&state_->parser, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_delim(&state_->parser, static_cast<unsigned char>(delimiter));
  state_->ready = &ready_;
}

CsvParser::~CsvParser() { csv_free(&state_->parser); }

// Feeds libcsv a run of bytes that holds no line end but perhaps its last.
bool CsvParser::FeedRun(const char* bytes, size_t length, CsvError* error) {
  State& s = *state_;
  if (length == 0) return true;
  const size_t parsed = csv_parse(&s.parser, bytes, length, OnField, OnRecordEnd, &s);
  if (s.field_too_long)
    return Fail(error, s.line,
                "a field is longer than " + WithThousands(kMaxFieldBytes) +
                    " bytes, the most a field may hold");
  if (parsed != length)
    return Fail(error, s.line,
                csv_error(&s.parser) == CSV_EPARSE
                    ? "a double quote out of place: put the whole field in quotes "
                      "and write each quote inside it twice"
                    : "the file cannot be read as CSV");
  return true;
}

bool CsvParser::Feed(std::string_view bytes, CsvError* error) {
  State& s = *state_;
  // The first bytes wait until a byte-order mark is ruled out or skipped.
  if (!s.head_done) {
    const size_t take = std::min(bytes.size(), kUtf8ByteOrderMark.size() - s.head.size());
    s.head.append(bytes.data(), take);
    bytes.remove_prefix(take);
    if (s.head.size() < kUtf8ByteOrderMark.size()) return true;
    s.head_done = true;
    if (s.head != kUtf8ByteOrderMark && !Feed(s.head, error)) return false;
  }
  const auto line_too_long = [&s, error]() {
    return Fail(error, s.line,
                "the line is longer than " + WithThousands(kMaxLineBytes) +
                    " bytes, the most a line may hold");
  };
  const auto record_too_long = [&s, error]() {
    return Fail(error, s.start_line,
                "the record is longer than " + WithThousands(kMaxRecordBytes) +
                    " bytes, the most a record (its quoted line breaks included) may hold");
  };
  const size_t size = bytes.size();
  size_t run = 0;  // the first byte not yet fed to libcsv
  size_t at = 0;
  while (at < size) {
    bool ends_crlf = false;  // this byte is the LF of a CR LF, which ended its line already
    if (s.pending_cr) {
      s.pending_cr = false;
      ends_crlf = bytes[at] == '\n';
      if (!ends_crlf) ++s.line;
    }
    // The bytes up to the next line end (or NUL) lie on one line.
    size_t end = at;
    while (end < size && bytes[end] != '\n' && bytes[end] != '\r' && bytes[end] != '\0') ++end;
    if (!s.record_open) {
      size_t first = at;
      while (first < end && SkippedBeforeRecord(bytes[first])) ++first;
      if (first < end) {
        s.record_open = true;
        s.start_line = s.line;
        s.record_bytes = end - first;
      }
    } else {
      s.record_bytes += end - at;
    }
    s.line_bytes += end - at;
    if (s.line_bytes > kMaxLineBytes) return line_too_long();
    if (s.record_open && s.record_bytes > kMaxRecordBytes) return record_too_long();
    if (end == size) break;
    const char c = bytes[end];
    // A NUL would silently end the text when it reaches the library, so a
    // field after it would be written cut short.
    if (c == '\0')
      return Fail(error, s.line,
                  "holds a NUL byte, which no text may hold: it is not a CSV text file");
    if (++s.line_bytes > kMaxLineBytes) return line_too_long();
    if (s.record_open && ++s.record_bytes > kMaxRecordBytes) return record_too_long();
    if (!s.record_open && !(ends_crlf && end == at) && s.blank_lines++ == 0)
      s.first_blank_line = s.line;
    // A line end may end the record: libcsv gets everything up to it, so
    // that the next byte knows whether a new record begins.
    if (!FeedRun(bytes.data() + run, end + 1 - run, error)) return false;
    run = end + 1;
    s.line_bytes = 0;
    if (c == '\n')
      ++s.line;
    else
      s.pending_cr = true;
    at = end + 1;
  }
  return FeedRun(bytes.data() + run, bytes.size() - run, error);
}

bool CsvParser::Finish(CsvError* error) {
  State& s = *state_;
  if (!s.head_done) {
    s.head_done = true;
    if (s.head != kUtf8ByteOrderMark && !Feed(s.head, error)) return false;
  }
  if (csv_fini(&s.parser, OnField, OnRecordEnd, &s) != 0)
    return Fail(error, s.start_line,
                "a quoted field is not closed: its closing quote is "
                "missing");
  if (s.field_too_long)
    return Fail(error, s.line,
                "a field is longer than " + WithThousands(kMaxFieldBytes) +
                    " bytes, the most a field may hold");
  return true;
}

bool ParseCsv(std::string_view text, CsvTable* table, CsvError* error) {
  CsvParser parser;
  const bool parsed = parser.Feed(text, error) && parser.Finish(error);
  for (CsvRecord& record : parser.ready()) table->records.push_back(std::move(record));
  return parsed;
}

CsvReader::~CsvReader() {
  if (file_ != nullptr) std::fclose(file_);
}

// Copies `from` into an unnamed temporary file, which goes when it is closed,
// up to and with its first NUL byte (the parser stops there).
bool CsvReader::Spool(std::FILE* from, CsvError* error) {
  file_ = TemporaryFile();
  if (file_ == nullptr) {
    const int reason = errno;
    error->line = 0;
    error->message = "cannot be copied to a temporary file to be read twice: " +
                     std::string(std::strerror(reason));
    return false;
  }
  std::vector<char> buffer(kReadSize);
  for (;;) {
    size_t length = std::fread(buffer.data(), 1, buffer.size(), from);
    const void* nul = std::memchr(buffer.data(), '\0', length);
    if (nul != nullptr)
      length = static_cast<size_t>(static_cast<const char*>(nul) - buffer.data()) + 1;
    if (length > 0 && std::fwrite(buffer.data(), 1, length, file_) != length) {
      const int reason = errno;
      error->line = 0;
      error->message = "cannot be copied to a temporary file to be read twice: " +
                       std::string(std::strerror(reason));
      return false;
    }
    if (nul != nullptr || std::feof(from) || std::ferror(from)) break;
  }
  if (std::ferror(from)) {
    error->line = 0;
    error->message = CannotBeRead(errno);
    return false;
  }
  return true;
}

bool CsvReader::Open(const std::string& path, CsvError* error, char delimiter) {
  error->line = 0;
  delimiter_ = delimiter;
  if (path == "-") {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    if (!Spool(stdin, error)) return false;
    return Rewind(error);
  }
  std::error_code status_error;
  const std::filesystem::file_status status =
      std::filesystem::status(PathOfText(path), status_error);
  if (std::filesystem::is_directory(status)) {
    error->message = CannotBeRead(EISDIR);
    return false;
  }
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error->message = CannotBeRead(errno);
    return false;
  }
  if (std::filesystem::is_regular_file(status)) {
    file_ = file;
  } else {
    const bool spooled = Spool(file, error);
    std::fclose(file);
    if (!spooled) return false;
  }
  return Rewind(error);
}

bool CsvReader::Adopt(std::FILE* file, CsvError* error, char delimiter) {
  error->line = 0;
  delimiter_ = delimiter;
  file_ = file;
  return Rewind(error);
}

bool CsvReader::Rewind(CsvError* error) {
  errno = 0;
  if (std::fseek(file_, 0, SEEK_SET) != 0) {
    error->line = 0;
    error->message = CannotBeRead(errno);
    return false;
  }
  parser_ = std::make_unique<CsvParser>(delimiter_);
  buffer_.resize(kReadSize);
  finished_ = false;
  digest_ = 0;
  return true;
}

int CsvParser::blank_lines() const { return state_->blank_lines; }
int CsvParser::first_blank_line() const { return state_->first_blank_line; }

bool CsvReader::Next(CsvRecord* record, CsvError* error) {
  error->message.clear();
  std::deque<CsvRecord>& ready = parser_->ready();
  while (ready.empty() && !finished_) {
    errno = 0;
    const size_t length = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (std::ferror(file_)) {
      error->line = 0;
      error->message = CannotBeRead(errno);
      return false;
    }
    const std::string_view bytes(buffer_.data(), length);
    digest_ = AddToDigest(digest_, bytes);
    if (!parser_->Feed(bytes, error)) return false;
    if (std::feof(file_)) {
      finished_ = true;
      if (!parser_->Finish(error)) return false;
    }
  }
  if (ready.empty()) return false;
  *record = std::move(ready.front());
  ready.pop_front();
  return true;
}

void PrintCsvError(std::ostream& out, const std::string& path, const CsvError& error) {
  out << path;
  if (error.line > 0) out << ':' << error.line;
  out << ": " << error.message << '\n';
}

bool ReadCsvFile(const std::string& path, CsvTable* table, CsvError* error) {
  CsvReader reader;
  if (!reader.Open(path, error)) return false;
  CsvRecord record;
  while (reader.Next(&record, error)) table->records.push_back(std::move(record));
  return error->message.empty();
}

}  // namespace vekbatch
