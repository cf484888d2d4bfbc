#pragma once

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// Bank 15's layout: fixed-width records of 160 characters; see bank15_format.cc.
class Bank15Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t CheckHeader() override;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  std::string CountAsWritten() const override;
  std::string HashAsWritten() const override;
  int16_t ResumeFile() override;
  std::string TrailerRecordFor(const BatchTotals& totals) const override;
};

// Reading back, records without their CR LF: the header's due date and
// originating account, a payment, the trailer's count, total and hash.
RecordRead ReadBank15Header(std::string_view record, ReadBatch& batch);
RecordRead ReadBank15Detail(std::string_view record, ReadPayment& payment, ReadBatch& batch);
RecordRead ReadBank15Trailer(std::string_view record, ReadTotals& totals);

}  // namespace vekturo
