#pragma once

#include "formats/batch_type_format.h"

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
};

}  // namespace vekturo
