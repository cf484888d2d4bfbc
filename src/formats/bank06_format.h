#pragma once

#include "formats/bank_format.h"

namespace vekturo {

// Bank 06's own layout: one comma-separated line per payment, nothing else;
// see bank06_format.cc.
class Bank06Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  int16_t ResumeFile() override;
};

}  // namespace vekturo
