// Bank 30: fixed-width text, extension "txt"; every line is 120 characters and
// CR LF, so that a continued file finds its trailer 122 bytes before the end.
//   header   H <due YYYYMMDD><time stamp YYYYMMDDHHMMSS>NZHSBC<particulars 12>EDI<75 spaces>
//   detail   D <payee name 35><account 16><3 spaces><code 2><cents 15><particulars 12>
//            <code 12><reference 12><11 spaces>
//   trailer  T<hash 4><total cents 15><count 4><96 spaces>
// Texts are trimmed, cut and space-filled on the right; line breaks inside them
// are written as spaces. Numbers are zero-filled on the left.
#include "formats/bank30_format.h"

#include "helpers/clock.h"
#include "helpers/formatting.h"
#include "output/file_system.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr uint32_t kLineLength = 122;  // 120 characters and CR LF
constexpr int kCentsDigits = 15;       // detail amount and batch total

// Two digits, zero-filled on the left.
std::string TwoDigits(int value) { return PadLeft(Trim(FormatInteger(value, 2)), 2, '0'); }

// Whole cents in 15 digits, zero-filled; the value is known to fit, so the
// general form with 15 significant digits is just its digits.
std::string CentsField(int64_t cents) { return ZeroFilledCents(cents, kCentsDigits); }

// The number the last four digits of the base number form; false when they
// are not all digits.
bool HashPart(const BankAccount& account, int& part) {
  const std::string& base = account.BaseNumber();
  if (base.size() < 4) return false;
  part = 0;
  for (std::string::size_type i = base.size() - 4; i < base.size(); ++i) {
    if (!IsDigit(base[i])) return false;
    part = part * 10 + DigitValue(base[i]);
  }
  return true;
}

// The last four digits of the hash total's integer text.
std::string HashField(double hash_total) {
  return PadLeft(Right(TrimmedDigits(hash_total, 15), 4), 4, '0');
}

std::string TimeStampText(const LocalDateTime& t) {
  std::string r = FormatInteger(t.year, 4);  // cut or space-filled to 4
  r += TwoDigits(t.month);
  r += TwoDigits(t.day);
  r += TwoDigits(t.hour);
  r += TwoDigits(t.minute);
  r += TwoDigits(t.second);
  return r;
}

std::string HeaderRecord(const BatchHeader& header, const std::string& time_stamp) {
  std::string r = "H ";
  r += header.DueDate().Print();                                             // 8, YYYYMMDD
  r += time_stamp;                                                           // 14, YYYYMMDDHHMMSS
  r += "NZHSBC";                                                             // 6
  r += PaddedField(std::string(header.OriginatorParticulars().Text()), 12);  // 12
  r += "EDI";                                                                // 3
  r += Spaces(75);                                                           // 75
  return r + "\r\n";
}

const std::string& DetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                                int64_t cents, std::string& r) {
  r.clear();
  r.reserve(kLineLength);
  r += "D ";
  AppendPadded(r, detail.OtherPartyName(), 35);         // 35
  r += detail.OtherPartyAccount()->Text();              // 16, bank branch base suffix
  r.append(3, ' ');                                     // 3
  r += header.TransactionCode2();                       // 2, "00", "50" or "52"
  r += CentsField(cents);                               // 15, zero-filled
  AppendPadded(r, detail.OtherPartyParticulars(), 12);  // 12
  AppendPadded(r, detail.OtherPartyCode(), 12);         // 12
  AppendPadded(r, detail.OtherPartyReference(), 12);    // 12
  r.append(11, ' ');                                    // 11
  return r += "\r\n";
}

// The trailer's count as it writes it: 4 digits.
std::string CountField(const BatchTotals& totals) {
  return PadLeft(Trim(FormatInteger(totals.Count(), 4)), 4, '0');
}

std::string TrailerRecord(const BatchTotals& totals) {
  std::string r = "T";
  r += HashField(totals.HashTotal());    // 4, zero-filled
  r += CentsField(totals.TotalCents());  // 15, zero-filled
  r += CountField(totals);               // 4, zero-filled
  r += Spaces(96);                       // 96
  return r + "\r\n";
}

}  // namespace

int16_t Bank30Format::WriteHeader() {
  Header().RollDatesForward();
  return WriteRecord(HeaderRecord(Header(), TimeStampText(CurrentLocalTime())));
}

int16_t Bank30Format::WriteDetail() {
  int hash_part = 0;
  // Unreachable through the interface (an accepted account is all digits), kept
  // so that the line can never carry a non-numeric account.
  if (!HashPart(*Detail().OtherPartyAccount(), hash_part)) {
    return Problem().Blame(VEK_BAD_CHECK_DIGIT, VEK_PROP_OTHER_PARTY_ACCOUNT,
                           Detail().OtherPartyAccount()->Dashed(),
                           "layout 30 adds the account's digits to the hash total, and this "
                           "account has none");
  }
  const int64_t cents = Detail().AmountCents();
  if (!WithinLimits(cents)) return VEK_VALUE_DOES_NOT_FIT;
  const int16_t status = WriteRecord(DetailRecord(Header(), Detail(), cents, RecordBuffer()));
  if (status != VEK_OK) return status;
  CountPayment(cents, hash_part);
  return VEK_OK;
}

int16_t Bank30Format::WriteTrailer() { return WriteRecord(TrailerRecord(Totals())); }

std::string Bank30Format::CountAsWritten() const { return CountField(Totals()); }

std::string Bank30Format::HashAsWritten() const { return HashField(Totals().HashTotal()); }

std::string Bank30Format::TrailerRecordFor(const BatchTotals& totals) const {
  return TrailerRecord(totals);
}

// Reads only the last line. A file of this layout is whole lines, at least a
// header and a trailer; the trailer's totals carry over and the next record
// overwrites it from its first byte.
int16_t Bank30Format::ResumeFile() {
  return ResumeAtTrailer(kLineLength, kLineLength, kLineLength);
}

RecordRead ReadBank30Header(std::string_view r, ReadBatch& batch) {
  if (r.compare(0, 2, "H ") != 0) return RecordRead::Other("not a header line (\"H \")");
  if (r.size() != kLineLength - 2) return RecordRead::Damaged("a header line has 120 characters");
  if (!DateFromYyyymmdd(Slice(r, 2, 8), batch.Value(6))) {
    return RecordRead::Damaged("the due date is not a date YYYYMMDD");
  }
  if (!IsDigitField(Slice(r, 10, 14)) || Slice(r, 24, 6) != "NZHSBC" || Slice(r, 42, 3) != "EDI" ||
      !IsBlankField(Slice(r, 45, 75))) {
    return RecordRead::Damaged("a fixed part of the header is not as the layout has it");
  }
  batch.Set(8, WithoutFillRight(Slice(r, 30, 12)));
  return RecordRead::Read();
}

RecordRead ReadBank30Detail(std::string_view r, ReadPayment& payment, ReadBatch& batch) {
  if (r.compare(0, 2, "D ") != 0) return RecordRead::Other("not a payment line (\"D \")");
  if (r.size() != kLineLength - 2) return RecordRead::Damaged("a payment line has 120 characters");
  if (!Account16(Slice(r, 37, 16), payment.account)) {
    return RecordRead::Damaged("the account is not 16 digits");
  }
  if (!IsBlankField(Slice(r, 53, 3)) || !IsBlankField(Slice(r, 109, 11))) {
    return RecordRead::Damaged("a fixed part of the payment line is not as the layout has it");
  }
  if (!IsDigitField(Slice(r, 56, 2)))
    return RecordRead::Damaged("the transaction code is not 2 digits");
  if (!DigitsValue(Slice(r, 58, kCentsDigits), payment.cents)) {
    return RecordRead::Damaged("the amount is not 15 digits of cents");
  }
  payment.Text(15) = WithoutFillRight(Slice(r, 2, 35));
  payment.Text(18) = WithoutFillRight(Slice(r, 73, 12));
  payment.Text(17) = WithoutFillRight(Slice(r, 85, 12));
  payment.Text(19) = WithoutFillRight(Slice(r, 97, 12));
  batch.Set(13, Slice(r, 56, 2));
  return RecordRead::Read();
}

RecordRead ReadBank30Trailer(std::string_view r, ReadTotals& totals) {
  if (r.empty() || r[0] != 'T') return RecordRead::Other("not a trailer line (\"T\")");
  if (r.size() != kLineLength - 2 || !IsBlankField(Slice(r, 24, 96)) ||
      !DigitsValue(Slice(r, 1, 4), totals.hash) ||
      !DigitsValue(Slice(r, 5, kCentsDigits), totals.cents) ||
      !DigitsValue(Slice(r, 20, 4), totals.count)) {
    return RecordRead::Damaged("the trailer is not \"T\", 23 digits and 96 spaces");
  }
  totals.has_count = totals.has_hash = true;
  totals.count_text = Slice(r, 20, 4);
  totals.hash_text = Slice(r, 1, 4);
  return RecordRead::Read();
}

}  // namespace vekturo
