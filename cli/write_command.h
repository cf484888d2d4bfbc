// vekbatch write: a batch file (or, split, several) from a payments CSV, all
// or nothing.
#ifndef VEKBATCH_WRITE_COMMAND_H
#define VEKBATCH_WRITE_COMMAND_H

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vekbatch {

struct WriteOptions {
  std::string payments_path;
  // An open payments file to read instead of payments_path, which then only
  // names it in reports (convert's payments); the run closes it.
  std::FILE* payments_file = nullptr;
  // The batch file whose batch values the options are (convert's); the
  // warnings name the file's values instead of the options.
  std::string values_of_file;
  // A column (lower case) whose value is each row's line in what reports
  // name (convert's: the payment's line in the batch file); "" for none.
  std::string line_column;
  std::string file;    // property 1; the library adds the layout's extension
  std::string folder;  // property 2; "" is the current folder
  // Header properties 5-14; an option not given leaves the library's default.
  std::optional<std::string> from_account;
  std::optional<std::string> name;
  std::optional<std::string> particulars;
  std::optional<std::string> code;
  std::optional<std::string> reference;
  std::optional<std::string> description;
  std::optional<std::string> customer_number;
  std::optional<std::string> transaction_code;
  std::optional<std::string> process_date;  // YYYYMMDD or YYYY-MM-DD
  std::optional<std::string> due_date;
  bool alternative_layout = false;  // property 3 "F"
  bool append = false;              // property 4 "F"
  bool replace = false;             // an existing file may be replaced
  bool dry_run = false;             // check everything, write nothing
  bool split = false;               // several files where the layout's limits need them
  bool quiet = false;
  // The payments file: its separator, and its own column names.
  std::string delimiter = ",";               // ",", ";" or "tab"
  std::vector<std::string> column_names;     // OURS=THEIRS, e.g. account=Bank Account
  std::vector<std::string> ignored_columns;  // read and left out
  bool ignore_other_columns = false;         // every column not ours nor mapped left out
  bool amounts_in_cents = false;             // a whole number in the amount column is cents
  bool plain_letters = false;                // letters with marks written as plain letters
  bool json = false;                         // one JSON document on the standard output
};

// Reads the payments file once (with split, a first time for the count of
// files): each option and each payment is checked through the library and
// written at once into new files next to the targets (with split, several
// within the layout's limits), and the batch is checked against the limits.
// When any is refused, reports each refusal on `err`, writes nothing (what was
// staged goes) and returns 1. Otherwise every staged file is read back and
// compared with the payments written, and only then moved into place, so a write that fails half
// way leaves neither a half file nor a changed original (an appended file is copied, continued, and
// put back whole). On success prints the warnings on `err` and a summary line per file on `out`
// (unless quiet), and returns 0.
int RunWrite(const WriteOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vekbatch

#endif  // VEKBATCH_WRITE_COMMAND_H
