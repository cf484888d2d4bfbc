#include "interface/format_factory.h"

#include "interface/batch_context.h"

namespace vekturo {

std::unique_ptr<BankFormat> CreateFormat(BatchContext& context, FileStream* stream) {
  const std::string& code = context.FormatCode();
  (void)code;
  (void)stream;
  return nullptr;
}

}  // namespace vekturo
