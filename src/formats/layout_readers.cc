/*
 * Picks from an account number the digits that a layout adds to its hash total. The account is
 * indexed directly, so it must hold all 16 digits.
 */
#include "formats/layout_readers.h"

#include "helpers/formatting.h"

namespace vekturo {

int64_t HashPartOf(HashPart part, const std::string& account) {
  int64_t value = 0;
  switch (part) {
    case HashPart::kBranchAndBase:
      // Eleven digits can exceed 32 bits, hence the 64-bit value. For "0102030012345000" this
      // gives 2030012345, and kBaseLastFour gives 2345.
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
