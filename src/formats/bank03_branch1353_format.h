#pragma once

#include "formats/bank_format.h"

namespace vekturo {

// The layout for originating accounts at bank 03, branch 1353: fixed-width
// header, payment and trailer records; see bank03_branch1353_format.cc.
class Bank03Branch1353Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  std::string CountAsWritten() const override;
  int16_t ResumeFile() override;
};

}  // namespace vekturo
