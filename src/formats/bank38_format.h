#pragma once

#include <string>

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// Bank 38's layout: comma-separated lines ending CR LF; see bank38_format.cc.
class Bank38Format : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t CheckHeader() override;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  std::string CountAsWritten() const override;
  std::string HashAsWritten() const override;
  int16_t ResumeFile() override;

 private:
  int16_t ReadFirstLine(std::string& line);
};

// Reading back, lines without their CR LF: the header's customer number and
// originating account; a payment with its own texts (properties 21, 22, 23,
// 25 and 29). The trailer line is bank 01's, field for field:
// ReadCommaTrailerLine (comma_payment_lines.h) reads its count, total and hash.
RecordRead ReadBank38Header(std::string_view line, ReadBatch& batch);
RecordRead ReadBank38Detail(std::string_view line, ReadPayment& payment, ReadBatch& batch);

}  // namespace vekturo
