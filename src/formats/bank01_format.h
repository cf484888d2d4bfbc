#pragma once

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// Bank 01's own layout: comma-separated lines ending CR LF; see bank01_format.cc.
class Bank01Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  std::string CountAsWritten() const override;
  std::string HashAsWritten() const override;
  int16_t ResumeFile() override;
  std::string TrailerRecordFor(const BatchTotals& totals) const override;
};

// Reads bank 01's header line (without its CR LF): its two dates. Its
// payment and trailer lines are read by comma_payment_lines.h.
RecordRead ReadBank01Header(std::string_view line, ReadBatch& batch);

}  // namespace vekturo
