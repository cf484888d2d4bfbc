// The payments file of vekbatch write, row by row: its columns, each row as
// a payment, and the report of every refusal found in it.
#ifndef VEKBATCH_PAYMENT_ROWS_H
#define VEKBATCH_PAYMENT_ROWS_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "batch_summary.h"
#include "cli_text.h"
#include "csv_table.h"
#include "export_values.h"
#include "plain_letters.h"
#include "spreadsheet_cells.h"
#include "vekturo.h"
#include "write_command.h"

namespace vekbatch {

// The payments file's columns and the detail property each one sets, in the
// order they are set.
struct Column {
  const char* name;
  int16_t property;
};
constexpr std::array<Column, 6> kColumns = {{
    {"account", VEK_PROP_OTHER_PARTY_ACCOUNT},
    {"amount", VEK_PROP_AMOUNT},
    {"name", VEK_PROP_OTHER_PARTY_NAME},
    {"particulars", VEK_PROP_OTHER_PARTY_PARTICULARS},
    {"code", VEK_PROP_OTHER_PARTY_CODE},
    {"reference", VEK_PROP_OTHER_PARTY_REFERENCE},
}};
constexpr size_t kAccount = 0;
constexpr size_t kAmount = 1;
constexpr size_t kName = 2;
constexpr const char* kColumnList = "account, amount, name, particulars, code and reference";

struct Payment {
  int line = 0;
  // One per column of kColumns; a column the file does not have is empty.
  std::array<std::string, kColumns.size()> values;
  // The amount as the library takes it, read from the forms exports write
  // (ReadAmount); "" with `amount_problem` saying why when it is no amount.
  std::string amount;
  std::string amount_problem;
  int64_t cents = 0;  // of `amount`, read once; 0 when it is none
};

// Every refusal found, printed together so that one run shows them all: the
// options first, then the rows in the order of their lines.
class Report {
 public:
  // One refusal: the payments file's line (0 for an option or the batch),
  // what it names ("option --due-date", "column amount", or ""), the value
  // refused where there is one, and why.
  struct Entry {
    int line;
    std::string subject;
    bool has_value;
    std::string value;
    std::string problem;
  };

  explicit Report(std::string payments_path) : payments_path_(std::move(payments_path)) {}

  void Option(const char* option, const std::string& value, const std::string& reason) {
    entries_.push_back({0, std::string("option ") + option, true, value, reason});
    ++options_refused_;
  }
  void Flag(const char* option, const std::string& reason) {
    entries_.push_back({0, std::string("option ") + option, false, "", reason});
    ++options_refused_;
  }
  void Row(int line, const char* column, const std::string& value, const std::string& reason) {
    entries_.push_back({line, std::string("column ") + column, true, value, reason});
  }
  void Line(int line, const std::string& reason) {
    entries_.push_back({line, "", false, "", reason});
  }
  // The whole batch, before the rows.
  void Batch(const std::string& reason) {
    entries_.push_back({0, "", false, "", reason});
    batch_refused_ = true;
  }
  void RowRefused() { ++rows_refused_; }
  bool batch_refused() const { return batch_refused_; }

  bool empty() const { return entries_.empty(); }
  int rows_refused() const { return rows_refused_; }
  int options_refused() const { return options_refused_; }
  // The options first, then the rows in the order of their lines.
  std::vector<Entry> Sorted() const {
    std::vector<Entry> sorted = entries_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry& a, const Entry& b) { return a.line < b.line; });
    return sorted;
  }
  // An entry as the report prints it: "pay.csv:3: column amount: "x": why".
  std::string Text(const Entry& entry) const {
    std::string text =
        entry.line > 0 ? payments_path_ + ":" + std::to_string(entry.line) + ": " : "";
    if (!entry.subject.empty()) text += entry.subject + ": ";
    if (entry.has_value) text += Quoted(entry.value) + ": ";
    return text + entry.problem;
  }
  void Print(std::ostream& err) const {
    for (const Entry& entry : Sorted()) err << Text(entry) << '\n';
  }

 private:
  std::string payments_path_;
  std::vector<Entry> entries_;
  int rows_refused_ = 0;
  int options_refused_ = 0;
  bool batch_refused_ = false;
};

// The payments file's rows, read one at a time: its header row maps the
// fields onto kColumns, blank rows are skipped, and a row with the wrong
// number of fields goes to the report.
class PaymentRows {
 public:
  explicit PaymentRows(const WriteOptions& options)
      : path_(options.payments_path), options_(options) {}

  // Opens the file and reads its header row. A file that cannot be read, or a
  // header row that names an unknown, doubled or missing column, ends the
  // run: it is printed at once and false returned.
  bool Open(std::ostream& err) {
    CsvError error;
    char delimiter = ',';
    if (!MapOptions(&delimiter, err)) return false;
    const bool opened = options_.payments_file != nullptr
                            ? reader_.Adopt(options_.payments_file, &error, delimiter)
                            : reader_.Open(path_, &error, delimiter);
    if (!opened) {
      PrintCsvError(err, path_, error);
      return false;
    }
    return ReadHeader(err);
  }
  // Starts again at the first payment.
  bool Rewind(std::ostream& err) {
    first_pass_ = false;
    CsvError error;
    if (!reader_.Rewind(&error)) {
      PrintCsvError(err, path_, error);
      return false;
    }
    CsvRecord header;
    return reader_.Next(&header, &error);
  }
  // The next payment; false at the end (`failed` false) or when the file
  // cannot be read on (`failed` true, printed on err). A row with the wrong
  // number of fields is reported and given with `refused` set.
  bool Next(Payment* payment, bool* refused, Report* report, bool* failed, std::ostream& err) {
    CsvRecord record;
    CsvError error;
    *failed = false;
    while (reader_.Next(&record, &error)) {
      bool blank = true;
      for (const std::string& field : record.fields)
        if (!IsBlank(field)) blank = false;
      if (blank) {
        if (first_pass_ && empty_rows_++ == 0) first_empty_line_ = record.line;
        continue;
      }
      payment->line = record.line;
      payment->values = {};
      *refused = record.fields.size() != header_size_;
      if (*refused) {
        report->Line(record.line, "the row has " + std::to_string(record.fields.size()) +
                                      " fields, but the header row names " +
                                      std::to_string(header_size_) + " columns");
        report->RowRefused();
        return true;
      }
      for (size_t f = 0; f < record.fields.size(); ++f)
        if (column_of_field_[f] < kColumns.size())
          payment->values[column_of_field_[f]] = std::move(record.fields[f]);
        else if (column_of_field_[f] == kLineColumn)
          payment->line = LineGiven(record.fields[f], record.line);
      // A text written for a spreadsheet by inspect --csv ("'=1+2") is the
      // text without its apostrophe.
      for (size_t column = kName; column < kColumns.size(); ++column)
        payment->values[column] = FromSpreadsheetText(std::move(payment->values[column]));
      if (options_.plain_letters)
        for (size_t column = kName; column < kColumns.size(); ++column)
          payment->values[column] = PlainLetters(payment->values[column]);
      const AmountRead amount = ReadAmount(payment->values[kAmount], options_.amounts_in_cents);
      payment->amount = amount.amount;
      payment->amount_problem = amount.problem;
      payment->cents = 0;
      AmountCents(payment->amount, &payment->cents);
      return true;
    }
    if (!error.message.empty()) {
      PrintCsvError(err, path_, error);
      *failed = true;
    } else if (first_pass_ && !blank_lines_counted_) {
      // Lines with nothing on them are no records to the reader: counted at
      // the end of the first pass, with the rows of blank fields.
      blank_lines_counted_ = true;
      const int blank = reader_.blank_lines();
      if (blank > 0 && (empty_rows_ == 0 || reader_.first_blank_line() < first_empty_line_))
        first_empty_line_ = reader_.first_blank_line();
      empty_rows_ += blank;
    }
    return false;
  }
  const std::string& path() const { return path_; }
  // The rows without a value in any field skipped in the first pass through
  // the file, and the line of the first.
  int empty_rows() const { return empty_rows_; }
  int first_empty_line() const { return first_empty_line_; }
  // The header row names this column of kColumns.
  bool HasColumn(size_t column) const { return has_column_[column]; }

 private:
  static constexpr size_t kIgnored = kColumns.size() + 1;
  static constexpr size_t kLineColumn = kColumns.size() + 2;  // options_.line_column

  // Reads --delimiter, --column and --ignore-column; false after printing
  // what is wrong with them.
  bool MapOptions(char* delimiter, std::ostream& err) {
    bool ok = true;
    if (options_.delimiter == "tab" || options_.delimiter == "\t")
      *delimiter = '\t';
    else if (options_.delimiter == "," || options_.delimiter == ";")
      *delimiter = options_.delimiter[0];
    else {
      err << "option --delimiter: " << Quoted(options_.delimiter) << ": give \",\", \";\" or tab\n";
      ok = false;
    }
    for (const std::string& mapping : options_.column_names) {
      const size_t equals = mapping.find('=');
      const std::string ours = equals == std::string::npos ? "" : Lower(mapping.substr(0, equals));
      size_t column = 0;
      while (column < kColumns.size() && ours != kColumns[column].name) ++column;
      if (column == kColumns.size() || equals + 1 >= mapping.size()) {
        err << "option --column: " << Quoted(mapping) << ": write COLUMN=HEADER, COLUMN one of "
            << kColumnList << ", e.g. account=\"Bank Account\"\n";
        ok = false;
        continue;
      }
      named_.push_back({Lower(mapping.substr(equals + 1)), column});
    }
    return ok;
  }

  // The line a row names as its own in the line column (convert's: the
  // payment's line in the batch file), or the row's line when it names none.
  static int LineGiven(const std::string& text, int line) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
      return line;
    return std::stoi(text);
  }

  // The column a header field stands for: a --column mapping, an ignored
  // column (kIgnored), one of ours by its name, or kColumns.size() for none.
  size_t ColumnOf(const std::string& field) const {
    const std::string name = Lower(field);
    if (!options_.line_column.empty() && name == options_.line_column) return kLineColumn;
    for (const auto& mapping : named_)
      if (mapping.first == name) return mapping.second;
    for (const std::string& ignored : options_.ignored_columns)
      if (Lower(ignored) == name) return kIgnored;
    size_t column = 0;
    while (column < kColumns.size() && name != kColumns[column].name) ++column;
    if (column == kColumns.size() && options_.ignore_other_columns) return kIgnored;
    return column;
  }

  // The hint for a header row that is one field with ";" or tabs in it.
  void HintDelimiter(const CsvRecord& header, std::ostream& err) const {
    if (options_.delimiter != "," || header.fields.size() != 1) return;
    const std::string& row = header.fields[0];
    if (row.find(';') != std::string::npos)
      err << path_ << ':' << header.line
          << ": the header row holds \";\" and no comma: give --delimiter \";\"\n";
    else if (row.find('\t') != std::string::npos)
      err << path_ << ':' << header.line
          << ": the header row holds tabs and no comma: give --delimiter tab\n";
  }

  bool ReadHeader(std::ostream& err) {
    CsvRecord header;
    CsvError error;
    if (!reader_.Next(&header, &error)) {
      if (!error.message.empty())
        PrintCsvError(err, path_, error);
      else
        err << path_ << ": holds no header row naming the columns " << kColumnList << '\n';
      return false;
    }
    std::array<bool, kColumns.size()> seen{};
    bool header_ok = true;
    for (const std::string& field : header.fields) {
      const size_t column = ColumnOf(field);
      column_of_field_.push_back(column);
      if (column == kIgnored || column == kLineColumn) continue;
      if (column == kColumns.size()) {
        err << path_ << ':' << header.line << ": unknown column " << Quoted(field)
            << ": the columns are " << kColumnList
            << " (--column names a column of another name, --ignore-column leaves one out, "
               "--ignore-other-columns leaves out every other)\n";
        header_ok = false;
      } else if (seen[column]) {
        err << path_ << ':' << header.line << ": column " << Quoted(field) << " is named twice\n";
        header_ok = false;
      } else {
        seen[column] = true;
      }
    }
    for (size_t column : {kAccount, kAmount}) {
      if (!seen[column]) {
        err << path_ << ':' << header.line << ": the header row names no column "
            << Quoted(kColumns[column].name) << '\n';
        header_ok = false;
      }
    }
    header_size_ = header.fields.size();
    has_column_ = seen;
    if (!header_ok) HintDelimiter(header, err);
    return header_ok;
  }

  std::string path_;
  const WriteOptions& options_;
  std::vector<std::pair<std::string, size_t>> named_;  // their header, lower case: our column
  CsvReader reader_;
  std::vector<size_t> column_of_field_;  // index into kColumns per field
  size_t header_size_ = 0;
  std::array<bool, kColumns.size()> has_column_{};
  int empty_rows_ = 0;
  int first_empty_line_ = 0;
  bool first_pass_ = true;  // not rewound yet
  bool blank_lines_counted_ = false;
};

}  // namespace vekbatch

#endif  // VEKBATCH_PAYMENT_ROWS_H
