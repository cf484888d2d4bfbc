// The payments file as the page shows it: vekbatch write's own reading (its
// CSV reader, column names, mapping and limits), row by row, as JSON.
#include <sstream>
#include <string>
#include <vector>

#include "payment_rows.h"
#include "write_command.h"

namespace {

// A JSON string of bytes: quotes, backslashes and control bytes escaped,
// every other byte as it is (the page decodes the text as UTF-8).
std::string JsonText(const std::string& text) {
  std::string json = "\"";
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      json += "\\u00";
      json += kHex[byte >> 4];
      json += kHex[byte & 0xF];
    } else {
      json += c;
    }
  }
  return json + '"';
}

// The lines of a text, one item each; "" gives none.
std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines;
  std::istringstream in(text == nullptr ? "" : text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// Reads the payments file at `path` as vekbatch write does with --delimiter
// `delimiter`, a --column for each line of `columns` and an --ignore-column
// for each line of `ignored`. Gives {"ok", "messages" (what the tool prints
// when it cannot read the file or its header row), "columns" (the header row
// names each of account, amount, name, particulars, code and reference),
// "rows" (each with its line, whether its number of fields is wrong, and its
// six values)}. The text stays valid until the next call.
extern "C" const char* VekWebPaymentTable(const char* path, const char* delimiter,
                                          const char* columns, const char* ignored) {
  static std::string json;
  vekbatch::WriteOptions options;
  options.payments_path = path;
  options.delimiter = delimiter;
  options.column_names = Lines(columns);
  options.ignored_columns = Lines(ignored);
  vekbatch::PaymentRows rows(options);
  std::ostringstream messages;
  const bool ok = rows.Open(messages);
  json = "{\"ok\":" + std::string(ok ? "true" : "false") + ",\"columns\":[";
  for (size_t column = 0; column < vekbatch::kColumns.size(); ++column)
    json += std::string(column == 0 ? "" : ",") + (ok && rows.HasColumn(column) ? "true" : "false");
  json += "],\"rows\":[";
  vekbatch::Report report(path);
  vekbatch::Payment payment;
  bool refused = false;
  bool failed = false;
  bool first = true;
  while (ok && rows.Next(&payment, &refused, &report, &failed, messages)) {
    json += first ? "{" : ",{";
    first = false;
    json += "\"line\":" + std::to_string(payment.line) +
            ",\"refused\":" + (refused ? "true" : "false") + ",\"values\":[";
    for (size_t column = 0; column < payment.values.size(); ++column)
      json += (column == 0 ? "" : ",") + JsonText(payment.values[column]);
    json += "]}";
  }
  report.Print(messages);
  json += "],\"messages\":" + JsonText(messages.str()) + "}";
  return json.c_str();
}
