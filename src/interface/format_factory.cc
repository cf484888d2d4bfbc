#include "interface/format_factory.h"

#include "formats/bank01_format.h"
#include "formats/bank30_format.h"
#include "formats/bank38_format.h"
#include "interface/batch_context.h"

namespace vekturo {

std::unique_ptr<BankFormat> CreateFormat(BatchContext& context, FileStream* stream) {
  const std::string& code = context.FormatCode();
  if (code == "01") return std::make_unique<Bank01Format>(context, stream);
  if (code == "30") return std::make_unique<Bank30Format>(context, stream);
  if (code == "38") return std::make_unique<Bank38Format>(context, stream);
  return nullptr;
}

}  // namespace vekturo
