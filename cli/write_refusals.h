// Why the library refused a header or a payment that vekbatch write had
// checked, told as the option or the payments file's column to blame.
#ifndef VEKBATCH_WRITE_REFUSALS_H
#define VEKBATCH_WRITE_REFUSALS_H

#include <cstdint>
#include <ostream>

#include "layout_facts.h"
#include "payment_rows.h"
#include "write_command.h"

namespace vekbatch {

// Prints the option to blame for a header the library refused with
// `status`, its value and why; `continuing` when the header continues an
// existing file.
void ReportHeaderRefusal(int16_t status, const WriteOptions& options, bool continuing,
                         std::ostream& err);

// Reports the column (or option) to blame for a payment VekAddDetail refused
// with `status`, in a file of `layout` (nullptr when unknown).
void ReportDetailRefusal(int16_t status, const Payment& payment, const LayoutFacts* layout,
                         const WriteOptions& options, Report* report);

}  // namespace vekbatch

#endif  // VEKBATCH_WRITE_REFUSALS_H
