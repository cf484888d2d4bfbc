// Bank 12: comma-separated text, extension "csv"; one record per payment and
// no header or trailer record. Records are separated, not ended, by CR LF:
// every record but the file's first starts with CR LF, so the file never ends
// with one.
//   payment  <description 20>,<due YYYY/MM/DD>,<originating account 16>,<amount>,
//            <particulars 12>,<code 12>,<reference 12>,<account 16>,
//            <originator particulars 12>,<originator code 12>,
//            <originator reference 12>,<name 32>
// The amount is the caller's text with its two decimals. Texts are trimmed,
// then cut; commas and line breaks inside them are written as spaces. The
// totals are kept but never written.
#include "formats/bank12_format.h"

#include <vector>

#include "interface/batch_context.h"
#include "output/file_system.h"
#include "output/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr int kFieldCount = 12;
constexpr int16_t kMostPayments = 32767;

// Left(Trim(text), n), made safe for a comma-separated record first.
std::string Field(const std::string& text, int n) { return Left(Trim(ScrubField(text, ',')), n); }

// The amount as the caller gave it, without the white space around it; only
// a zero amount can carry a "-", and zero is written without it.
std::string AmountField(const std::string& amount) {
  const std::string text = Trim(amount);
  return (!text.empty() && text[0] == '-') ? text.substr(1) : text;
}

// YYYYMMDD as YYYY/MM/DD.
std::string SlashedDate(const std::string& yyyymmdd) {
  return yyyymmdd.substr(0, 4) + "/" + yyyymmdd.substr(4, 2) + "/" + yyyymmdd.substr(6, 2);
}

// Branch and base number, characters 3 to 13 of the account text.
double HashPart(const std::string& account_text) {
  return TextToDouble(account_text.substr(2, 11));
}

std::string DetailRecord(BatchHeader& header, const TransactionDetail& detail) {
  std::string r = Field(header.BatchDescription(), 20);
  r += ',' + SlashedDate(header.DueDate().Print());  // YYYY/MM/DD
  r += ',' + header.OriginatorAccount()->Text();     // 16 digits
  r += ',' + AmountField(detail.Amount());           // not cut
  r += ',' + Field(detail.OtherPartyParticulars(), 12);
  r += ',' + Field(detail.OtherPartyCode(), 12);
  r += ',' + Field(detail.OtherPartyReference(), 12);
  r += ',' + detail.OtherPartyAccount()->Text();  // 16 digits
  r += ',' + Field(header.OriginatorParticulars(), 12);
  r += ',' + Field(header.OriginatorCode(), 12);
  r += ',' + Field(header.OriginatorReference(), 12);
  r += ',' + Field(detail.OtherPartyName(), 32);
  return r;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// An optional "+", digits (possibly none), a point and two digits: what
// AmountField makes of any amount the detail accepts.
bool IsAmountField(const std::string& text) {
  const std::string::size_type i = (!text.empty() && text[0] == '+') ? 1 : 0;
  if (text.size() < i + 3) return false;
  const std::string::size_type point = text.size() - 3;
  return AllDigits(text.substr(i, point - i)) && text[point] == '.' && IsDigit(text[point + 1]) &&
         IsDigit(text[point + 2]);
}

bool IsSlashedDate(const std::string& text) {
  return text.size() == 10 && text[4] == '/' && text[7] == '/' &&
         AllDigits(text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2));
}

bool IsAccountField(const std::string& text) { return text.size() == 16 && AllDigits(text); }

std::vector<std::string> SplitAtCommas(const std::string& record) {
  std::vector<std::string> fields(1);
  for (char c : record) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Whether a record (without a line end) is a payment record of this layout.
bool IsDetailRecord(const std::string& record) {
  if (record.find('\r') != std::string::npos) return false;
  const std::vector<std::string> fields = SplitAtCommas(record);
  return fields.size() == kFieldCount && IsSlashedDate(fields[1]) && IsAccountField(fields[2]) &&
         IsAmountField(fields[3]) && IsAccountField(fields[7]);
}

}  // namespace

int16_t Bank12Format::CheckHeader() { return RequireOriginatorAccount(); }

int16_t Bank12Format::WriteHeader() {
  if (Header().BatchDescription().empty()) Header().SetBatchDescription("Direct Credits");
  Header().RollDatesForward();
  return DoNothing();
}

int16_t Bank12Format::WriteDetail() {
  // The originating account can have been emptied since the header; a record
  // without it would not be one of this layout's.
  const int16_t account_status = RequireOriginatorAccount();
  if (account_status != VEK_OK) return account_status;
  const std::string separator = first_record_ ? "" : "\r\n";
  const int16_t status = WriteRecord(separator + DetailRecord(Header(), Detail()));
  if (status != VEK_OK) return status;
  first_record_ = false;
  // The count is never written; past 32767 it stays there.
  if (Totals().Count() < kMostPayments) {
    Totals().SetCount(static_cast<int16_t>(Totals().Count() + 1));
  }
  Totals().SetAmountTotal(Totals().AmountTotal() + Detail().AmountValue());
  Totals().SetHashTotal(Totals().HashTotal() + HashPart(Detail().OtherPartyAccount()->Text()));
  return VEK_OK;
}

int16_t Bank12Format::WriteTrailer() { return DoNothing(); }

// New records go after the existing ones, each starting with CR LF, once the
// last record shows the file is one of this layout's: a whole payment record
// with no line end after it.
int16_t Bank12Format::ResumeFile() {
  const uint32_t size = Stream().Size();
  if (size == 0xFFFFFFFFu || size == 0) return VEK_WRITE_FAILED;
  std::string record;
  uint32_t start = 0;
  if (ReadLineEndingAt(size, record, start) != VEK_OK) return VEK_WRITE_FAILED;
  if (!IsDetailRecord(record)) return VEK_WRITE_FAILED;
  if (start > 0) {
    std::string separator;
    if (start < 2 || ReadAt(start - 2, 2, separator) != VEK_OK || separator != "\r\n") {
      return VEK_WRITE_FAILED;
    }
  }
  WriteHeader();
  first_record_ = false;
  return SeekToEnd();
}

}  // namespace vekturo
