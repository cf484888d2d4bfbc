#pragma once

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

// The imp import layout for bank 30, chosen by the extension "imp": fixed-width
// lines of 135 characters ending CR LF, the first a batch summary that the
// trailer writes over a placeholder; see imp_format.cc.
class ImpFormat : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t WriteHeader() override;
  int16_t WriteDetail() override;
  int16_t WriteTrailer() override;
  std::string CountAsWritten() const override;
  int16_t ResumeFile() override;

 private:
  // The count and total of the detail lines after a placeholder; VEK_WRITE_FAILED unless
  // every line is a detail numbered in order.
  int16_t SumDetails(uint32_t detail_lines, BatchTotals& totals);
  // The count and total of a summary record (with its CR LF) as the layout's
  // summary reader reads it; false unless it reads and counts `detail_lines`.
  bool RestoreFromSummary(const std::string& record, uint32_t detail_lines,
                          BatchTotals& totals) const;
};

// Reading back, lines without their CR LF. The summary gives the count and
// total, the due date, the originator's particulars and, as one text, the
// originator's name and reference the line joins (property 7); "" with
// kDamaged for the placeholder of an unfinished file. A payment gives its
// sequence number.
RecordRead ReadImpSummary(std::string_view line, ReadBatch& batch, ReadTotals& totals);
RecordRead ReadImpDetail(std::string_view line, ReadPayment& payment, ReadBatch& batch);

}  // namespace vekturo
