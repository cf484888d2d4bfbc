// Layout pc1: fixed-width records of 160 characters, each ending CR LF.
//   header   <"12"/"20"><account 13><customer 2><space><due DDMMYY><7 spaces><name 20>
//            <109 spaces>
//   detail   13<account 13><suffix 3>0<code 2><cents 10><name 20><12 spaces><code 12>
//            <reference 12><particulars 12><space><originator name 20><originator code 12>
//            <originator reference 12><originator particulars 12><4 spaces>
//   trailer  1399<hash 11><6 spaces><total cents 10><129 spaces>
// The payment's suffix field holds two suffix digits behind a 0: an account
// whose suffix is 100 or more is refused with VEK_VALUE_DOES_NOT_FIT, not
// written as another. The header holds no suffix.
// The header's name is trimmed, then cut; the detail's texts are cut first,
// then trimmed. Line breaks inside texts are written as spaces. The layout
// keeps no payment count.
// The payment line, the trailer and the batch type every payment keeps are
// mt9's too: batch_type_format.cc writes, reads back and guards them.
#include "formats/pc1_format.h"

#include "formats/file_account.h"
#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr uint32_t kRecordLength = BatchTypeFormat::kRecordBytes;

// The record type the header gives a batch of credits, and any other.
std::string BatchType(const BatchHeader& header) { return header.IsCreditBatch() ? "12" : "20"; }

std::string HeaderRecord(const BatchHeader& header) {
  const std::string customer = Trim(ScrubField(header.CustomerNumber()));
  std::string r = BatchType(header);                                  //  1, 2
  r += Left(header.OriginatorAccount()->Text(), 13);                  //  3, 13
  r += PadLeft(Right(customer, 2), 2, '0');                           // 16, 2
  r += ' ';                                                           // 18, 1
  r += header.DueDate().Ddmmyy();                                     // 19, 6
  r += Spaces(7);                                                     // 25, 7
  r += PaddedField(std::string(header.OriginatorName().Text()), 20);  // 32, 20
  r += Spaces(109);                                                   // 52, 109
  return r + "\r\n";
}

// The payment's account field: bank, branch and base number (13), then the
// suffix's last two digits behind a 0.
std::string DetailAccountField(const TransactionDetail& detail) {
  const std::string& account = detail.OtherPartyAccount()->Text();
  return account.substr(0, 13) + PadLeft(Trim(account.substr(14, 2)), 3, '0');
}

}  // namespace

int16_t Pc1Format::CheckHeader() { return RequireOriginatorAccount(); }

int16_t Pc1Format::WriteHeader() {
  if (Header().BatchDescription().Empty()) Header().SetBatchDescription("Direct Credits");
  Header().RollDatesForward();
  KeepBatchType();
  return WriteRecord(HeaderRecord(Header()));
}

int16_t Pc1Format::WriteDetail() {
  // A code changed while the file is open must not contradict the type its
  // header states.
  const int16_t type_status = CheckBatchType();
  if (type_status != VEK_OK) return type_status;
  const int64_t amount = Detail().AmountCents();
  if (!WithinLimits(amount) || !TwoSuffixDigitsHold(VEK_PROP_OTHER_PARTY_ACCOUNT)) {
    return VEK_VALUE_DOES_NOT_FIT;
  }
  const int16_t status = WriteRecord(BatchTypeDetailRecord(
      Header(), Detail(), DetailAccountField(Detail()), TextFit::kCutThenTrim, RecordBuffer()));
  if (status != VEK_OK) return status;
  // The trailer writes no count; the batch's is kept all the same, as in
  // every layout.
  CountPayment(amount, BranchAndBaseHash(*Detail().OtherPartyAccount()));
  return VEK_OK;
}

// The header holds the account's bank, branch and base number.
std::string Pc1Format::HeaderAccount() const {
  return Left(Header().OriginatorAccount()->Text(), 13);
}

RecordRead ReadPc1Header(std::string_view r, ReadBatch& batch) {
  if (r.compare(0, 2, "12") != 0 && r.compare(0, 2, "20") != 0) {
    return RecordRead::Other("not a header line (\"12\" or \"20\")");
  }
  if (r.size() != kRecordLength - 2) return RecordRead::Damaged("a header line has 160 characters");
  if (!IsDigitField(Slice(r, 2, 13)) || r[17] != ' ' || !IsBlankField(Slice(r, 24, 7)) ||
      !IsBlankField(Slice(r, 51, 109))) {
    return RecordRead::Damaged(
        "the header is not type, 13 digits, customer, date, name and spaces");
  }
  if (!DateFromDdmmyy(Slice(r, 18, 6), batch.Value(6))) {
    return RecordRead::Damaged("the due date is not a date DDMMYY");
  }
  batch.Set(12, Slice(r, 15, 2));
  batch.Set(7, WithoutFillRight(Slice(r, 31, 20)));
  return RecordRead::Read();
}

RecordRead ReadPc1Detail(std::string_view r, ReadPayment& payment, ReadBatch& batch) {
  return ReadBatchTypeDetail(r, "the account is not 13 digits and a suffix of 3", payment, batch);
}

}  // namespace vekturo
