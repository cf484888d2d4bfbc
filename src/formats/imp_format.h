#pragma once

#include "formats/bank_format.h"

namespace vekturo {

// The imp import layout for bank 30, chosen by the extension "imp": fixed-width
// lines of 135 characters ending CR LF, the first a batch summary that the
// trailer writes over a placeholder; see imp_format.cc.
class ImpFormat : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  std::string CountAsWritten() const override;
  int16_t ResumeFile() override;

 private:
  // The count and total of the detail lines after a placeholder; VEK_WRITE_FAILED unless
  // every line is a detail numbered in order.
  int16_t SumDetails(uint32_t detail_lines, BatchTotals& totals);
};

}  // namespace vekturo
