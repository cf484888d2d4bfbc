#pragma once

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
  std::string HashAsWritten() const override;
  int16_t ResumeFile() override;

 private:
  // Whether the file's header states a batch of credits ("12", not "20"); a
  // payment whose transaction code gives the other type is refused with 21.
  bool credit_batch_ = true;
};

}  // namespace vekturo
