#pragma once

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// Bank 31's layout: one line of 112 "@"-terminated fields per payment and
// nothing else; see bank31_format.cc.
class Bank31Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  int16_t ResumeFile() override;
};

// Reads a payment line (without its CR LF): the payment, and the batch's due
// date, originator's reference, the originator's particulars and code as the
// one text the line joins them into (property 8), and the transaction code
// "52" for NPR; PDC stands for 50 and 00 alike and gives none.
RecordRead ReadBank31Detail(std::string_view line, ReadPayment& payment, ReadBatch& batch);

}  // namespace vekturo
