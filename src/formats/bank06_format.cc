// Bank 06: comma-separated text, extension "blk"; one line per payment, each
// ending CR LF, and no header or trailer line.
//   payment  <amount>,<account 16>,<name 20>,<originator reference 12>,
//            <originator code 12>,<originator particulars 12>,<reference 12>,
//            <code 12>,<particulars 12>
// The amount is the caller's text with its two decimals; the account's suffix
// is always written with a 0 as its first digit. Texts are trimmed, then cut;
// commas and line breaks inside them are written as spaces. The totals are
// kept but never written.
#include "formats/bank06_format.h"

#include <vector>

#include "interface/batch_context.h"
#include "output/file_system.h"
#include "output/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr int kFieldCount = 9;
constexpr int16_t kMostPayments = 32767;

// Left(Trim(text), n), made safe for a comma-separated line first.
std::string Field(const std::string& text, int n) { return Left(Trim(ScrubField(text, ',')), n); }

// The amount as the caller gave it, without the white space around it; only
// a zero amount can carry a "-", and zero is written without it.
std::string AmountField(const std::string& amount) {
  const std::string text = Trim(amount);
  return (!text.empty() && text[0] == '-') ? text.substr(1) : text;
}

// The 16-digit account with the suffix's first digit written as 0.
std::string AccountField(const std::string& account_text) {
  return account_text.substr(0, 13) + "0" + account_text.substr(14, 2);
}

// Branch and base number, characters 3 to 13 of the account text.
double HashPart(const std::string& account_text) {
  return TextToDouble(account_text.substr(2, 11));
}

std::string DetailRecord(const BatchHeader& header, const TransactionDetail& detail) {
  std::string r = AmountField(detail.Amount());                 // not cut
  r += ',' + AccountField(detail.OtherPartyAccount()->Text());  // 16 digits
  r += ',' + Field(detail.OtherPartyName(), 20);
  r += ',' + Field(header.OriginatorReference(), 12);
  r += ',' + Field(header.OriginatorCode(), 12);
  r += ',' + Field(header.OriginatorParticulars(), 12);
  r += ',' + Field(detail.OtherPartyReference(), 12);
  r += ',' + Field(detail.OtherPartyCode(), 12);
  r += ',' + Field(detail.OtherPartyParticulars(), 12);
  return r + "\r\n";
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

std::vector<std::string> SplitAtCommas(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Whether a line (without its CR LF) is a payment line of this layout.
bool IsDetailLine(const std::string& line) {
  if (line.find('\r') != std::string::npos) return false;
  const std::vector<std::string> fields = SplitAtCommas(line);
  return fields.size() == kFieldCount && IsAmountField(fields[0]) && fields[1].size() == 16 &&
         AllDigits(fields[1]) && fields[1][13] == '0';
}

}  // namespace

int16_t Bank06Format::WriteHeader() {
  if (Header().BatchDescription().empty()) Header().SetBatchDescription("Direct Credits");
  Header().RollDatesForward();
  return DoNothing();
}

int16_t Bank06Format::WriteDetail() {
  const int16_t status = WriteRecord(DetailRecord(Header(), Detail()));
  if (status != VEK_OK) return status;
  // The count is never written; past 32767 it stays there.
  if (Totals().Count() < kMostPayments) {
    Totals().SetCount(static_cast<int16_t>(Totals().Count() + 1));
  }
  Totals().SetAmountTotal(Totals().AmountTotal() + Detail().AmountValue());
  Totals().SetHashTotal(Totals().HashTotal() + HashPart(Detail().OtherPartyAccount()->Text()));
  return VEK_OK;
}

int16_t Bank06Format::WriteTrailer() { return DoNothing(); }

// New lines go after the existing ones, once the last line shows the file is
// one of this layout's that ends with a whole line.
int16_t Bank06Format::ResumeFile() {
  const uint32_t size = Stream().Size();
  if (size == 0xFFFFFFFFu || size < 2) return VEK_WRITE_FAILED;
  std::string line_end;
  if (ReadAt(size - 2, 2, line_end) != VEK_OK || line_end != "\r\n") return VEK_WRITE_FAILED;
  std::string line;
  uint32_t start = 0;
  if (ReadLineEndingAt(size - 2, line, start) != VEK_OK) return VEK_WRITE_FAILED;
  if (!IsDetailLine(line)) return VEK_WRITE_FAILED;
  return SeekToEnd();
}

}  // namespace vekturo
