#pragma once

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// Bank 12's layout: one comma-separated record per payment, records separated
// by CR LF; see bank12_format.cc.
class Bank12Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  // VEK_NO_ORIGINATOR_ACCOUNT when there is no originating account: every
  // record repeats it.
  int16_t CheckHeader() override;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  int16_t ResumeFile() override;

 private:
  // True until a record is in the file: the first record has no CR LF before it.
  bool first_record_ = true;
};

// Reads a payment record (without a line end): the payment and the batch
// values every record repeats.
RecordRead ReadBank12Detail(std::string_view record, ReadPayment& payment, ReadBatch& batch);

}  // namespace vekturo
