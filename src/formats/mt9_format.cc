// mt9: fixed-width lines of 160 characters, each ending CR LF (162 bytes).
//   header   <batch type 2><originating account 15> <due YYYYMMDD><5 spaces>
//            <originator name 20><109 spaces>
//   detail   13<account 16>0<code 2><cents 10><name 20><12 spaces><code 12>
//            <reference 12><particulars 12> <originator name 20>
//            <originator code 12><originator reference 12>
//            <originator particulars 12><4 spaces>
//   trailer  1399<hash 11><6 spaces><total cents 10><129 spaces>
// The batch type is "12" for transaction code 50 or 52 and "20" for 00. The
// originating account leaves out the first digit of its suffix: the field
// holds two suffix digits, so an originating account whose suffix is 100 or
// more is refused with VEK_VALUE_DOES_NOT_FIT before any file is touched,
// not written as another.
// Texts are trimmed, cut and space-filled on the right, with line breaks inside them
// written as spaces; numbers are zero-filled on the left. Every line has the
// same length, so a later run finds the trailer as the file's last 162 bytes.
// The payment line, the trailer and the batch type every payment keeps are
// pc1's too: batch_type_format.cc writes, reads back and guards them.
#include "formats/mt9_format.h"

#include "formats/file_account.h"
#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr uint32_t kRecordBytes = BatchTypeFormat::kRecordBytes;

// "12" for a batch of transaction code "50" or "52", "20" for "00"; "" for any
// other text, which no batch type stands for.
std::string BatchType(const std::string& transaction_code) {
  if (transaction_code == "50" || transaction_code == "52") return "12";
  if (transaction_code == "00") return "20";
  return std::string();
}

// The header's account: bank, branch and base number (13), then the last
// two suffix digits.
std::string HeaderAccountField(const BatchHeader& header) {
  const std::string& account = header.OriginatorAccount()->Text();
  return account.substr(0, 13) + account.substr(14, 2);
}

std::string HeaderRecord(const BatchHeader& header) {
  std::string r = BatchType(header.TransactionCode());  // 2
  r += HeaderAccountField(header);                      // 15
  r += ' ';
  r += header.DueDate().Print();  // YYYYMMDD
  r += Spaces(5);
  r += PaddedField(std::string(header.OriginatorName().Text()), 20);
  r += Spaces(109);
  return r + "\r\n";
}

}  // namespace

int16_t Mt9Format::CheckHeader() {
  const int16_t status = RequireOriginatorAccount();
  if (status != VEK_OK) return status;
  if (!TwoSuffixDigitsHold(VEK_PROP_ORIGINATOR_ACCOUNT)) return VEK_VALUE_DOES_NOT_FIT;
  // A refused header changes nothing, its dates included.
  if (BatchType(Header().TransactionCode()).empty()) {
    return Problem().Blame(VEK_BAD_TRANSACTION_CODE, VEK_PROP_TRANSACTION_CODE,
                           Header().TransactionCode(),
                           "layout mt9 takes the transaction code as \"50\", \"52\" or \"00\" "
                           "exactly");
  }
  return VEK_OK;
}

int16_t Mt9Format::WriteHeader() {
  Header().RollDatesForward();
  const int16_t status = CheckHeader();
  if (status != VEK_OK) return status;
  KeepBatchType();
  return WriteRecord(HeaderRecord(Header()));
}

int16_t Mt9Format::WriteDetail() {
  // A code changed while the file is open must not contradict the batch type
  // its header states.
  const int16_t type_status = CheckBatchType();
  if (type_status != VEK_OK) return type_status;
  const int64_t amount = Detail().AmountCents();
  if (!WithinLimits(amount)) return VEK_VALUE_DOES_NOT_FIT;
  const int16_t status =
      WriteRecord(BatchTypeDetailRecord(Header(), Detail(), Detail().OtherPartyAccount()->Text(),
                                        TextFit::kTrimThenCut, RecordBuffer()));
  if (status != VEK_OK) return status;
  // The layout never writes the count; it stops at the 16-bit limit.
  CountPayment(amount, BranchAndBaseHash(*Detail().OtherPartyAccount()));
  return VEK_OK;
}

std::string Mt9Format::HeaderAccount() const { return HeaderAccountField(Header()); }

RecordRead ReadMt9Header(std::string_view r, ReadBatch& batch) {
  if (r.compare(0, 2, "12") != 0 && r.compare(0, 2, "20") != 0) {
    return RecordRead::Other("not a header line (\"12\" or \"20\")");
  }
  if (r.size() != kRecordBytes - 2) return RecordRead::Damaged("a header line has 160 characters");
  if (!IsDigitField(Slice(r, 2, 15)) || r[17] != ' ' || !IsBlankField(Slice(r, 26, 5)) ||
      !IsBlankField(Slice(r, 51, 109))) {
    return RecordRead::Damaged("the header is not type, 15 digits, date, name and spaces");
  }
  if (!DateFromYyyymmdd(Slice(r, 18, 8), batch.Value(6))) {
    return RecordRead::Damaged("the due date is not a date YYYYMMDD");
  }
  batch.Set(14, std::string(Slice(r, 2, 13)) + "0" + std::string(Slice(r, 15, 2)));
  batch.Set(7, WithoutFillRight(Slice(r, 31, 20)));
  return RecordRead::Read();
}

RecordRead ReadMt9Detail(std::string_view r, ReadPayment& payment, ReadBatch& batch) {
  return ReadBatchTypeDetail(r, "the account is not 16 digits", payment, batch);
}

}  // namespace vekturo
