#pragma once

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// Bank 03's layout for branches other than 1353: one fixed-width line per
// payment, no header or trailer; see bank03_format.cc.
class Bank03Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t CheckHeader() override;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  int16_t ResumeFile() override;
};

// Reads a payment line (without its CR LF): the payment, in capitals as the
// layout writes it, and the batch's transaction code, originating account and
// originator's name.
RecordRead ReadBank03Detail(std::string_view record, ReadPayment& payment, ReadBatch& batch);

}  // namespace vekturo
