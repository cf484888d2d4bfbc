/*
 * Collects what one run of the batch writer reports, renders it as one JSON object, and copies a
 * stream's output to two others. The run stores its refusals, files and warnings as it goes, and
 * the document is built from them at the end, so everything must be added before Json is called.
 * RunWrite gives the run a tee over the caller's error stream and a string, flushes it, and passes
 * the string to Json as the messages.
 */
#include "write_json.h"

#include <sstream>

#include "cli_text.h"

namespace vekbatch {
namespace {

std::string Line(int line) { return line > 0 ? std::to_string(line) : "null"; }

// "column amount" gives "column":"amount", "option --name" gives
// "option":"--name".
std::string Subject(const std::string& subject) {
  // Both keys are written whatever the subject, so one that is empty or of another kind gives two
  // nulls. The prefixes count only at position 0, and 7 is the length of each.
  std::string column = "null";
  std::string option = "null";
  if (subject.rfind("column ", 0) == 0) column = JsonText(subject.substr(7));
  if (subject.rfind("option ", 0) == 0) option = JsonText(subject.substr(7));
  return "\"column\":" + column + ",\"option\":" + option;
}

// True for a subject the document gives as its column or option; any other
// ("pay.afi's due date") stays in the text.
bool Named(const std::string& subject) {
  // An empty subject passes too, so that its warning text gets no stray ": " in front.
  return subject.empty() || subject.rfind("column ", 0) == 0 || subject.rfind("option ", 0) == 0;
}

}  // namespace

// Appends, so the refusals of several reports add up in the order of the calls.
void WriteResult::AddRefusals(const Report& report) {
  for (const Report::Entry& entry : report.Sorted())
    refused_.push_back({entry.line, entry.subject, entry.has_value, entry.value, entry.problem});
}

// Replaces what an earlier call stored. The total comes from count(), not from the length of the
// kept list, so the two may differ.
void WriteResult::SetWarnings(const BatchWarnings& warnings) {
  warnings_.clear();
  for (const BatchWarnings::Warning& warning : warnings.kept())
    warnings_.push_back({warning.line, warning.subject, false, "", warning.what});
  warnings_count_ = warnings.count();
}

std::string WriteResult::Json(int status, const std::string& messages) const {
  std::ostringstream json;
  json << "{\"status\":" << status << ",\"dry_run\":" << (dry_run_ ? "true" : "false")
       << ",\"files\":[";
  for (size_t i = 0; i < files_.size(); ++i) {
    const WrittenFile& file = files_[i];
    json << (i == 0 ? "" : ",") << "{\"file\":" << JsonText(file.file)
         << ",\"layout\":" << JsonText(file.read.layout)
         << ",\"continued\":" << (file.continued ? "true" : "false")
         << ",\"payments_added\":" << file.added_count
         << ",\"total_added\":" << JsonText(file.added_total) << ",\"count\":" << file.read.count
         << ",\"total\":" << JsonText(file.read.total)
         << ",\"hash\":" << JsonText(file.read.written_hash) << "}";
  }
  json << "],\"empty_rows\":" << empty_rows_ << ",\"refused\":[";
  for (size_t i = 0; i < refused_.size(); ++i) {
    const Item& item = refused_[i];
    json << (i == 0 ? "" : ",") << "{\"line\":" << Line(item.line) << "," << Subject(item.subject)
         << ",\"value\":" << (item.has_value ? JsonText(item.value) : "null")
         << ",\"problem\":" << JsonText(item.text) << "}";
  }
  json << "],\"warnings\":[";
  for (size_t i = 0; i < warnings_.size(); ++i) {
    const Item& item = warnings_[i];
    json << (i == 0 ? "" : ",") << "{\"line\":" << Line(item.line) << "," << Subject(item.subject)
         << ",\"what\":"
         << JsonText(Named(item.subject) ? item.text : item.subject + ": " + item.text) << "}";
  }
  json << "],\"warnings_count\":" << warnings_count_ << ",\"messages\":[";
  // One array item per line: "a\nb\n" gives two items, with no empty one after the last line
  // break, and empty messages give [].
  std::istringstream lines(messages);
  std::string message;
  for (bool first = true; std::getline(lines, message); first = false)
    json << (first ? "" : ",") << JsonText(message);
  json << "]}\n";
  return json.str();
}

// The base class is constructed before buffer_, so it starts with no buffer; rdbuf then attaches
// it and clears the error state that the null buffer left.
TeeStream::TeeStream(std::ostream& first, std::ostream& second)
    : std::ostream(nullptr), buffer_(first.rdbuf(), second.rdbuf()) {
  rdbuf(&buffer_);
}

int TeeStream::Buffer::overflow(int c) {
  // An eof argument carries no character to write, and not_eof makes the return value count as
  // success.
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  const char byte = static_cast<char>(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize TeeStream::Buffer::xsputn(const char* text, std::streamsize count) {
  // Both writes are made before the counts are compared, so a short write on the first stream does
  // not keep the text from the second.
  const std::streamsize first = first_->sputn(text, count);
  const std::streamsize second = second_->sputn(text, count);
  return first < second ? first : second;
}

int TeeStream::Buffer::sync() {
  // Both are flushed even when the first fails.
  const int first = first_->pubsync();
  const int second = second_->pubsync();
  return first == 0 && second == 0 ? 0 : -1;
}

}  // namespace vekbatch
