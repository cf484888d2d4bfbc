#pragma once

#include "formats/batch_type_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// The fixed-width alternative layout for banks 01, 03 and 06: 160-character
// records ending CR LF; see pc1_format.cc.
class Pc1Format : public BatchTypeFormat {
 public:
  using BatchTypeFormat::BatchTypeFormat;
  // VEK_NO_ORIGINATOR_ACCOUNT without an originating account: the header
  // writes it.
  int16_t CheckHeader() override;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;

 protected:
  std::string HeaderAccount() const override;
};

// Reading back, lines without their CR LF: the header's customer number, due
// date and name (its account has no suffix, so property 14 stays ""); a
// payment with the originator's texts and transaction code it repeats (its
// suffix's first digit is written 0). The trailer is read by
// batch_type_format.h.
RecordRead ReadPc1Header(std::string_view line, ReadBatch& batch);
RecordRead ReadPc1Detail(std::string_view line, ReadPayment& payment, ReadBatch& batch);

}  // namespace vekturo
