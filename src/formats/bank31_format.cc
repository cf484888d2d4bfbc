// Bank 31: "@"-separated text, extension "txt"; one line per payment, each
// ending CR LF, and no header or trailer line. Every line has 112 fields, each
// followed by "@", most of them empty:
//   payment  <PDC|NPR>@NZ@<originator reference 10>@NZD@<dollars>@@<due YYYYMMDD>@
//            @@@@@@<originator particulars+code>@@@@@@<name>@@@@@
//            <base number 7 + suffix 3>@@@@@@@<bank 2 + branch 4>@@@@
//            <particulars 12><code 12><reference 11>@ then 76 more "@"
// Texts are trimmed (the originator reference is only cut); "@" and line
// breaks inside them are written as spaces. No totals are kept.
#include "formats/bank31_format.h"

#include <vector>

#include "interface/batch_context.h"
#include "output/file_system.h"
#include "output/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr int kFieldCount = 112;
constexpr char kSeparator = '@';
// The dollars are written from the amount's binary value, which holds every
// amount of up to 13 digits before the point to the cent; a larger one would
// be written as other digits than the caller's (or as "inf").
constexpr int kCentsDigits = 15;

// The text made safe for an "@"-separated line, then trimmed.
std::string Field(const std::string& text) { return Trim(ScrubField(text, kSeparator)); }

// Trimmed, cut to `width` and right-justified in it with spaces.
std::string Justified(const std::string& text, int width) {
  return PadLeft(Left(Field(text), width), width, ' ');
}

std::string DetailRecord(BatchHeader& header, const TransactionDetail& detail) {
  const std::string& account = detail.OtherPartyAccount()->Text();
  std::vector<std::string> f(kFieldCount + 1);  // f[1] to f[112]; all others empty
  f[1] = TextToDouble(header.TransactionCode()) == 52.0 ? "NPR" : "PDC";
  f[2] = "NZ";
  f[3] = Left(ScrubField(header.OriginatorReference(), kSeparator), 10);  // cut, not trimmed
  f[4] = "NZD";
  f[5] = Trim(FormatAmount13(detail.AmountValue()));  // dollars, two decimals
  f[7] = header.DueDate().Print();                    // YYYYMMDD
  f[14] = Field(header.OriginatorParticulars()) + Field(header.OriginatorCode());
  f[20] = Field(detail.OtherPartyName());                // not cut
  f[25] = account.substr(6, 7) + account.substr(13, 3);  // base 7, suffix 3
  f[32] = account.substr(0, 6);                          // bank 2, branch 4
  f[36] = Justified(detail.OtherPartyParticulars(), 12) + Justified(detail.OtherPartyCode(), 12) +
          Justified(detail.OtherPartyReference(), 11);  // 35 characters
  std::string r;
  for (int i = 1; i <= kFieldCount; ++i) r += f[i] + kSeparator;
  return r + "\r\n";
}

bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Whether a line (without its CR LF) is a payment line of this layout: 112
// fields with their fixed texts and digit fields where this layout puts them.
bool IsDetailLine(const std::string& line) {
  if (line.find('\r') != std::string::npos) return false;
  std::vector<std::string> f(1);  // f[1] onwards, as in DetailRecord
  std::string field;
  for (char c : line) {
    if (c == kSeparator) {
      f.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty() || f.size() != kFieldCount + 1) return false;
  return (f[1] == "PDC" || f[1] == "NPR") && f[2] == "NZ" && f[4] == "NZD" && f[7].size() == 8 &&
         AllDigits(f[7]) && f[25].size() == 10 && AllDigits(f[25]) && f[32].size() == 6 &&
         AllDigits(f[32]);
}

}  // namespace

int16_t Bank31Format::WriteHeader() { return DoNothing(); }

// The dates move forward with each payment, since there is no header record.
int16_t Bank31Format::WriteDetail() {
  if (!FitsDigits(WholeCents(Detail().AmountValue()), kCentsDigits)) return VEK_VALUE_DOES_NOT_FIT;
  Header().RollDatesForward();
  return WriteRecord(DetailRecord(Header(), Detail()));
}

int16_t Bank31Format::WriteTrailer() { return DoNothing(); }

// New lines go after the existing ones, once the last line shows the file is
// one of this layout's that ends with a whole line.
int16_t Bank31Format::ResumeFile() {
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
