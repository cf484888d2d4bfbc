// Bank 03, branches other than 1353: one line of 180 characters and CR LF per
// payment, extension "dbk"; no header line and no trailer line.
//   detail   D000000<account 18><code 2><DC or DD><cents 15><name 20>
//            <particulars 12><code 12><reference 12><originating account 18>
//            <originator name 20><42 spaces>
// Accounts are in the 18-digit form and texts in capitals. The other party's
// texts are cut, not trimmed (leading blanks stay); the originator's name is
// cut, then trimmed. Line breaks inside texts are written as spaces. A
// continued file gets its new lines after its last byte, once its size and its
// last line show that it holds whole lines of this layout.
#include "formats/bank03_format.h"

#include "formats/file_account.h"
#include "helpers/formatting.h"
#include "output/file_system.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr int kCentsDigits = 12;        // of the 15-digit amount field
constexpr uint32_t kRecordBytes = 182;  // 180 characters and CR LF

constexpr std::size_t kDetailLength = 182;  // 180 characters and CR LF
constexpr std::size_t kOriginatorAccountAt = 100;

// Capitals, cut to n, space-filled on the right to n; not trimmed.
void AppendField(std::string& record, const FieldText& text, int n) {
  const std::string::size_type at = record.size();
  AppendCut(record, text, n);
  for (std::string::size_type i = at; i < record.size(); ++i) {
    if (record[i] >= 'a' && record[i] <= 'z') record[i] = static_cast<char>(record[i] - 'a' + 'A');
  }
  record.append(at + n - record.size(), ' ');
}

const std::string& DetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                                std::string& r) {
  const bool credit = header.IsCreditBatch();
  const std::string cents = CentsDigits(detail.AmountCents(), kCentsDigits);
  const std::string originator =
      Trim(Left(ToUpper(ScrubField(std::string(header.OriginatorName().Text()))), 20));
  r.clear();
  r.reserve(kDetailLength);
  r += "D000000";
  detail.OtherPartyAccount()->AppendText18(r);  // 18 digits
  r += header.TransactionCode2();               // 2 digits: "00", "50", "52"
  r += credit ? "DC" : "DD";
  r += PadLeft(cents, 15, '0');  // 15, zero-filled
  AppendField(r, detail.OtherPartyName(), 20);
  AppendField(r, detail.OtherPartyParticulars(), 12);
  AppendField(r, detail.OtherPartyCode(), 12);
  AppendField(r, detail.OtherPartyReference(), 12);
  header.OriginatorAccount()->AppendText18(r);  // 18 digits
  r += PadRight(originator, 20, ' ');           // cut to 20, then trimmed
  r.append(42, ' ');
  return r += "\r\n";
}

}  // namespace

// Every line carries the originating account.
int16_t Bank03Format::CheckHeader() { return RequireOriginatorAccount(); }

// Nothing is written: the layout has no header line.
int16_t Bank03Format::WriteHeader() {
  if (Header().BatchDescription().Empty()) Header().SetBatchDescription("Direct Credits");
  Header().RollDatesForward();
  return VEK_OK;
}

int16_t Bank03Format::WriteDetail() {
  // The originating account can have been emptied since the header.
  const int16_t account_status = RequireOriginatorAccount();
  if (account_status != VEK_OK) return account_status;
  const int16_t paid_status = RequireOtherPartyAccount();
  if (paid_status != VEK_OK) return paid_status;
  if (!WithinLimits(Detail().AmountCents())) return VEK_VALUE_DOES_NOT_FIT;
  const int16_t status = WriteRecord(DetailRecord(Header(), Detail(), RecordBuffer()));
  // No trailer writes them, but the batch's figures are kept as in every
  // layout: properties 31-33 tell them as the layout the settings name writes them.
  if (status == VEK_OK) CountPayment(Detail().AmountCents(), 0.0);
  return status;
}

// Nothing is written: the layout has no trailer line.
int16_t Bank03Format::WriteTrailer() { return DoNothing(); }

// New lines follow the old ones. A file that is not whole lines of this layout
// (a foreign file, or one cut short) is refused, so that nothing is appended
// to it; only the last line is read.
int16_t Bank03Format::ResumeFile() {
  const uint32_t size = Stream().Size();
  if (size == kUnknownSize || size == 0 || size % kRecordBytes != 0) return VEK_WRITE_FAILED;
  std::string last;
  if (ReadAt(size - kRecordBytes, kRecordBytes, last) != VEK_OK) return VEK_WRITE_FAILED;
  if (last.compare(kRecordBytes - 2, 2, "\r\n") != 0 ||
      !ReadsAsPayment(last.substr(0, kRecordBytes - 2))) {
    return VEK_WRITE_FAILED;
  }
  // Every line holds the originating account, after the other party's texts.
  std::string account;
  Header().OriginatorAccount()->AppendText18(account);
  const int16_t same = CompareAccountField(last.substr(kOriginatorAccountAt, 18), account);
  if (same != VEK_OK) return same;
  return SeekToEnd();
}

RecordRead ReadBank03Detail(std::string_view r, ReadPayment& payment, ReadBatch& batch) {
  if (r.compare(0, 7, "D000000") != 0) return RecordRead::Other("not a payment line (\"D000000\")");
  if (r.size() != kRecordBytes - 2) return RecordRead::Damaged("a payment line has 180 characters");
  if (!Account18(Slice(r, 7, 18), payment.account)) {
    return RecordRead::Damaged("the account is not in the 18-digit form");
  }
  const std::string_view code = Slice(r, 25, 2);
  const std::string_view kind = Slice(r, 27, 2);
  if (!IsDigitField(code) || (kind != "DC" && kind != "DD")) {
    return RecordRead::Damaged("the transaction code is not 2 digits and DC or DD");
  }
  if (!DigitsValue(Slice(r, 29, 15), payment.cents)) {
    return RecordRead::Damaged("the amount is not 15 digits of cents");
  }
  if (!Account18(Slice(r, 100, 18), batch.Value(14))) {
    return RecordRead::Damaged("the originating account is not in the 18-digit form");
  }
  if (!IsBlankField(Slice(r, 138, 42)))
    return RecordRead::Damaged("the line does not end in 42 spaces");
  // The texts are cut, not trimmed: only the fill on the right goes.
  payment.Text(15) = WithoutFillRight(Slice(r, 44, 20));
  payment.Text(18) = WithoutFillRight(Slice(r, 64, 12));
  payment.Text(17) = WithoutFillRight(Slice(r, 76, 12));
  payment.Text(19) = WithoutFillRight(Slice(r, 88, 12));
  batch.Set(13, code);
  batch.Set(7, WithoutFillRight(Slice(r, 118, 20)));
  return RecordRead::Read();
}

}  // namespace vekturo
