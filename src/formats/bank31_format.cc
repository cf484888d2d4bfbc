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

#include <limits>
#include <vector>

#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr int kFieldCount = 112;
constexpr char kSeparator = '@';
// A line with texts of usual lengths; longer ones make the string grow.
constexpr std::size_t kDetailReserve = 320;

// Every field is followed by "@", most of them empty: after each written
// field, the "@" of the empty ones up to the next.
void Separators(std::string& record, int count) { record.append(count, kSeparator); }

// The text made safe for an "@"-separated line, then trimmed; not cut.
void AppendField(std::string& record, const FieldText& text) {
  AppendTrimmed(record, text, std::numeric_limits<int>::max(), kSeparator);
}

// Trimmed, cut to `width` and right-justified in it with spaces.
void AppendJustified(std::string& record, const FieldText& text, int width) {
  const std::string::size_type at = record.size();
  AppendTrimmed(record, text, width, kSeparator);
  record.insert(at, at + width - record.size(), ' ');
}

const std::string& DetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                                std::string& r) {
  const std::string& account = detail.OtherPartyAccount()->Text();
  r.clear();
  r.reserve(kDetailReserve);
  r += header.TransactionCodeValue() == 52 ? "NPR" : "PDC";    // field 1
  r += "@NZ@";                                                 // 2
  AppendCut(r, header.OriginatorReference(), 10, kSeparator);  // 3: cut, not trimmed
  r += "@NZD@";                                                // 4
  r += CentsAsDollars(detail.AmountCents());                   // 5: two decimals
  Separators(r, 2);                                            // 6 empty
  r += header.DueDate().Print();                               // 7: YYYYMMDD
  Separators(r, 7);                                            // 8-13 empty
  AppendField(r, header.OriginatorParticulars());              // 14: particulars
  AppendField(r, header.OriginatorCode());                     //     and code
  Separators(r, 6);                                            // 15-19 empty
  AppendField(r, detail.OtherPartyName());                     // 20: not cut
  Separators(r, 5);                                            // 21-24 empty
  r.append(account, 6, 10);                                    // 25: base 7, suffix 3
  Separators(r, 7);                                            // 26-31 empty
  r.append(account, 0, 6);                                     // 32: bank 2, branch 4
  Separators(r, 4);                                            // 33-35 empty
  AppendJustified(r, detail.OtherPartyParticulars(), 12);      // 36: 35 characters
  AppendJustified(r, detail.OtherPartyCode(), 12);
  AppendJustified(r, detail.OtherPartyReference(), 11);
  Separators(r, kFieldCount - 35);  // 37-112 empty
  return r += "\r\n";
}

}  // namespace

int16_t Bank31Format::WriteHeader() { return DoNothing(); }

// The dates move forward with each payment, since there is no header record.
int16_t Bank31Format::WriteDetail() {
  if (!WithinLimits(Detail().AmountCents())) return VEK_VALUE_DOES_NOT_FIT;
  Header().RollDatesForward();
  const int16_t status = WriteRecord(DetailRecord(Header(), Detail(), RecordBuffer()));
  // No trailer writes them, but the batch's figures are kept as in every
  // layout: properties 31-33 tell them as the layout the settings name writes them.
  if (status == VEK_OK) CountPayment(Detail().AmountCents(), 0.0);
  return status;
}

int16_t Bank31Format::WriteTrailer() { return DoNothing(); }

// New lines go after the existing ones, once the last line shows the file is
// one of this layout's that ends with a whole line.
int16_t Bank31Format::ResumeFile() { return ResumeAfterLastLine(LastRecord::kPayment); }

RecordRead ReadBank31Detail(std::string_view line, ReadPayment& payment, ReadBatch& batch) {
  const FieldList f(line, kSeparator);
  // Every field is followed by "@": the split leaves an empty piece last.
  if (f[0] != "PDC" && f[0] != "NPR") return RecordRead::Other("not a payment line (PDC or NPR)");
  if (f.size() != kFieldCount + 1 || !f.back().empty()) {
    return RecordRead::Damaged("a payment line has 112 fields, each followed by @");
  }
  if (f[1] != "NZ" || f[3] != "NZD")
    return RecordRead::Damaged("fields 2 and 4 are not NZ and NZD");
  int64_t dollars = 0;
  if (f[4].size() < 4 || f[4][f[4].size() - 3] != '.' ||
      !DigitsValue(f[4].substr(0, f[4].size() - 3), dollars) ||
      !DollarsValue(f[4], payment.cents)) {
    return RecordRead::Damaged("the amount is not dollars with two decimals");
  }
  if (!DateFromYyyymmdd(f[6], batch.Value(6))) {
    return RecordRead::Damaged("the due date is not a date YYYYMMDD");
  }
  char account[16];  // field 32's bank and branch, then field 25's base and suffix
  if (f[24].size() == 10 && f[31].size() == 6) {
    f[31].copy(account, 6);
    f[24].copy(account + 6, 10);
  }
  if (f[24].size() != 10 || f[31].size() != 6 ||
      !Account16(std::string_view(account, sizeof account), payment.account)) {
    return RecordRead::Damaged("the account is not 6 digits in field 32 and 10 in field 25");
  }
  if (f[35].size() != 35) return RecordRead::Damaged("field 36 has 35 characters");
  payment.Text(18) = WithoutFillLeft(f[35].substr(0, 12));
  payment.Text(17) = WithoutFillLeft(f[35].substr(12, 12));
  payment.Text(19) = WithoutFillLeft(f[35].substr(24, 11));
  payment.Text(15) = f[19];
  batch.Set(10, f[2]);
  batch.Set(8, f[13]);
  // PDC stands for 50 and for 00 alike: only NPR tells the code.
  if (f[0] == "NPR") batch.Set(13, "52");
  return RecordRead::Read();
}

}  // namespace vekturo
