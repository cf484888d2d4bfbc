// mt9: fixed-width lines of 160 characters, each ending CR LF (162 bytes).
//   header   <batch type 2><originating account 15> <due YYYYMMDD><5 spaces>
//            <originator name 20><109 spaces>
//   detail   13<account 16>0<code 2><cents 10><name 20><12 spaces><code 12>
//            <reference 12><particulars 12> <originator name 20>
//            <originator code 12><originator reference 12>
//            <originator particulars 12><4 spaces>
//   trailer  1399<hash 11><6 spaces><total cents 10><129 spaces>
// The batch type is "12" for transaction code 50 or 52 and "20" for 00. The
// originating account leaves out the first digit of its suffix. Texts are
// trimmed, cut and space-filled on the right, with line breaks inside them
// written as spaces; numbers are zero-filled on the left. Every line has the
// same length, so a later run finds the trailer as the file's last 162 bytes.
// The trailer, and the batch type every payment keeps, are pc1's too:
// batch_type_format.cc writes, reads back and guards them.
#include "formats/mt9_format.h"

#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr uint32_t kRecordBytes = BatchTypeFormat::kRecordBytes;
constexpr int kCentsDigits = BatchTypeFormat::kCentsDigits;

// "12" for a batch of transaction code "50" or "52", "20" for "00"; "" for any
// other text, which no batch type stands for.
std::string BatchType(const std::string& transaction_code) {
  if (transaction_code == "50" || transaction_code == "52") return "12";
  if (transaction_code == "00") return "20";
  return std::string();
}

std::string HeaderRecord(const BatchHeader& header) {
  const std::string& account = header.OriginatorAccount()->Text();
  std::string r = BatchType(header.TransactionCode());  // 2
  r += account.substr(0, 13);                           // bank, branch, base number: 13
  r += account.substr(14, 2);                           // last two suffix digits
  r += ' ';
  r += header.DueDate().Print();  // YYYYMMDD
  r += Spaces(5);
  r += PaddedField(header.OriginatorName(), 20);
  r += Spaces(109);
  return r + "\r\n";
}

const std::string& DetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                                std::string& r) {
  r.clear();
  r.reserve(kRecordBytes);
  r += "13";
  r += detail.OtherPartyAccount()->Text();  // 16 digits
  r += '0';
  r += header.TransactionCode2();                            // "000", "050", "052"
  r += ZeroFilledCents(detail.AmountValue(), kCentsDigits);  // 10, zero-filled
  AppendPadded(r, detail.OtherPartyName(), 20);
  r.append(12, ' ');
  AppendPadded(r, detail.OtherPartyCode(), 12);
  AppendPadded(r, detail.OtherPartyReference(), 12);
  AppendPadded(r, detail.OtherPartyParticulars(), 12);
  r += ' ';
  AppendPadded(r, header.OriginatorName(), 20);
  AppendPadded(r, header.OriginatorCode(), 12);
  AppendPadded(r, header.OriginatorReference(), 12);
  AppendPadded(r, header.OriginatorParticulars(), 12);
  r.append(4, ' ');
  return r += "\r\n";
}

}  // namespace

int16_t Mt9Format::CheckHeader() {
  const int16_t status = RequireOriginatorAccount();
  if (status != VEK_OK) return status;
  if (!BatchType(Header().TransactionCode()).empty()) return VEK_OK;
  // A header refused for its transaction code still moves past dates
  // forward, as a header that is written does.
  Header().RollDatesForward();
  return VEK_BAD_TRANSACTION_CODE;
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
  const double amount = Detail().AmountValue();
  if (!WithinLimits(amount)) return VEK_VALUE_DOES_NOT_FIT;
  const int16_t status = WriteRecord(DetailRecord(Header(), Detail(), RecordBuffer()));
  if (status != VEK_OK) return status;
  // The layout never writes the count; it stops at the 16-bit limit.
  CountPayment(amount, BranchAndBaseHash(Detail().OtherPartyAccount()->Text()));
  return VEK_OK;
}

}  // namespace vekturo
