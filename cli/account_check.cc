#include "account_check.h"

#include <cstdint>

#include "cli_text.h"
#include "csv_table.h"
#include "status_text.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

// Checks through property 20, the other party's account, which validates
// exactly as the originating account does but touches no file naming.
// `shown` is how the line names the number.
bool CheckOne(const std::string& shown, const std::string& number, std::ostream& out) {
  const int16_t status = VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, number.c_str());
  const std::string normalised = VekGetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT);
  out << shown << ": ";
  if (status != VEK_OK) {
    out << "refused: "
        << StatusText(status, {StatusSource::kSetProperty, VEK_PROP_OTHER_PARTY_ACCOUNT, false})
        << '\n';
    return false;
  }
  if (normalised.empty()) {
    out << "refused: no account number\n";
    return false;
  }
  out << normalised << '\n';
  return true;
}

}  // namespace

int RunCheckAccount(const std::vector<std::string>& numbers, const std::string& csv_path,
                    const std::string& column, std::ostream& out, std::ostream& err) {
  VekResetAllProperties();
  bool all_accepted = true;
  for (const std::string& number : numbers)
    if (!CheckOne(number, number, out)) all_accepted = false;

  if (csv_path.empty()) return all_accepted ? 0 : 1;

  CsvTable table;
  CsvError error;
  if (!ReadCsvFile(csv_path, &table, &error)) {
    err << csv_path;
    if (error.line > 0) err << ':' << error.line;
    err << ": " << error.message << '\n';
    return 1;
  }
  if (table.records.empty()) {
    err << csv_path << ": holds no header row\n";
    return 1;
  }
  const CsvRecord& header = table.records.front();
  size_t index = 0;
  while (index < header.fields.size() && Lower(header.fields[index]) != Lower(column)) ++index;
  if (index == header.fields.size()) {
    err << csv_path << ':' << header.line << ": the header row names no column " << Quoted(column)
        << '\n';
    return 1;
  }
  for (size_t i = 1; i < table.records.size(); ++i) {
    const CsvRecord& record = table.records[i];
    bool blank = true;
    for (const std::string& field : record.fields)
      if (!IsBlank(field)) blank = false;
    if (blank) continue;
    const std::string prefix = csv_path + ":" + std::to_string(record.line) + ": ";
    if (index >= record.fields.size()) {
      out << prefix << "refused: the row has no field for column " << Quoted(column) << '\n';
      all_accepted = false;
      continue;
    }
    if (!CheckOne(prefix + Quoted(record.fields[index]), record.fields[index], out))
      all_accepted = false;
  }
  return all_accepted ? 0 : 1;
}

}  // namespace vekbatch
