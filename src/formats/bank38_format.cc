// Bank 38: comma-separated text, extension "kbb"; every line ends CR LF.
//   header   1,<further 1>,<customer number>,<further 2>,<originating account 16>,7,
//            <today YYMMDD>,<today YYMMDD>,<further 3>,
//   detail   2,<account 16>,<payment code>,<cents>,<payee name 20>,,,,,
//            <originator name 20>,<originator code>,<originator reference>,,
//   trailer  3,<total cents>,<count>,<hash, 11 digits>
// Header and detail fields each end with a comma, the last one included; the
// trailer has none after its last field. Texts are written as given, neither
// trimmed nor filled, the two names cut to 20; commas and line breaks inside
// them are written as spaces. The texts come from the payment's own
// properties (originator name, code and reference, payee name, transaction
// code); where one is empty, the value every other layout writes takes its
// place (the batch's name 7, code 9, reference 10 and transaction code 13,
// the payee's name 15), so that a payment is never written without them.
#include "formats/bank38_format.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "formats/file_account.h"
#include "helpers/formatting.h"
#include "helpers/record_writer.h"
#include "output/file_system.h"
#include "records/calendar_date.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// A line with texts of usual lengths; longer ones make the string grow.
constexpr std::size_t kDetailReserve = 160;

// Payment properties this layout writes.
constexpr int kPaymentOriginatorName = 21;
constexpr int kPaymentOriginatorCode = 22;
constexpr int kPaymentOriginatorReference = 23;
constexpr int kPaymentOtherPartyName = 25;
constexpr int kPaymentTransactionCode = 29;

// A caller's text as a field: whole, but unable to add a field or a line.
std::string Field(const std::string& text) { return ScrubField(text, ','); }

// The payment's own text of `property`, or `batch_value` where it is empty.
const FieldText& OwnOr(const TransactionDetail& detail, int property,
                       const FieldText& batch_value) {
  const FieldText& own = detail.PaymentText(property);
  return own.Empty() ? batch_value : own;
}

std::string HeaderRecord(const BatchHeader& header, const std::string& yymmdd) {
  std::string r = "1,";
  r += ',';                                       // empty
  r += Field(header.CustomerNumber()) + ',';      // as given
  r += ',';                                       // empty
  r += header.OriginatorAccount()->Text() + ',';  // 16 digits
  r += "7,";
  r += yymmdd + ',';  // today
  r += yymmdd + ',';  // today again
  r += ',';           // empty
  return r + "\r\n";
}

std::string_view DetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                              int64_t cents, std::string& storage) {
  constexpr int kWhole = std::numeric_limits<int>::max();  // not cut
  RecordWriter r(storage, kDetailReserve);
  r.Put("2,");
  r.Put(detail.OtherPartyAccount()->Text());  // 16 digits
  r.Put(',');
  const FieldText& own_code = detail.PaymentText(kPaymentTransactionCode);
  if (own_code.Empty()) {
    r.Put(header.TransactionCode2());  // 2 digits
  } else {
    r.Cut(own_code, kWhole, ',');  // as given
  }
  r.Put(',');
  r.CentsDigits(cents);  // at most 12 digits
  r.Put(',');
  r.Cut(OwnOr(detail, kPaymentOtherPartyName, detail.OtherPartyName()), 20,
        ',');      // cut, not trimmed
  r.Put(",,,,,");  // four empty fields
  r.Cut(OwnOr(detail, kPaymentOriginatorName, header.OriginatorName()), 20,
        ',');  // cut, not trimmed
  r.Put(',');
  r.Cut(OwnOr(detail, kPaymentOriginatorCode, header.OriginatorCode()), kWhole,
        ',');  // as given
  r.Put(',');
  r.Cut(OwnOr(detail, kPaymentOriginatorReference, header.OriginatorReference()), kWhole,
        ',');   // as given
  r.Put(",,");  // empty field
  r.Put("\r\n");
  return r.Record();
}

std::string TrailerRecord(const BatchTotals& totals) {
  std::string r = "3";
  r += ',' + CentsDigits(totals.TotalCents());              // at most 15 digits
  r += ',' + FormatInteger(totals.Count(), 0);              // no leading zeros
  r += ',' + ZeroFilledDigits(totals.HashTotal(), 11, 11);  // exactly 11 digits
  return r + "\r\n";                                        // no comma at the end
}

}  // namespace

int16_t Bank38Format::CheckHeader() { return RequireOriginatorAccount(); }

int16_t Bank38Format::WriteHeader() {
  return WriteRecord(HeaderRecord(Header(), CalendarDate().Yymmdd()));
}

int16_t Bank38Format::WriteDetail() {
  const int64_t cents = Detail().AmountCents();
  if (!WithinLimits(cents)) return VEK_VALUE_DOES_NOT_FIT;
  const int16_t status = WriteRecord(DetailRecord(Header(), Detail(), cents, RecordBuffer()));
  if (status != VEK_OK) return status;
  CountPayment(cents, BranchAndBaseHash(*Detail().OtherPartyAccount()));
  return VEK_OK;
}

int16_t Bank38Format::WriteTrailer() { return WriteRecord(TrailerRecord(Totals())); }

std::string Bank38Format::CountAsWritten() const {
  return FieldOf(TrailerRecord(Totals()), ',', 2);
}

std::string Bank38Format::HashAsWritten() const { return FieldOf(TrailerRecord(Totals()), ',', 3); }

// A continued file keeps every old line, trailer included: the new payments
// and a trailer of their own follow it, so the new trailer counts only this
// run's payments. Only a file that begins with a header of this layout, for
// the same originating account, and ends with a trailer of this layout is
// continued; a foreign file or a run cut short is not.
int16_t Bank38Format::ResumeFile() {
  std::string first;
  if (ReadFirstLine(first) != VEK_OK) return VEK_WRITE_FAILED;
  ReadBatch header;
  if (first.find('\r') != std::string::npos || !ReadBank38Header(first, header).ok()) {
    return VEK_WRITE_FAILED;
  }
  if (ResumeAfterLastLine(LastRecord::kTrailer) != VEK_OK) return VEK_WRITE_FAILED;
  return CompareAccountField(header.Value(VEK_PROP_ORIGINATOR_ACCOUNT),
                             Header().OriginatorAccount()->Text());
}

// The file's first line without its CR LF; 13 when no CR LF ends it.
int16_t Bank38Format::ReadFirstLine(std::string& line) {
  constexpr uint32_t kPiece = 256;
  const uint32_t size = Stream().Size();
  if (size == kUnknownSize) return VEK_WRITE_FAILED;
  line.clear();
  for (uint32_t at = 0; at < size; at += kPiece) {
    std::string piece;
    if (ReadAt(at, std::min(kPiece, size - at), piece) != VEK_OK) return VEK_WRITE_FAILED;
    line += piece;
    const std::string::size_type end = line.find("\r\n");
    if (end != std::string::npos) {
      line.resize(end);
      return VEK_OK;
    }
  }
  return VEK_WRITE_FAILED;
}

RecordRead ReadBank38Header(std::string_view line, ReadBatch& batch) {
  const FieldList f(line, ',');
  if (f[0] != "1") return RecordRead::Other("not a header line (\"1\")");
  // Every field is followed by a comma: the split leaves an empty piece last.
  if (f.size() != 10 || !f.back().empty()) {
    return RecordRead::Damaged("a header line has 9 fields, each followed by a comma");
  }
  if (!Account16(f[4], batch.Value(14))) {
    return RecordRead::Damaged("the originating account is not 16 digits");
  }
  std::string date;
  if (f[5] != "7" || !DateFromYymmdd(f[6], date) || !DateFromYymmdd(f[7], date)) {
    return RecordRead::Damaged("fields 6 to 8 are not 7 and two dates YYMMDD");
  }
  batch.Set(12, f[2]);
  return RecordRead::Read();
}

RecordRead ReadBank38Detail(std::string_view line, ReadPayment& payment, ReadBatch&) {
  const FieldList f(line, ',');
  if (f[0] != "2") return RecordRead::Other("not a payment line (\"2\")");
  if (f.size() != 14 || !f.back().empty()) {
    return RecordRead::Damaged("a payment line has 13 fields, each followed by a comma");
  }
  if (!Account16(f[1], payment.account)) return RecordRead::Damaged("the account is not 16 digits");
  if (!DigitsValue(f[3], payment.cents)) {
    return RecordRead::Damaged("the amount is not cents in digits");
  }
  payment.Text(kPaymentTransactionCode) = f[2];
  payment.Text(kPaymentOtherPartyName) = f[4];
  payment.Text(kPaymentOriginatorName) = f[9];
  payment.Text(kPaymentOriginatorCode) = f[10];
  payment.Text(kPaymentOriginatorReference) = f[11];
  return RecordRead::Read();
}

}  // namespace vekturo
