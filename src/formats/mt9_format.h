#pragma once

#include <string>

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
  int16_t ResumeFile() override;

 private:
  // The batch type the file's header states ("12" or "20"); a payment whose
  // transaction code belongs to the other type is refused with 21.
  std::string batch_type_;
};

}  // namespace vekturo
