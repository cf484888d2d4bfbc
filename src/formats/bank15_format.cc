// Bank 15: fixed-width records of 160 characters, each followed by CR LF
// (162 bytes), extension "tsb".
//   header   A0<due DDMMYY>0000<date check 3><originating account 18>0000<123 spaces>
//   detail   D0<account 18>000000<cents 11><14 spaces><name 20><particulars 12>
//            <code 12><reference 12><originator name 20>0<18 spaces>N<13 spaces>
//   trailer  T<count 4><total cents 11><hash 4><140 spaces>
// Accounts are in the 18-digit form; texts are trimmed, cut and space-filled on
// the right; line breaks inside them are written as spaces. The hash total is
// the sum of the last digits of the other parties' base numbers.
#include "formats/bank15_format.h"

#include <cmath>

#include "formats/file_account.h"
#include "helpers/formatting.h"
#include "helpers/record_writer.h"
#include "output/file_system.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr uint32_t kRecordLength = 162;  // 160 characters and CR LF
constexpr int kDetailCentsDigits = 11;
constexpr int kTotalCentsDigits = 11;
constexpr int kMostDateCheck = 999;  // the header's date check has 3 digits
constexpr uint32_t kHeaderAccountAt = 15;

// Day + month + (year - 2000) of the date.
int DateCheckNumber(const CalendarDate& date) {
  return date.Day() + date.Month() + date.Year() - 2000;
}

// The due date the header will carry once WriteHeader has moved past dates
// forward, worked out without changing the header.
CalendarDate DueDateAfterRollForward(const BatchHeader& header) {
  const CalendarDate today;
  CalendarDate process = header.ProcessDate();
  if (process < today) process = today;
  CalendarDate due = header.DueDate();
  if (due < process) due = process;
  return due;
}

std::string HeaderRecord(const BatchHeader& header) {
  const CalendarDate& due = header.DueDate();
  std::string r = "A0";
  r += due.Ddmmyy();
  r += "0000";
  r += PadLeft(Trim(FormatInteger(DateCheckNumber(due), 3)), 3, '0');  // 3 digits
  r += header.OriginatorAccount()->Text18();                           // 18 digits
  r += "0000";
  r += Spaces(123);
  return r + "\r\n";
}

std::string_view DetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                              std::string& storage) {
  RecordWriter r(storage, kRecordLength);
  r.Put("D0");
  r.Put(detail.OtherPartyAccount()->Text18());  // 18 digits
  r.Put("000000");
  r.ZeroFilledCents(detail.AmountCents(), kDetailCentsDigits);  // 11 digits, zero-filled
  r.Fill(' ', 14);
  r.Padded(detail.OtherPartyName(), 20);
  r.Padded(detail.OtherPartyParticulars(), 12);
  r.Padded(detail.OtherPartyCode(), 12);
  r.Padded(detail.OtherPartyReference(), 12);
  r.Padded(header.OriginatorName(), 20);
  r.Put('0');
  r.Fill(' ', 18);
  r.Put('N');
  r.Fill(' ', 13);
  r.Put("\r\n");
  return r.Record();
}

// The trailer's count and check sum, each as it writes them: 4 digits.
std::string CountField(const BatchTotals& totals) {
  return PadLeft(Trim(FormatInteger(totals.Count(), 4)), 4, '0');
}
// Past 9999 the check sum wraps round, keeping the last four digits.
std::string HashField(const BatchTotals& totals) {
  return ZeroFilledDigits(std::fmod(totals.HashTotal(), 10000.0), 4, 4);
}

std::string TrailerRecord(const BatchTotals& totals) {
  std::string r = "T";
  r += CountField(totals);                                       // 4 digits
  r += ZeroFilledCents(totals.TotalCents(), kTotalCentsDigits);  // 11 digits
  r += HashField(totals);                                        // 4 digits
  r += Spaces(140);
  return r + "\r\n";
}

}  // namespace

// The header writes the originating account and a 3-digit date check number,
// so both must be there before any file is touched.
int16_t Bank15Format::CheckHeader() {
  const int16_t status = RequireOriginatorAccount();
  if (status != VEK_OK) return status;
  const CalendarDate due = DueDateAfterRollForward(Header());
  const int check = DateCheckNumber(due);
  if (check < 0 || check > kMostDateCheck) {
    return Problem().Blame(VEK_VALUE_DOES_NOT_FIT, VEK_PROP_DUE_DATE, due.Print(),
                           "the date check number of layout 15 (day + month + year - 2000), " +
                               std::to_string(check) + ", does not fit its 3 digits");
  }
  return VEK_OK;
}

int16_t Bank15Format::WriteHeader() {
  Header().RollDatesForward();
  return WriteRecord(HeaderRecord(Header()));
}

int16_t Bank15Format::WriteDetail() {
  // The last digit of the base number goes into the hash total. A validated
  // account holds only digits, so this refusal guards records built past
  // VekAddDetail's own check for an account.
  const BankAccount& account = *Detail().OtherPartyAccount();
  const std::string& base = account.BaseNumber();
  if (account.Text().empty() || base.empty() || !IsDigit(base.back())) {
    return Problem().Blame(VEK_BAD_CHECK_DIGIT, VEK_PROP_OTHER_PARTY_ACCOUNT, account.Dashed(),
                           "layout 15 adds the base number's last digit to the hash total, and "
                           "this account has none");
  }
  const int64_t amount = Detail().AmountCents();
  if (!WithinLimits(amount)) return VEK_VALUE_DOES_NOT_FIT;
  const int16_t status = WriteRecord(DetailRecord(Header(), Detail(), RecordBuffer()));
  if (status != VEK_OK) return status;
  CountPayment(amount, DigitValue(base.back()));
  return VEK_OK;
}

int16_t Bank15Format::WriteTrailer() { return WriteRecord(TrailerRecord(Totals())); }

std::string Bank15Format::CountAsWritten() const { return CountField(Totals()); }

std::string Bank15Format::HashAsWritten() const { return HashField(Totals()); }

std::string Bank15Format::TrailerRecordFor(const BatchTotals& totals) const {
  return TrailerRecord(totals);
}

// Reads only the last record, which must be a trailer, in a file made of whole
// records; the next record overwrites the trailer.
// The trailer's count must be the number of payment records the file's size
// shows, and the header's account property 14.
int16_t Bank15Format::ResumeFile() {
  const int16_t status = ResumeAtTrailer(kRecordLength, kRecordLength, kRecordLength);
  if (status != VEK_OK) return status;
  const uint32_t payments = Stream().Size() / kRecordLength - 2;
  if (static_cast<uint32_t>(Totals().Count()) != payments) return VEK_WRITE_FAILED;
  return CompareFileAccount(Stream(), kHeaderAccountAt,
                            std::string(Header().OriginatorAccount()->Text18()));
}

RecordRead ReadBank15Header(std::string_view r, ReadBatch& batch) {
  if (r.compare(0, 2, "A0") != 0) return RecordRead::Other("not a header record (\"A0\")");
  if (r.size() != kRecordLength - 2)
    return RecordRead::Damaged("a header record has 160 characters");
  if (!DateFromDdmmyy(Slice(r, 2, 6), batch.Value(6))) {
    return RecordRead::Damaged("the due date is not a date DDMMYY");
  }
  const std::string& due = batch.Value(6);
  const int64_t check = LenientInteger(due.substr(6, 2)) + LenientInteger(due.substr(4, 2)) +
                        LenientInteger(due.substr(0, 4)) - 2000;
  int64_t written = 0;
  if (Slice(r, 8, 4) != "0000" || !DigitsValue(Slice(r, 12, 3), written) || written != check) {
    return RecordRead::Damaged("the date check does not match the due date");
  }
  if (!Account18(Slice(r, 15, 18), batch.Value(14))) {
    return RecordRead::Damaged("the originating account is not in the 18-digit form");
  }
  if (Slice(r, 33, 4) != "0000" || !IsBlankField(Slice(r, 37, 123))) {
    return RecordRead::Damaged("the header does not end in 0000 and 123 spaces");
  }
  return RecordRead::Read();
}

RecordRead ReadBank15Detail(std::string_view r, ReadPayment& payment, ReadBatch& batch) {
  if (r.compare(0, 2, "D0") != 0) return RecordRead::Other("not a payment record (\"D0\")");
  if (r.size() != kRecordLength - 2)
    return RecordRead::Damaged("a payment record has 160 characters");
  if (!Account18(Slice(r, 2, 18), payment.account)) {
    return RecordRead::Damaged("the account is not in the 18-digit form");
  }
  if (Slice(r, 20, 6) != "000000" || !IsBlankField(Slice(r, 37, 14)) || r[127] != '0' ||
      !IsBlankField(Slice(r, 128, 18)) || r[146] != 'N' || !IsBlankField(Slice(r, 147, 13))) {
    return RecordRead::Damaged("a fixed part of the payment record is not as the layout has it");
  }
  if (!DigitsValue(Slice(r, 26, kDetailCentsDigits), payment.cents)) {
    return RecordRead::Damaged("the amount is not 11 digits of cents");
  }
  payment.Text(15) = WithoutFillRight(Slice(r, 51, 20));
  payment.Text(18) = WithoutFillRight(Slice(r, 71, 12));
  payment.Text(17) = WithoutFillRight(Slice(r, 83, 12));
  payment.Text(19) = WithoutFillRight(Slice(r, 95, 12));
  batch.Set(7, WithoutFillRight(Slice(r, 107, 20)));
  return RecordRead::Read();
}

RecordRead ReadBank15Trailer(std::string_view r, ReadTotals& totals) {
  if (r.empty() || r[0] != 'T') return RecordRead::Other("not a trailer record (\"T\")");
  if (r.size() != kRecordLength - 2 || !IsBlankField(Slice(r, 20, 140)) ||
      !DigitsValue(Slice(r, 1, 4), totals.count) ||
      !DigitsValue(Slice(r, 5, kTotalCentsDigits), totals.cents) ||
      !DigitsValue(Slice(r, 16, 4), totals.hash)) {
    return RecordRead::Damaged("the trailer is not \"T\", 19 digits and 140 spaces");
  }
  totals.has_count = totals.has_hash = true;
  totals.count_text = Slice(r, 1, 4);
  totals.hash_text = Slice(r, 16, 4);
  return RecordRead::Read();
}

}  // namespace vekturo
