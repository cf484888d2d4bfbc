// Turns the context's format code into the writer of that layout.
#pragma once

#include <memory>

#include "formats/bank_format.h"

namespace vekturo {

class BatchContext;
class FileStream;
struct LayoutRow;

// The row of the layout table whose writer the context's format code, its
// originating branch and property 3 give at this moment; null when none.
const LayoutRow* CurrentLayout(BatchContext& context);

// A new writer for the context's format code (for "03", by the originating
// branch at this moment), or null when no layout has that code.
std::unique_ptr<BankFormat> CreateFormat(BatchContext& context, FileStream* stream);

}  // namespace vekturo
