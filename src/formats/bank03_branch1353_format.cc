// Bank 03, branch 1353: fixed-width records, each followed by CR LF, extension
// "aba". Header and trailer are 120 characters (122 bytes), a payment 138 (140).
//   header   0<17 spaces>01PIB<7 spaces><originator name 26>000000
//            <PAYMENTS or WAGES, 12><due DDMMYY><40 spaces>
//   detail   1<bank and branch as 999-999><base number 7><suffix's last 2><space>
//            <code 2><cents 10><name 32><code 12><particulars 12><reference 12>
//            <32 spaces>00000000
//   trailer  7000-000<12 spaces><total cents 10><total cents 10>0000000000
//            <24 spaces><count 6><40 spaces>
// The payment's account field holds two suffix digits: an account whose
// suffix is 100 or more is refused with VEK_VALUE_DOES_NOT_FIT, not written
// as another.
// Texts are trimmed, cut and space-filled on the right; line breaks inside them
// are written as spaces. The originating account is not written.
#include "formats/bank03_branch1353_format.h"

#include "formats/layout_row.h"
#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr uint32_t kHeaderLength = 122;   // 120 characters and CR LF
constexpr uint32_t kDetailLength = 140;   // 138 characters and CR LF
constexpr uint32_t kTrailerLength = 122;  // 120 characters and CR LF
constexpr int kDetailCentsDigits = 10;
constexpr int kTotalCentsDigits = 10;

std::string HeaderRecord(const BatchHeader& header) {
  const bool payments = header.TransactionCodeValue() == 50;
  std::string r = "0";
  r += Spaces(17);
  r += "01PIB";
  r += Spaces(7);
  r += PaddedField(std::string(header.OriginatorName().Text()), 26);
  r += "000000";
  r += PadRight(payments ? "PAYMENTS" : "WAGES", 12, ' ');
  r += header.DueDate().Ddmmyy();
  r += Spaces(40);
  return r + "\r\n";
}

const std::string& DetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                                std::string& r) {
  const std::string& account = detail.OtherPartyAccount()->Text();  // 16 digits
  const bool code_52 = header.TransactionCodeValue() == 52;
  r.clear();
  r.reserve(kDetailLength);
  r += '1';
  r.append(account, 0, 3).append(1, '-').append(account, 3, 3);  // bank and branch, "030-123"
  r.append(account, 6, 7).append(account, 14, 2);  // base, suffix without its first digit
  r += ' ';
  r += code_52 ? "53" : header.TransactionCode2();                 // 2 digits: 52 is written 53
  r += ZeroFilledCents(detail.AmountCents(), kDetailCentsDigits);  // 10 digits, zero-filled
  AppendPadded(r, detail.OtherPartyName(), 32);
  AppendPadded(r, detail.OtherPartyCode(), 12);
  AppendPadded(r, detail.OtherPartyParticulars(), 12);
  AppendPadded(r, detail.OtherPartyReference(), 12);
  r.append(32, ' ');
  r += "00000000";
  return r += "\r\n";
}

// The trailer's count as it writes it: 6 digits.
std::string CountField(const BatchTotals& totals) {
  return PadLeft(Left(Trim(FormatInteger(totals.Count(), 4)), 4), 6, '0');
}

std::string TrailerRecord(const BatchTotals& totals) {
  const std::string total = ZeroFilledCents(totals.TotalCents(), kTotalCentsDigits);  // 10 digits
  std::string r = "7";
  r += PadRight("000-000", 19, ' ');
  r += total;
  r += total;
  r += "0000000000";
  r += Spaces(24);
  r += CountField(totals);  // 6 digits
  r += Spaces(40);
  return r + "\r\n";
}

}  // namespace

int16_t Bank03Branch1353Format::WriteHeader() {
  Header().RollDatesForward();
  return WriteRecord(HeaderRecord(Header()));
}

int16_t Bank03Branch1353Format::WriteDetail() {
  // Only a validated account has the digits this record needs.
  const int16_t paid_status = RequireOtherPartyAccount();
  if (paid_status != VEK_OK) return paid_status;
  const int64_t amount = Detail().AmountCents();
  if (!WithinLimits(amount) || !TwoSuffixDigitsHold(VEK_PROP_OTHER_PARTY_ACCOUNT)) {
    return VEK_VALUE_DOES_NOT_FIT;
  }
  const int16_t status = WriteRecord(DetailRecord(Header(), Detail(), RecordBuffer()));
  if (status != VEK_OK) return status;
  Totals().SetCount(static_cast<int16_t>(Totals().Count() + 1));
  Totals().SetTotalCents(AddCents(Totals().TotalCents(), amount));
  return VEK_OK;
}

int16_t Bank03Branch1353Format::WriteTrailer() { return WriteRecord(TrailerRecord(Totals())); }

std::string Bank03Branch1353Format::CountAsWritten() const { return CountField(Totals()); }

std::string Bank03Branch1353Format::TrailerRecordFor(const BatchTotals& totals) const {
  return TrailerRecord(totals);
}

// Reads only the last record, which must be a trailer, in a file of a header,
// any number of payments and a trailer; the next record overwrites the trailer.
int16_t Bank03Branch1353Format::ResumeFile() {
  return ResumeAtTrailer(kHeaderLength, kDetailLength, kTrailerLength);
}

RecordRead ReadBank03Branch1353Header(std::string_view r, ReadBatch& batch) {
  if (r.empty() || r[0] != '0') return RecordRead::Other("not a header record (\"0\")");
  if (r.size() != kHeaderLength - 2)
    return RecordRead::Damaged("a header record has 120 characters");
  if (!IsBlankField(Slice(r, 1, 17)) || Slice(r, 18, 5) != "01PIB" ||
      !IsBlankField(Slice(r, 23, 7)) || Slice(r, 56, 6) != "000000" ||
      !IsBlankField(Slice(r, 80, 40))) {
    return RecordRead::Damaged("a fixed part of the header is not as the layout has it");
  }
  const std::string_view kind = WithoutFillRight(Slice(r, 62, 12));
  if (kind != "PAYMENTS" && kind != "WAGES") {
    return RecordRead::Damaged("the batch kind is not PAYMENTS or WAGES");
  }
  if (!DateFromDdmmyy(Slice(r, 74, 6), batch.Value(6))) {
    return RecordRead::Damaged("the due date is not a date DDMMYY");
  }
  batch.Set(7, WithoutFillRight(Slice(r, 30, 26)));
  return RecordRead::Read();
}

RecordRead ReadBank03Branch1353Detail(std::string_view r, ReadPayment& payment, ReadBatch& batch) {
  if (r.empty() || r[0] != '1') return RecordRead::Other("not a payment record (\"1\")");
  if (r.size() != kDetailLength - 2)
    return RecordRead::Damaged("a payment record has 138 characters");
  char digits[16];  // bank, branch, base, a "0" and the two suffix digits
  Slice(r, 1, 3).copy(digits, 3);
  Slice(r, 5, 3).copy(digits + 3, 3);
  Slice(r, 8, 7).copy(digits + 6, 7);
  digits[13] = '0';
  Slice(r, 15, 2).copy(digits + 14, 2);
  if (r[4] != '-' || !Account16(std::string_view(digits, sizeof digits), payment.account)) {
    return RecordRead::Damaged("the account is not written 999-999, 7 digits and 2");
  }
  if (r[17] != ' ' || !IsBlankField(Slice(r, 98, 32)) || Slice(r, 130, 8) != "00000000") {
    return RecordRead::Damaged("a fixed part of the payment record is not as the layout has it");
  }
  const std::string_view code = Slice(r, 18, 2);
  if (code != "00" && code != "50" && code != "53") {
    return RecordRead::Damaged("the transaction code is not 00, 50 or 53");
  }
  if (!DigitsValue(Slice(r, 20, kDetailCentsDigits), payment.cents)) {
    return RecordRead::Damaged("the amount is not 10 digits of cents");
  }
  payment.Text(15) = WithoutFillRight(Slice(r, 30, 32));
  payment.Text(17) = WithoutFillRight(Slice(r, 62, 12));
  payment.Text(18) = WithoutFillRight(Slice(r, 74, 12));
  payment.Text(19) = WithoutFillRight(Slice(r, 86, 12));
  batch.Set(13, code == "53" ? std::string_view("52") : code);
  return RecordRead::Read();
}

RecordRead ReadBank03Branch1353Trailer(std::string_view r, ReadTotals& totals) {
  if (r.empty() || r[0] != '7') return RecordRead::Other("not a trailer record (\"7\")");
  if (r.size() != kTrailerLength - 2 || Slice(r, 0, 20) != "7000-000            " ||
      Slice(r, 40, 10) != "0000000000" || !IsBlankField(Slice(r, 50, 24)) ||
      !IsBlankField(Slice(r, 80, 40))) {
    return RecordRead::Damaged("the trailer record is not as the layout has it");
  }
  int64_t second = 0;
  if (!DigitsValue(Slice(r, 20, 10), totals.cents) || !DigitsValue(Slice(r, 30, 10), second) ||
      second != totals.cents) {
    return RecordRead::Damaged("the trailer's two totals are not the same 10 digits");
  }
  if (!DigitsValue(Slice(r, 74, 6), totals.count)) {
    return RecordRead::Damaged("the trailer's count is not 6 digits");
  }
  totals.has_count = true;
  totals.count_text = Slice(r, 74, 6);
  return RecordRead::Read();
}

}  // namespace vekturo
