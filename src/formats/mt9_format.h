#pragma once

#include "output/bank_format.h"

namespace vekturo {

// The mt9 import layout, chosen by the extension "mt9": fixed-width lines of
// 160 characters ending CR LF; see mt9_format.cc.
class Mt9Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  // 15 without an originating account; 21 unless property 13 is exactly "50",
  // "52" or "00", the only codes the header's batch type can stand for.
  int16_t CheckHeader() override;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  std::string HashAsWritten() const override;
  int16_t ResumeFile() override;

 private:
  // Whether the file's header states a batch of credits ("12", not "20"); a
  // payment whose transaction code belongs to the other type is refused with 21.
  bool credit_batch_ = true;
};

}  // namespace vekturo
