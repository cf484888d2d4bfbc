#include "formats/layout_readers.h"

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
#include "formats/comma_payment_lines.h"
#include "formats/imp_format.h"
#include "formats/mt9_format.h"
#include "formats/pc1_format.h"
#include "output/formatting.h"

namespace vekturo {

const std::vector<LayoutReader>& LayoutReaders() {
  using H = HashPart;
  static const std::vector<LayoutReader> readers = {
      {"01", "txt", ReadBank01Header, nullptr, ReadCommaDetailLine, ReadCommaTrailerLine,
       H::kBranchAndBase, 0, 11, false, false, false},
      {"02csv", "afi", ReadBank02CommaHeader, nullptr, ReadCommaDetailLine, ReadCommaTrailerLine,
       H::kBranchAndBase, 0, 11, false, false, false},
      {"02fixed", "dat", ReadBank02FixedHeader, nullptr, ReadBank02FixedDetail,
       ReadBank02FixedTrailer, H::kSuffixLastDigit, 4, 4, false, false, false},
      {"03", "dbk", nullptr, nullptr, ReadBank03Detail, nullptr, H::kNone, 0, 0, false, false,
       false},
      {"03-1353", "aba", ReadBank03Branch1353Header, nullptr, ReadBank03Branch1353Detail,
       ReadBank03Branch1353Trailer, H::kNone, 6, 0, false, false, false},
      {"06", "blk", nullptr, nullptr, ReadBank06Detail, nullptr, H::kBranchAndBase, 0, 11, false,
       false, false},
      {"12", "csv", nullptr, nullptr, ReadBank12Detail, nullptr, H::kBranchAndBase, 0, 11, false,
       false, true},
      {"15", "tsb", ReadBank15Header, nullptr, ReadBank15Detail, ReadBank15Trailer,
       H::kBaseLastDigit, 4, 4, false, false, false},
      {"30", "txt", ReadBank30Header, nullptr, ReadBank30Detail, ReadBank30Trailer,
       H::kBaseLastFour, 4, 4, false, false, false},
      {"31", "txt", nullptr, nullptr, ReadBank31Detail, nullptr, H::kNone, 0, 0, false, false,
       false},
      {"38", "kbb", ReadBank38Header, nullptr, ReadBank38Detail, ReadBank38Trailer,
       H::kBranchAndBase, 0, 11, false, true, false},
      {"imp", "imp", nullptr, ReadImpSummary, ReadImpDetail, nullptr, H::kNone, 6, 0, true, false,
       false},
      {"mt9", "mt9", ReadMt9Header, nullptr, ReadMt9Detail, ReadMt9Trailer, H::kBranchAndBase, 0,
       11, false, false, false},
      {"pc1", "pc1", ReadPc1Header, nullptr, ReadPc1Detail, ReadPc1Trailer, H::kBranchAndBase, 0,
       11, false, false, false},
  };
  return readers;
}

int64_t HashPartOf(HashPart part, const std::string& account) {
  int64_t value = 0;
  switch (part) {
    case HashPart::kBranchAndBase:
      for (std::size_t i = 2; i < 13; ++i) value = value * 10 + DigitValue(account[i]);
      return value;
    case HashPart::kSuffixLastDigit:
      return DigitValue(account[15]);
    case HashPart::kBaseLastDigit:
      return DigitValue(account[12]);
    case HashPart::kBaseLastFour:
      for (std::size_t i = 9; i < 13; ++i) value = value * 10 + DigitValue(account[i]);
      return value;
    case HashPart::kNone:
      break;
  }
  return 0;
}

}  // namespace vekturo
