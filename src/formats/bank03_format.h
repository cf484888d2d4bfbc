#pragma once

#include "formats/bank_format.h"

namespace vekturo {

// Bank 03's layout for branches other than 1353: one fixed-width line per
// payment, no header or trailer; see bank03_format.cc.
class Bank03Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t CheckHeader() override;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  int16_t ResumeFile() override;
};

}  // namespace vekturo
