#include "interface/format_factory.h"

#include "formats/layout_row.h"
#include "interface/batch_context.h"

namespace vekturo {

std::unique_ptr<BankFormat> CreateFormat(BatchContext& context, FileStream* stream) {
  const LayoutRow* row = context.Layout();
  return row ? row->make(*row, context.Records(), stream) : nullptr;
}

}  // namespace vekturo
