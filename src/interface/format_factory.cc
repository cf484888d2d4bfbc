#include "interface/format_factory.h"

#include "formats/bank01_format.h"
#include "formats/bank02_format.h"
#include "formats/bank03_branch1353_format.h"
#include "formats/bank03_format.h"
#include "formats/bank06_format.h"
#include "formats/bank12_format.h"
#include "formats/bank15_format.h"
#include "formats/bank30_format.h"
#include "formats/bank31_format.h"
#include "formats/bank38_format.h"
#include "formats/imp_format.h"
#include "formats/mt9_format.h"
#include "formats/pc1_format.h"
#include "interface/batch_context.h"

namespace vekturo {

std::unique_ptr<BankFormat> CreateFormat(BatchContext& context, FileStream* stream) {
  const std::string& code = context.FormatCode();
  if (code == "01") return std::make_unique<Bank01Format>(context, stream);
  if (code == "02") return std::make_unique<Bank02Format>(context, stream);
  if (code == "03" && context.Header().OriginatorAccount()->Branch() == "1353") {
    return std::make_unique<Bank03Branch1353Format>(context, stream);
  }
  if (code == "03") return std::make_unique<Bank03Format>(context, stream);
  if (code == "06") return std::make_unique<Bank06Format>(context, stream);
  if (code == "12") return std::make_unique<Bank12Format>(context, stream);
  if (code == "15") return std::make_unique<Bank15Format>(context, stream);
  if (code == "30") return std::make_unique<Bank30Format>(context, stream);
  if (code == "31") return std::make_unique<Bank31Format>(context, stream);
  if (code == "mt9") return std::make_unique<Mt9Format>(context, stream);
  if (code == "imp") return std::make_unique<ImpFormat>(context, stream);
  if (code == "pc1") return std::make_unique<Pc1Format>(context, stream);
  if (code == "38") return std::make_unique<Bank38Format>(context, stream);
  return nullptr;
}

}  // namespace vekturo
