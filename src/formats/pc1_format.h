#pragma once

#include <string>

#include "output/bank_format.h"

namespace vekturo {

// The fixed-width alternative layout for banks 01, 03 and 06: 160-character
// records ending CR LF; see pc1_format.cc.
class Pc1Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  // 15 without an originating account: the header writes it.
  int16_t CheckHeader() override;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  int16_t ResumeFile() override;

 private:
  // The type the file's header states ("12" or "20"); a payment whose
  // transaction code gives the other type is refused with 21.
  std::string batch_type_;
};

}  // namespace vekturo
