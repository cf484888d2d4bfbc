#pragma once

#include "formats/bank_format.h"

namespace vekturo {

// Bank 31's layout: one line of 112 "@"-terminated fields per payment and
// nothing else; see bank31_format.cc.
class Bank31Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  int16_t ResumeFile() override;
};

}  // namespace vekturo
