// Bank 06: comma-separated text, extension "blk"; one line per payment, each
// ending CR LF, and no header or trailer line.
//   payment  <amount>,<account 16>,<name 20>,<originator reference 12>,
//            <originator code 12>,<originator particulars 12>,<reference 12>,
//            <code 12>,<particulars 12>
// The account field holds two suffix digits: an account whose suffix is 100
// or more is refused with VEK_VALUE_DOES_NOT_FIT, not written as another.
// The amount is the caller's text with its two decimals; the account's suffix
// is always written with a 0 as its first digit. Texts are trimmed, then cut;
// commas and line breaks inside them are written as spaces. The totals are
// kept but never written. The amount field is bank 12's too
// (comma_amount_fields.cc).
#include "formats/bank06_format.h"

#include <vector>

#include "formats/comma_amount_fields.h"
#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// A detail line with an amount of up to 16 characters: 148 bytes with CR LF.
constexpr std::size_t kDetailReserve = 148;

constexpr int kFieldCount = 9;

const std::string& DetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                                std::string& r) {
  const std::string& account = detail.OtherPartyAccount()->Text();
  r.clear();
  r.reserve(kDetailReserve);
  AppendAmountField(r, detail);  // not cut
  r += ',';
  r.append(account, 0, 13).append(1, '0').append(account, 14, 2);  // 16, suffix's first digit 0
  r += ',';
  AppendTrimmed(r, detail.OtherPartyName(), 20, ',');
  r += ',';
  AppendTrimmed(r, header.OriginatorReference(), 12, ',');
  r += ',';
  AppendTrimmed(r, header.OriginatorCode(), 12, ',');
  r += ',';
  AppendTrimmed(r, header.OriginatorParticulars(), 12, ',');
  r += ',';
  AppendTrimmed(r, detail.OtherPartyReference(), 12, ',');
  r += ',';
  AppendTrimmed(r, detail.OtherPartyCode(), 12, ',');
  r += ',';
  AppendTrimmed(r, detail.OtherPartyParticulars(), 12, ',');
  return r += "\r\n";
}

}  // namespace

int16_t Bank06Format::WriteHeader() {
  if (Header().BatchDescription().Empty()) Header().SetBatchDescription("Direct Credits");
  Header().RollDatesForward();
  return DoNothing();
}

int16_t Bank06Format::WriteDetail() {
  if (!TwoSuffixDigitsHold(VEK_PROP_OTHER_PARTY_ACCOUNT)) return VEK_VALUE_DOES_NOT_FIT;
  const int16_t status = WriteRecord(DetailRecord(Header(), Detail(), RecordBuffer()));
  if (status != VEK_OK) return status;
  // The count is never written; past 32767 it stays there.
  CountPayment(Detail().AmountCents(), BranchAndBaseHash(*Detail().OtherPartyAccount()));
  return VEK_OK;
}

int16_t Bank06Format::WriteTrailer() { return DoNothing(); }

// New lines go after the existing ones, once the last line shows the file is
// one of this layout's that ends with a whole line.
int16_t Bank06Format::ResumeFile() { return ResumeAfterLastLine(LastRecord::kPayment); }

RecordRead ReadBank06Detail(std::string_view line, ReadPayment& payment, ReadBatch& batch) {
  const FieldList f(line, ',');
  if (f.size() != kFieldCount) return RecordRead::Other("a payment line has 9 fields");
  if (!DollarsValue(f[0], payment.cents)) {
    return RecordRead::Damaged("the amount is not dollars with two decimals");
  }
  if (!Account16(f[1], payment.account)) return RecordRead::Damaged("the account is not 16 digits");
  // The field holds two suffix digits, after a 0.
  if (payment.account[13] != '0') {
    return RecordRead::Damaged("the account's suffix does not start with 0");
  }
  payment.Text(15) = f[2];
  batch.Set(10, f[3]);
  batch.Set(9, f[4]);
  batch.Set(8, f[5]);
  payment.Text(19) = f[6];
  payment.Text(17) = f[7];
  payment.Text(18) = f[8];
  return RecordRead::Read();
}

}  // namespace vekturo
