// Turns the layout file naming chose into its writer.
#pragma once

#include <memory>

#include "formats/bank_format.h"

namespace vekturo {

class BatchContext;
class FileStream;

// A new writer of the layout the context holds, handed its row of the table;
// null while the context holds none.
std::unique_ptr<BankFormat> CreateFormat(BatchContext& context, FileStream* stream);

}  // namespace vekturo
