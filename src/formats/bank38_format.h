#pragma once

#include "formats/bank_format.h"

namespace vekturo {

// Bank 38's layout: comma-separated lines ending CR LF; see bank38_format.cc.
class Bank38Format : public BankFormat {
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
