#pragma once

#include "formats/bank_format.h"

namespace vekturo {

// Bank 30's layout: fixed-width lines of 120 characters and CR LF; see
// bank30_format.cc.
class Bank30Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  std::string CountAsWritten() const override;
  std::string HashAsWritten() const override;
  int16_t ResumeFile() override;
};

}  // namespace vekturo
