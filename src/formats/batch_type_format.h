// What mt9 and pc1 write alike: 160-character records ending CR LF (162
// bytes), a header whose first two characters state the batch type ("12" for
// credits, "20" otherwise), which every payment must keep to, and the trailer
//   1399<hash 11><6 spaces><total cents 10><129 spaces>
// and the payment record
//   13<account 16>0<code 2><cents 10><name 20><12 spaces><code 12>
//   <reference 12><particulars 12> <originator name 20><originator code 12>
//   <originator reference 12><originator particulars 12><4 spaces>
// whose account field and fitting of texts each layout chooses. Each layout
// writes its own header.
#pragma once

#include <string>

#include "formats/bank_format.h"
#include "formats/record_reading.h"

namespace vekturo {

class BatchTypeFormat : public BankFormat {
 public:
  using BankFormat::BankFormat;
  int16_t WriteTrailer() override;
  std::string HashAsWritten() const override;
  // Reads the batch type at the start of the header, which the new payments
  // must keep, and the last record, the old trailer; the next record
  // overwrites it. The file must hold a header and a trailer at least, in
  // whole records, and its header the originating account after the batch
  // type (else VEK_FILE_OF_ANOTHER_ACCOUNT).
  int16_t ResumeFile() override;
  std::string TrailerRecordFor(const BatchTotals& totals) const override;

  static constexpr uint32_t kRecordBytes = 162;  // 160 characters and CR LF
  static constexpr int kCentsDigits = 10;        // the amount and total fields

 protected:
  // Takes the header's batch type as the one the payments must keep.
  void KeepBatchType() { credit_batch_ = Header().IsCreditBatch(); }
  // VEK_BAD_TRANSACTION_CODE when the transaction code was changed since the
  // header to one of the other batch type, else VEK_OK.
  int16_t CheckBatchType() const;
  // The originating account as the header writes it after the batch type.
  virtual std::string HeaderAccount() const = 0;

 private:
  bool credit_batch_ = true;
};

// How the payment record fits a text to its field: trimmed, then cut to the
// field and space-filled (mt9), or cut first, then trimmed and space-filled
// (pc1).
enum class TextFit { kTrimThenCut, kCutThenTrim };

// The payment record, CR LF included, into `r`, which it returns; `account`
// is the 16 characters the layout writes for the other party's account.
const std::string& BatchTypeDetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                                         const std::string& account, TextFit fit, std::string& r);

// Reads a payment record (without its CR LF): the account, amount, texts and
// transaction code, and the originator's texts it repeats. `account_problem`
// says what the layout's account field should hold when it does not.
RecordRead ReadBatchTypeDetail(std::string_view record, const char* account_problem,
                               ReadPayment& payment, ReadBatch& batch);

// Reads the 1399 trailer (without its CR LF): its hash and total; the
// layouts keep no count.
RecordRead ReadBatchTypeTrailer(std::string_view record, ReadTotals& totals);

}  // namespace vekturo
