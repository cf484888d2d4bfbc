#pragma once

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// Bank 30's layout: fixed-width lines of 120 characters and CR LF; see
// bank30_format.cc.
class Bank30Format : public BankFormat {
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

// Reading back, lines without their CR LF: the header's due date and
// particulars, a payment with the batch's transaction code, the trailer's
// hash, total and count.
RecordRead ReadBank30Header(std::string_view line, ReadBatch& batch);
RecordRead ReadBank30Detail(std::string_view line, ReadPayment& payment, ReadBatch& batch);
RecordRead ReadBank30Trailer(std::string_view line, ReadTotals& totals);

}  // namespace vekturo
