// Why the library refused a header or a payment that vekbatch write had
// checked, as the library tells it (properties 37 and 39), put in the tool's
// terms: the option or the payments file's column the refused property comes
// from, with the value as given there.
#ifndef VEKBATCH_WRITE_REFUSALS_H
#define VEKBATCH_WRITE_REFUSALS_H

#include <cstdint>
#include <ostream>

#include "payment_rows.h"
#include "write_command.h"

namespace vekbatch {

// The library's texts name the file it writes, the staged copy in a staging
// folder (on Linux as /proc/self/fd/N); a report names the batch file that
// copy becomes: `shown`, or --folder and the file's name.
std::string NamingTheTarget(std::string text, const std::string& shown);
std::string NamingTheTarget(std::string text, const WriteOptions& options);

// Prints why VekAddHeader refused the batch with `status`: the option to
// blame and the library's rule, or the library's text where no option is to
// blame (a file that cannot be created or written).
void ReportHeaderRefusal(int16_t status, const WriteOptions& options, std::ostream& err);

// Reports why VekAddDetail refused `payment` with `status`: the column (or
// option) to blame and the library's rule, or the library's text on the
// payment's line where neither is to blame (a file write, the layout's count).
void ReportDetailRefusal(int16_t status, const Payment& payment, const WriteOptions& options,
                         Report* report);

}  // namespace vekbatch

#endif  // VEKBATCH_WRITE_REFUSALS_H
