// vekbatch convert: a batch file moved to another bank's layout, its batch
// values and every payment, written and checked as vekbatch write does.
#ifndef VEKBATCH_CONVERT_COMMAND_H
#define VEKBATCH_CONVERT_COMMAND_H

#include <ostream>
#include <string>

#include "write_command.h"

namespace vekbatch {

// A batch file as vekbatch write takes a batch: the values the file holds
// (its dates, transaction code, customer number and the originator's texts,
// in its header or, bank 38, in its first payment) as write's options.
struct BatchConversion {
  std::string problem;   // "" for a complete, consistent batch; else why it is not one
  WriteOptions options;  // the batch values; the account, file and folder are the caller's
  int payments = 0;
};

// Reads the batch file at `path` through the library and writes its
// payments on `payments` as the payments CSV that write reads (line,
// account, amount, name, particulars, code, reference, one row each; line is
// the payment's line in the file, for write's WriteOptions::line_column), one
// payment at a time. A file that is not a complete, consistent batch gives its problem
// and nothing on `payments`. Another front end (the web page) converts a
// file with this and write's own checks.
BatchConversion ConvertBatchFile(const std::string& path, std::ostream& payments);

struct ConvertOptions {
  std::string path;  // the batch file to convert
  std::string from_account;
  bool alternative_layout = false;
  std::string file;    // "" keeps the batch file's name, with the new layout's extension
  std::string folder;  // "" is the current folder
  bool json = false;
  bool quiet = false;
};

// Converts the file and writes it as write does (checked, staged, read back
// and compared, with write's warnings for what the new layout cuts or
// cannot hold); 1 when the file is not a complete, consistent batch or the
// new layout refuses it.
int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vekbatch

#endif  // VEKBATCH_CONVERT_COMMAND_H
