#pragma once

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// The layout for originating accounts at bank 03, branch 1353: fixed-width
// header, payment and trailer records; see bank03_branch1353_format.cc.
class Bank03Branch1353Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  std::string CountAsWritten() const override;
  int16_t ResumeFile() override;
  std::string TrailerRecordFor(const BatchTotals& totals) const override;
};

// Reading back, records without their CR LF. The header gives the
// originator's name and the due date; a payment its account (whose suffix
// the layout holds without its first digit, read as 0) and the batch's
// transaction code (written 53 for 52); the trailer its total and count.
RecordRead ReadBank03Branch1353Header(std::string_view record, ReadBatch& batch);
RecordRead ReadBank03Branch1353Detail(std::string_view record, ReadPayment& payment,
                                      ReadBatch& batch);
RecordRead ReadBank03Branch1353Trailer(std::string_view record, ReadTotals& totals);

}  // namespace vekturo
