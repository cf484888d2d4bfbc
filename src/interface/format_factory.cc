/*
 * Looks up the layout row from the context's state at each call, then lets that row build the
 * writer; without a row there is no writer.
 */
#include "interface/format_factory.h"

#include "formats/layout_table.h"
#include "interface/batch_context.h"

namespace vekturo {

const LayoutRow* CurrentLayout(BatchContext& context) {
  return LayoutForWriter(context.FormatCode(), context.Header().OriginatorAccount()->Branch(),
                         context.OwnLayoutSwitch() == "T");
}

std::unique_ptr<BankFormat> CreateFormat(BatchContext& context, FileStream* stream) {
  const LayoutRow* row = CurrentLayout(context);
  return row ? row->make(*row, context.Records(), stream) : nullptr;
}

}  // namespace vekturo
