#pragma once

#include "formats/bank_format.h"

namespace vekturo {

// Bank 15's layout: fixed-width records of 160 characters; see bank15_format.cc.
class Bank15Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t CheckHeader() override;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  std::string CountAsWritten() const override;
  std::string HashAsWritten() const override;
  int16_t ResumeFile() override;
};

}  // namespace vekturo
