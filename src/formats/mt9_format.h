#pragma once

#include "formats/batch_type_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// The mt9 import layout, chosen by the extension "mt9": fixed-width lines of
// 160 characters ending CR LF; see mt9_format.cc.
class Mt9Format : public BatchTypeFormat {
 public:
  using BatchTypeFormat::BatchTypeFormat;
  // VEK_NO_ORIGINATOR_ACCOUNT without an originating account;
  // VEK_VALUE_DOES_NOT_FIT for one whose suffix is 100 or more;
  // VEK_BAD_TRANSACTION_CODE unless property 13 is exactly "50",
  // "52" or "00", the only codes the header's batch type can stand for.
  int16_t CheckHeader() override;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;

 protected:
  std::string HeaderAccount() const override;
};

// Reading back, lines without their CR LF: the header's originating account
// (its suffix without the first digit, read as 0), due date and name; a
// payment with the originator's texts and transaction code it repeats.
// The trailer is read by batch_type_format.h.
RecordRead ReadMt9Header(std::string_view line, ReadBatch& batch);
RecordRead ReadMt9Detail(std::string_view line, ReadPayment& payment, ReadBatch& batch);

}  // namespace vekturo
