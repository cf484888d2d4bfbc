#include "interface/format_factory.h"

#include "formats/bank01_format.h"
#include "interface/batch_context.h"

namespace vekturo {

std::unique_ptr<BankFormat> CreateFormat(BatchContext& context, FileStream* stream) {
  const std::string& code = context.FormatCode();
  if (code == "01") return std::make_unique<Bank01Format>(context, stream);
  return nullptr;
}

}  // namespace vekturo
