#pragma once

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// Bank 02's two layouts, chosen from property 3 when a file is started:
// comma-separated lines with "T", fixed-width records otherwise; see
// bank02_format.cc.
class Bank02Format : public BankFormat {
 public:
  // The form follows property 3 until a file is started or continued.
  Bank02Format(const LayoutRow& layout, const BatchRecords& records, FileStream* stream)
      : BankFormat(layout, records, stream), comma_separated_(OwnLayout()) {}
  // VEK_NO_ORIGINATOR_ACCOUNT without an originating account (both layouts
  // write it); in the fixed-width layout VEK_VALUE_DOES_NOT_FIT for a trimmed
  // customer number longer than 4, in the comma-separated one for an
  // originating account whose suffix is 100 or more.
  int16_t CheckHeader() override;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  std::string CountAsWritten() const override;
  std::string HashAsWritten() const override;
  int16_t ResumeFile() override;
  std::string TrailerRecordFor(const BatchTotals& totals) const override;

 private:
  int16_t ResumeCommaSeparated();
  int16_t ResumeFixedWidth();
  // VEK_VALUE_DOES_NOT_FIT, told, for a customer number too long for the
  // fixed-width layout's field.
  int16_t CustomerNumberTooLong() const;

  // The form chosen when the file was started; a change of property 3 while
  // the file is open would otherwise mix records of both forms in one file.
  bool comma_separated_ = true;
  // What the file's header says that every payment must agree with: in the
  // comma-separated form whether the batch is of credits ("7"), in the
  // fixed-width form the customer number's 4 characters.
  bool credit_batch_ = true;
  std::string customer_field_;
};

// Reading back. The comma-separated header line (without its CR LF) gives
// the originating account and the dates; its payment and trailer lines are
// read by comma_payment_lines.h. The fixed-width records (without CR LF) give
// the due date and customer number, a payment with what it repeats of the
// batch, and the trailer's count, total and the hash's last four digits.
RecordRead ReadBank02CommaHeader(std::string_view line, ReadBatch& batch);
RecordRead ReadBank02FixedHeader(std::string_view record, ReadBatch& batch);
RecordRead ReadBank02FixedDetail(std::string_view record, ReadPayment& payment, ReadBatch& batch);
RecordRead ReadBank02FixedTrailer(std::string_view record, ReadTotals& totals);

}  // namespace vekturo
