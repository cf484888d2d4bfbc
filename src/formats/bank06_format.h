#pragma once

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// Bank 06's own layout: one comma-separated line per payment, nothing else;
// see bank06_format.cc.
class Bank06Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  int16_t ResumeFile() override;
};

// Reads a payment line (without its CR LF): the payment (its account's suffix
// holds a 0 as its first digit) and the originator's texts it repeats.
RecordRead ReadBank06Detail(std::string_view line, ReadPayment& payment, ReadBatch& batch);

}  // namespace vekturo
