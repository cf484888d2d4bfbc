// Bank 02, two layouts; property 3 chooses between them when a file is
// started (a new header or a continued file), and the file keeps that one.
//
// Comma-separated (property 3 "T", extension "afi"); every line ends CR LF:
//   header   1,,,,<originator account 13 + suffix 2>,<"7"/"6">,<due YYMMDD>,<process YYMMDD>,
//   detail   2,<account 16>,<code 2>,<cents>,<name 20>,<reference 12>,<code 12>,,
//            <particulars 12>,<originator name 20>,<originator code 12>,
//            <originator reference 12>,<originator particulars 12>
//   trailer  3,<total cents>,<count>,<hash, 11 digits>
// The header's account field holds two suffix digits: an originating account
// whose suffix is 100 or more is refused with VEK_VALUE_DOES_NOT_FIT before
// any file is touched, not written as another.
// Texts are trimmed, then cut (the originator code is only cut); commas and
// line breaks inside them are written as spaces. The detail and trailer lines
// are bank 01's too: comma_payment_lines.cc builds both.
//
// Fixed-width (any other property 3, extension "dat"); every record ends CR LF:
//   header   BO<due DDMMYY><customer 4><date sum 3><8 spaces>                     23 characters
//   detail   B0<account 18><6 spaces><cents 11><4 spaces><bank 2><branch 4><customer 4>
//            <name 20><code 12><reference 12><particulars 12><originator name 20>
//            0<originator account 18>N<process DDMMYYYY><5 spaces>             160 characters
//   trailer  B<count 4><total cents 11><hash, last 4>                            20 characters
// The header starts with the letter O, the detail with the digit zero. Texts
// are cut first, then trimmed and space-filled; line breaks inside them are
// written as spaces.
#include "formats/bank02_format.h"

#include <vector>

#include "formats/comma_payment_lines.h"
#include "formats/file_account.h"
#include "helpers/formatting.h"
#include "output/file_system.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr int kFixedCentsDigits = 11;  // the amount and total fields
constexpr int kCustomerNumberWidth = 4;
constexpr uint32_t kFixedHeaderLength = 25;   // 23 characters and CR LF
constexpr uint32_t kFixedDetailLength = 162;  // 160 characters and CR LF
constexpr uint32_t kFixedTrailerLength = 22;  // 20 characters and CR LF

// The last digit of the suffix, character 16 of the account text.
double FixedHashPart(const std::string& account_text) { return DigitValue(account_text[15]); }

// The hash total as 11 digits; the fixed-width trailer writes its last 4.
std::string HashText(const BatchTotals& totals) {
  return ZeroFilledDigits(totals.HashTotal(), 11, 11);
}

std::string CentsText(int64_t cents, int digits) { return CentsDigits(cents, digits); }

// ---- comma-separated ----

// The header line's length: its account field always has 15 digits and its
// dates 6 each.
constexpr uint32_t kCommaHeaderLength = 39;
// Where the header line holds field 6.
constexpr std::size_t kCommaBatchKindAt = 21;

// The header line's 15-digit account field.
std::string CommaAccountField(const BatchHeader& header) {
  const std::string& account = header.OriginatorAccount()->Text();
  return Left(account, 13) + Right(PadLeft(Trim(account.substr(13)), 3, '0'), 2);
}

std::string CommaHeaderRecord(const BatchHeader& header) {
  std::string r = "1,,,,";
  r += CommaAccountField(header);  // 15 digits
  r += ',' + std::string(header.IsCreditBatch() ? "7" : "6");
  r += ',' + header.DueDate().Yymmdd();
  r += ',' + header.ProcessDate().Yymmdd();
  r += ',';  // empty field
  return r + "\r\n";
}

// ---- fixed-width ----

std::string CustomerNumber(const BatchHeader& header) {
  return Trim(ScrubField(header.CustomerNumber()));
}

// The customer number as the header and every payment record write it.
std::string CustomerField(const BatchHeader& header) {
  return PadLeft(CustomerNumber(header), kCustomerNumberWidth, '0');
}

std::string FixedHeaderRecord(const BatchHeader& header) {
  const std::string ddmmyy = header.DueDate().Ddmmyy();
  const int date_sum = LenientInteger(ddmmyy.substr(0, 2)) + LenientInteger(ddmmyy.substr(2, 2)) +
                       LenientInteger(ddmmyy.substr(4, 2));
  std::string r = "BO";                              //  1, 2: letter O
  r += ddmmyy;                                       //  3, 6
  r += CustomerField(header);                        //  9, 4
  r += PadLeft(FormatInteger(date_sum, 0), 3, '0');  // 13, 3: at most 142
  r += Spaces(8);                                    // 16, 8
  return r + "\r\n";
}

const std::string& FixedDetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                                     std::string& r) {
  const BankAccount& account = *detail.OtherPartyAccount();
  const char* process = header.ProcessDate().Print();  // YYYYMMDD
  r.clear();
  r.reserve(kFixedDetailLength);
  r += "B0";                                                                  //   1, 2: digit 0
  account.AppendText18(r);                                                    //   3, 18
  r.append(6, ' ');                                                           //  21, 6
  r += PadLeft(CentsText(detail.AmountCents(), 12), kFixedCentsDigits, '0');  //  27, 11
  r.append(4, ' ');                                                           //  38, 4
  r.append(account.Text(), 0, 6);                                      //  42, 6: bank, branch
  r += CustomerField(header);                                          //  48, 4
  AppendCutThenTrimmed(r, detail.OtherPartyName(), 20);                //  52, 20
  AppendCutThenTrimmed(r, detail.OtherPartyCode(), 12);                //  72, 12
  AppendCutThenTrimmed(r, detail.OtherPartyReference(), 12);           //  84, 12
  AppendCutThenTrimmed(r, detail.OtherPartyParticulars(), 12);         //  96, 12
  AppendCutThenTrimmed(r, header.OriginatorName(), 20);                // 108, 20
  r += '0';                                                            // 128, 1
  header.OriginatorAccount()->AppendText18(r);                         // 129, 18
  r += 'N';                                                            // 147, 1
  r.append(process + 6, 2).append(process + 4, 2).append(process, 4);  // 148, 8: DDMMYYYY
  r.append(5, ' ');                                                    // 156, 5
  return r += "\r\n";
}

// The fixed-width trailer's count and hash, each as the record writes it.
std::string FixedCountField(const BatchTotals& totals) {
  return PadLeft(FormatInteger(totals.Count(), 0), 4, '0');
}
std::string FixedHashField(const BatchTotals& totals) { return Right(HashText(totals), 4); }

std::string FixedTrailerRecord(const BatchTotals& totals) {
  std::string r = "B";                                                       //  1, 1
  r += FixedCountField(totals);                                              //  2, 4
  r += PadLeft(CentsText(totals.TotalCents(), 12), kFixedCentsDigits, '0');  //  6, 11
  r += FixedHashField(totals);                                               // 17, 4
  return r + "\r\n";
}

}  // namespace

int16_t Bank02Format::CheckHeader() {
  const int16_t status = RequireOriginatorAccount();
  if (status != VEK_OK) return status;
  if (OwnLayout() && !TwoSuffixDigitsHold(VEK_PROP_ORIGINATOR_ACCOUNT)) {
    return VEK_VALUE_DOES_NOT_FIT;
  }
  if (!OwnLayout() && CustomerNumber(Header()).size() > kCustomerNumberWidth) {
    return CustomerNumberTooLong();
  }
  return VEK_OK;
}

int16_t Bank02Format::CustomerNumberTooLong() const {
  return Problem().Blame(VEK_VALUE_DOES_NOT_FIT, VEK_PROP_CUSTOMER_NUMBER,
                         Header().CustomerNumber(),
                         "layout 02fixed holds a customer number of 4 characters at the most, "
                         "once trimmed");
}

int16_t Bank02Format::WriteHeader() {
  if (Header().BatchDescription().Empty()) Header().SetBatchDescription("Direct Credits");
  Header().RollDatesForward();
  comma_separated_ = OwnLayout();
  credit_batch_ = Header().IsCreditBatch();
  customer_field_ = CustomerField(Header());
  return WriteRecord(comma_separated_ ? CommaHeaderRecord(Header()) : FixedHeaderRecord(Header()));
}

int16_t Bank02Format::WriteDetail() {
  const int64_t amount = Detail().AmountCents();
  const std::string& account_text = Detail().OtherPartyAccount()->Text();
  const bool comma_separated = comma_separated_;
  if (comma_separated) {
    // A transaction code changed since the header to one of the other kind
    // would contradict the header's field 6.
    if (Header().IsCreditBatch() != credit_batch_) return TransactionCodeChanged(credit_batch_);
    if (!WithinLimits(amount)) return VEK_VALUE_DOES_NOT_FIT;
  } else {
    // The record repeats the customer number and the originating account,
    // which may have changed since the header. The customer number must
    // still be the one in the file's header.
    const int16_t account_status = RequireOriginatorAccount();
    if (account_status != VEK_OK) return account_status;
    if (!WithinLimits(amount)) return VEK_VALUE_DOES_NOT_FIT;
    if (CustomerNumber(Header()).size() > kCustomerNumberWidth) return CustomerNumberTooLong();
    if (CustomerField(Header()) != customer_field_) {
      return Problem().Blame(VEK_VALUE_DOES_NOT_FIT, VEK_PROP_CUSTOMER_NUMBER,
                             Header().CustomerNumber(),
                             "every payment of layout 02fixed repeats the customer number of the "
                             "file's header, " +
                                 customer_field_);
    }
  }
  const int16_t status =
      comma_separated ? WriteRecord(CommaDetailLine(Layout(), Header(), Detail(), RecordBuffer()))
                      : WriteRecord(FixedDetailRecord(Header(), Detail(), RecordBuffer()));
  if (status != VEK_OK) return status;
  CountPayment(amount, comma_separated ? BranchAndBaseHash(*Detail().OtherPartyAccount())
                                       : FixedHashPart(account_text));
  return VEK_OK;
}

int16_t Bank02Format::WriteTrailer() {
  return WriteRecord(comma_separated_ ? CommaTrailerLine(Layout(), Totals())
                                      : FixedTrailerRecord(Totals()));
}

std::string Bank02Format::CountAsWritten() const {
  return comma_separated_ ? FieldOf(CommaTrailerLine(Layout(), Totals()), ',', 2)
                          : FixedCountField(Totals());
}

std::string Bank02Format::HashAsWritten() const {
  return comma_separated_ ? FieldOf(CommaTrailerLine(Layout(), Totals()), ',', 3)
                          : FixedHashField(Totals());
}

std::string Bank02Format::TrailerRecordFor(const BatchTotals& totals) const {
  return comma_separated_ ? CommaTrailerLine(Layout(), totals) : FixedTrailerRecord(totals);
}

int16_t Bank02Format::ResumeFile() {
  comma_separated_ = OwnLayout();
  return comma_separated_ ? ResumeCommaSeparated() : ResumeFixedWidth();
}

// Reads the file's header line, for the kind of batch the payments must keep
// to, and its tail: the trailer is its last line, after at least one other
// line. The next record overwrites the old trailer from its first byte.
int16_t Bank02Format::ResumeCommaSeparated() {
  std::string header;
  if (ReadAt(0, kCommaHeaderLength, header) != VEK_OK || header.compare(0, 5, "1,,,,") != 0 ||
      header[kCommaBatchKindAt - 1] != ',' ||
      (header[kCommaBatchKindAt] != '7' && header[kCommaBatchKindAt] != '6')) {
    return VEK_WRITE_FAILED;
  }
  credit_batch_ = header[kCommaBatchKindAt] == '7';
  std::string tail;
  uint32_t offset = 0;
  if (ReadTail(kCommaTrailerTail, tail, offset) != VEK_OK) return VEK_WRITE_FAILED;
  const std::string::size_type trailer =
      FindLastLineTrailer(tail, offset == 0, /*trailer_may_stand_alone=*/false, Totals());
  if (trailer == std::string::npos) return VEK_WRITE_FAILED;
  const int16_t account = CompareAccountField(header.substr(5, 15), CommaAccountField(Header()));
  if (account != VEK_OK) return account;
  return Stream().Seek(0, static_cast<int32_t>(offset + trailer));
}

// A file of this layout is a 25-byte header, 162-byte details and a 22-byte
// trailer; the trailer is the last 22 bytes. The next record overwrites it.
// The header's customer number is the one the new payments must carry.
int16_t Bank02Format::ResumeFixedWidth() {
  std::string header;
  if (ReadAt(0, kFixedHeaderLength, header) != VEK_OK || header.compare(0, 2, "BO") != 0) {
    return VEK_WRITE_FAILED;
  }
  customer_field_ = header.substr(8, kCustomerNumberWidth);
  const int16_t status =
      ResumeAtTrailer(kFixedHeaderLength, kFixedDetailLength, kFixedTrailerLength);
  // Every payment holds the originating account; the last one is read.
  const uint32_t size = Stream().Size();
  if (status != VEK_OK || size < kFixedHeaderLength + kFixedDetailLength + kFixedTrailerLength) {
    return status;
  }
  std::string account;
  Header().OriginatorAccount()->AppendText18(account);
  return CompareFileAccount(Stream(), size - kFixedTrailerLength - kFixedDetailLength + 128,
                            account);
}

RecordRead ReadBank02CommaHeader(std::string_view line, ReadBatch& batch) {
  const FieldList f(line, ',');
  if (f[0] != "1") return RecordRead::Other("not a header line (\"1\")");
  if (f.size() != 9) return RecordRead::Damaged("a header line has 9 fields");
  // Bank, branch and base number, then the suffix's last two digits.
  if (f[4].size() != 15 || !IsDigitField(f[4])) {
    return RecordRead::Damaged("the originating account is not 15 digits");
  }
  batch.Set(14, std::string(f[4].substr(0, 13)) + "0" + std::string(f[4].substr(13)));
  if (f[5] != "7" && f[5] != "6") return RecordRead::Damaged("the batch kind is not 7 or 6");
  if (!DateFromYymmdd(f[6], batch.Value(6))) {
    return RecordRead::Damaged("the due date is not a date YYMMDD");
  }
  if (!DateFromYymmdd(f[7], batch.Value(5))) {
    return RecordRead::Damaged("the process date is not a date YYMMDD");
  }
  return RecordRead::Read();
}

RecordRead ReadBank02FixedHeader(std::string_view r, ReadBatch& batch) {
  if (r.compare(0, 2, "BO") != 0) return RecordRead::Other("not a header record (\"BO\")");
  if (r.size() != kFixedHeaderLength - 2)
    return RecordRead::Damaged("a header record has 23 characters");
  if (!DateFromDdmmyy(Slice(r, 2, 6), batch.Value(6))) {
    return RecordRead::Damaged("the due date is not a date DDMMYY");
  }
  const std::string_view date = Slice(r, 2, 6);
  const int64_t sum = DigitValue(date[0]) * 10 + DigitValue(date[1]) + DigitValue(date[2]) * 10 +
                      DigitValue(date[3]) + DigitValue(date[4]) * 10 + DigitValue(date[5]);
  int64_t written = 0;
  if (!DigitsValue(Slice(r, 12, 3), written) || written != sum) {
    return RecordRead::Damaged("the date sum does not match the due date");
  }
  if (!IsBlankField(Slice(r, 15, 8)))
    return RecordRead::Damaged("the header does not end in 8 spaces");
  batch.Set(12, Slice(r, 8, 4));
  return RecordRead::Read();
}

RecordRead ReadBank02FixedDetail(std::string_view r, ReadPayment& payment, ReadBatch& batch) {
  if (r.compare(0, 2, "B0") != 0) return RecordRead::Other("not a payment record (\"B0\")");
  if (r.size() != kFixedDetailLength - 2) {
    return RecordRead::Other("a payment record has 160 characters");
  }
  if (!Account18(Slice(r, 2, 18), payment.account)) {
    return RecordRead::Damaged("the account is not in the 18-digit form");
  }
  if (!IsBlankField(Slice(r, 20, 6)) || !IsBlankField(Slice(r, 37, 4)) ||
      !IsBlankField(Slice(r, 155, 5)) || r[127] != '0' || r[146] != 'N') {
    return RecordRead::Damaged("a fixed part of the payment record is not as the layout has it");
  }
  if (!DigitsValue(Slice(r, 26, kFixedCentsDigits), payment.cents)) {
    return RecordRead::Damaged("the amount is not 11 digits of cents");
  }
  if (Slice(r, 41, 6) != std::string_view(payment.account).substr(0, 6)) {
    return RecordRead::Damaged("the bank and branch do not repeat the account's");
  }
  payment.Text(15) = WithoutFillRight(Slice(r, 51, 20));
  payment.Text(17) = WithoutFillRight(Slice(r, 71, 12));
  payment.Text(19) = WithoutFillRight(Slice(r, 83, 12));
  payment.Text(18) = WithoutFillRight(Slice(r, 95, 12));
  batch.Set(12, Slice(r, 47, 4));
  batch.Set(7, WithoutFillRight(Slice(r, 107, 20)));
  if (!Account18(Slice(r, 128, 18), batch.Value(14))) {
    return RecordRead::Damaged("the originating account is not in the 18-digit form");
  }
  if (!DateFromDdmmyyyy(Slice(r, 147, 8), batch.Value(5))) {
    return RecordRead::Damaged("the process date is not a date DDMMYYYY");
  }
  return RecordRead::Read();
}

RecordRead ReadBank02FixedTrailer(std::string_view r, ReadTotals& totals) {
  // A trailer whose count starts with 0 starts as a payment does: its length
  // tells them apart.
  if (r.size() != kFixedTrailerLength - 2 || r[0] != 'B') {
    return RecordRead::Other("not a trailer record (\"B\" and 19 digits)");
  }
  if (!DigitsValue(Slice(r, 1, 4), totals.count) ||
      !DigitsValue(Slice(r, 5, kFixedCentsDigits), totals.cents) ||
      !DigitsValue(Slice(r, 16, 4), totals.hash)) {
    return RecordRead::Damaged("the trailer's count, total and hash are not 19 digits");
  }
  totals.has_count = totals.has_hash = true;
  totals.count_text = Slice(r, 1, 4);
  totals.hash_text = Slice(r, 16, 4);
  return RecordRead::Read();
}

}  // namespace vekturo
