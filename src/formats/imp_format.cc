// imp: fixed-width lines of 135 characters, each ending CR LF (137 bytes), and
// no trailer line: the first line is the batch summary. A new file starts with
// a placeholder of 135 spaces in its place, which the trailer writes over once
// the count and total are known.
//   summary  1NZHSBC<originator particulars 12>PS1<count 6><total 17>
//            <due YYYYMMDD>APO<originator name + reference 24>A<53 spaces>1
//   detail   2<sequence 12>ANZD<amount 16><8 spaces><bank and branch 6>
//            <2 spaces><account 16><12 spaces><name 20><reference 12>
//            <26 spaces>
// Amounts are dollars with two decimals, zero-filled on the left; the count is
// zero-filled, the sequence number space-filled. Texts are trimmed, cut and
// space-filled on the right, with line breaks inside them written as spaces.
#include "formats/imp_format.h"

#include <algorithm>

#include "formats/layout_readers.h"
#include "formats/layout_row.h"
#include "helpers/formatting.h"
#include "output/file_system.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr int kLineLength = 135;
constexpr uint32_t kRecordBytes = 137;  // 135 characters and CR LF
constexpr uint32_t kLinesPerRead = 64;  // detail lines read at a time on resume

// Dollars with two decimals, zero-filled on the left to `width`. Formed from
// the whole cents, so that the rounding noise of a sum never shows.
std::string Dollars(int64_t cents, int width) { return ZeroFilledDollars(cents, width); }

std::string PlaceholderRecord() { return Spaces(kLineLength) + "\r\n"; }

// The summary's count as it writes it: 6 digits.
std::string CountField(const BatchTotals& totals) {
  return PadLeft(FormatInteger(totals.Count(), 0), 6, '0');
}

std::string SummaryRecord(const BatchHeader& header, const BatchTotals& totals) {
  std::string r = "1NZHSBC";
  r += PaddedField(std::string(header.OriginatorParticulars().Text()), 12);
  r += "PS1";
  r += CountField(totals);                // 6, zero-filled
  r += Dollars(totals.TotalCents(), 17);  // 17, zero-filled
  r += header.DueDate().Print();          // YYYYMMDD
  r += "APO";
  // Name and reference joined as stored; only the joined text is trimmed.
  r += PaddedField(std::string(header.OriginatorName().Text()) +
                       std::string(header.OriginatorReference().Text()),
                   24);
  r += "A";
  r += Spaces(53);
  r += "1";
  return r + "\r\n";
}

const std::string& DetailRecord(const TransactionDetail& detail, int16_t sequence, std::string& r) {
  const std::string& account = detail.OtherPartyAccount()->Text();
  r.clear();
  r.reserve(kRecordBytes);
  r += '2';
  r += PadLeft(FormatInteger(sequence, 0), 12, ' ');  // 12, space-filled
  r += "ANZD";
  r += Dollars(detail.AmountCents(), 16);  // 16, zero-filled
  r.append(8, ' ');
  r.append(account, 0, 6);  // bank and branch
  r.append(2, ' ');
  r += account;  // 16 digits
  r.append(12, ' ');
  AppendPadded(r, detail.OtherPartyName(), 20);
  AppendPadded(r, detail.OtherPartyReference(), 12);
  r.append(26, ' ');
  return r += "\r\n";
}

// "ddd.dd" with `whole_digits` digits before the point, as Dollars writes it.
bool IsDollarField(std::string_view field, std::size_t whole_digits) {
  return field.size() == whole_digits + 3 && IsDigitField(field.substr(0, whole_digits)) &&
         field[whole_digits] == '.' && IsDigitField(field.substr(whole_digits + 1));
}

bool EndsLine(const std::string& record) {
  return record.size() == kRecordBytes && record.compare(kLineLength, 2, "\r\n") == 0;
}

}  // namespace

int16_t ImpFormat::WriteHeader() { return WriteRecord(PlaceholderRecord()); }

int16_t ImpFormat::WriteDetail() {
  const int64_t amount = Detail().AmountCents();
  if (!WithinLimits(amount)) return VEK_VALUE_DOES_NOT_FIT;
  const int16_t sequence = static_cast<int16_t>(Totals().Count() + 1);
  const int16_t status = WriteRecord(DetailRecord(Detail(), sequence, RecordBuffer()));
  if (status != VEK_OK) return status;
  Totals().SetCount(sequence);
  Totals().SetTotalCents(AddCents(Totals().TotalCents(), amount));
  return VEK_OK;
}

// Writes the summary over the first line. A summary that failed puts the
// stream back at the end of the file, where a further detail belongs should
// the caller go on; once it is written the file is complete and is closed.
int16_t ImpFormat::WriteTrailer() {
  Header().RollDatesForward();
  const std::string summary = SummaryRecord(Header(), Totals());
  if (summary.size() != kRecordBytes) return VEK_WRITE_FAILED;
  if (Stream().Seek(0, 0) != VEK_OK) return VEK_WRITE_FAILED;
  const int16_t status = WriteRecord(summary);
  if (status != VEK_OK) SeekToEnd();
  return status;
}

std::string ImpFormat::CountAsWritten() const { return CountField(Totals()); }

// Continues a file in whole lines. A finished file is read no further than its
// summary, whose count must match the detail lines the file holds. A file
// whose first line is still the placeholder (a run that stopped before its
// trailer) takes its count and total from its detail lines, which must be
// numbered 1, 2, 3 and so on.
int16_t ImpFormat::ResumeFile() {
  const uint32_t size = Stream().Size();
  if (size == kUnknownSize || size == 0 || size % kRecordBytes != 0) return VEK_WRITE_FAILED;
  const uint32_t detail_lines = size / kRecordBytes - 1;
  if (detail_lines > static_cast<uint32_t>(Layout().most_payments)) return VEK_WRITE_FAILED;
  std::string first;
  if (ReadAt(0, kRecordBytes, first) != VEK_OK) return VEK_WRITE_FAILED;
  BatchTotals restored;
  if (first == PlaceholderRecord()) {
    if (SumDetails(detail_lines, restored) != VEK_OK) return VEK_WRITE_FAILED;
  } else if (!RestoreFromSummary(first, detail_lines, restored)) {
    return VEK_WRITE_FAILED;
  }
  Totals() = restored;
  return SeekToEnd();
}

// The summary's count must be the number of detail lines, within the row's
// most payments; its total becomes the batch's.
bool ImpFormat::RestoreFromSummary(const std::string& record, uint32_t detail_lines,
                                   BatchTotals& totals) const {
  ReadBatch batch;
  ReadTotals summary;
  if (!EndsLine(record) ||
      !Layout().reading->summary(record.substr(0, kLineLength), batch, summary).ok() ||
      summary.count > Layout().most_payments ||
      static_cast<uint32_t>(summary.count) != detail_lines) {
    return false;
  }
  totals.SetCount(static_cast<int16_t>(summary.count));
  totals.SetTotalCents(summary.cents);
  return true;
}

int16_t ImpFormat::SumDetails(uint32_t detail_lines, BatchTotals& totals) {
  int16_t sequence = 0;
  int64_t cents = 0;
  for (uint32_t line = 0; line < detail_lines; line += kLinesPerRead) {
    const uint32_t lines = std::min(kLinesPerRead, detail_lines - line);
    std::string block;
    const uint32_t offset = (line + 1) * kRecordBytes;  // after the placeholder
    if (ReadAt(offset, lines * kRecordBytes, block) != VEK_OK) return VEK_WRITE_FAILED;
    for (uint32_t i = 0; i < lines; ++i) {
      const std::string record = block.substr(i * kRecordBytes, kRecordBytes);
      ++sequence;
      ReadPayment payment;
      ReadBatch batch;
      if (!EndsLine(record) ||
          !Layout().reading->detail(record.substr(0, kLineLength), payment, batch).ok() ||
          payment.sequence != sequence) {
        return VEK_WRITE_FAILED;
      }
      cents = AddCents(cents, payment.cents);
    }
  }
  if (!CentsFit(cents, Layout().total_cents_digits)) return VEK_WRITE_FAILED;
  totals.SetCount(sequence);
  totals.SetTotalCents(cents);
  return VEK_OK;
}

RecordRead ReadImpSummary(std::string_view r, ReadBatch& batch, ReadTotals& totals) {
  if (r.size() == static_cast<std::size_t>(kLineLength) && IsBlankField(r)) {
    return RecordRead::Damaged("the summary is still blank: the file was never finished");
  }
  if (r.compare(0, 7, "1NZHSBC") != 0) return RecordRead::Other("not a summary line (\"1NZHSBC\")");
  if (r.size() != static_cast<std::size_t>(kLineLength) || Slice(r, 19, 3) != "PS1" ||
      Slice(r, 53, 3) != "APO" || r[80] != 'A' || !IsBlankField(Slice(r, 81, 53)) ||
      r[134] != '1') {
    return RecordRead::Damaged("a fixed part of the summary is not as the layout has it");
  }
  if (!DigitsValue(Slice(r, 22, 6), totals.count)) {
    return RecordRead::Damaged("the summary's count is not 6 digits");
  }
  if (!IsDollarField(Slice(r, 28, 17), 14) || !DollarsValue(Slice(r, 28, 17), totals.cents)) {
    return RecordRead::Damaged("the summary's total is not 14 digits, a point and 2");
  }
  if (!DateFromYyyymmdd(Slice(r, 45, 8), batch.Value(6))) {
    return RecordRead::Damaged("the due date is not a date YYYYMMDD");
  }
  batch.Set(8, WithoutFillRight(Slice(r, 7, 12)));
  batch.Set(7, WithoutFillRight(Slice(r, 56, 24)));
  totals.has_count = true;
  totals.count_text = Slice(r, 22, 6);
  return RecordRead::Read();
}

RecordRead ReadImpDetail(std::string_view r, ReadPayment& payment, ReadBatch&) {
  if (r.empty() || r[0] != '2') return RecordRead::Other("not a payment line (\"2\")");
  if (r.size() != static_cast<std::size_t>(kLineLength) || Slice(r, 13, 4) != "ANZD" ||
      !IsBlankField(Slice(r, 33, 8)) || !IsBlankField(Slice(r, 47, 2)) ||
      !IsBlankField(Slice(r, 65, 12)) || !IsBlankField(Slice(r, 109, 26))) {
    return RecordRead::Damaged("a fixed part of the payment line is not as the layout has it");
  }
  const std::string_view sequence = WithoutFillLeft(Slice(r, 1, 12));
  if (!DigitsValue(sequence, payment.sequence)) {
    return RecordRead::Damaged("the sequence number is not digits");
  }
  if (!IsDollarField(Slice(r, 17, 16), 13) || !DollarsValue(Slice(r, 17, 16), payment.cents)) {
    return RecordRead::Damaged("the amount is not 13 digits, a point and 2");
  }
  if (!Account16(Slice(r, 49, 16), payment.account) ||
      Slice(r, 41, 6) != std::string_view(payment.account).substr(0, 6)) {
    return RecordRead::Damaged("the account is not 16 digits after its bank and branch");
  }
  payment.Text(15) = WithoutFillRight(Slice(r, 77, 20));
  payment.Text(19) = WithoutFillRight(Slice(r, 97, 12));
  return RecordRead::Read();
}

}  // namespace vekturo
