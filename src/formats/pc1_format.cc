// Layout pc1: fixed-width records of 160 characters, each ending CR LF.
//   header   <"12"/"20"><account 13><customer 2><space><due DDMMYY><7 spaces><name 20>
//            <109 spaces>
//   detail   13<account 13><suffix 3>0<code 2><cents 10><name 20><12 spaces><code 12>
//            <reference 12><particulars 12><space><originator name 20><originator code 12>
//            <originator reference 12><originator particulars 12><4 spaces>
//   trailer  1399<hash 11><6 spaces><total cents 10><129 spaces>
// The header's name is trimmed, then cut; the detail's texts are cut first,
// then trimmed. Line breaks inside texts are written as spaces. The layout
// keeps no payment count.
#include "formats/pc1_format.h"

#include "formats/file_account.h"
#include "interface/batch_context.h"
#include "output/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

constexpr int kDetailCentsDigits = 10;
constexpr int kTotalCentsDigits = 10;
constexpr uint32_t kRecordLength = 162;  // 160 characters and CR LF

// Whole cents, zero-filled to `width`; WriteDetail has checked that they fit.
std::string CentsField(double dollars, int width) {
  return ZeroFilledDigits(WholeCents(dollars), 12, width);
}

std::string Ddmmyy(CalendarDate& date) {
  const std::string yyyymmdd = date.Print();
  return yyyymmdd.substr(6, 2) + yyyymmdd.substr(4, 2) + yyyymmdd.substr(2, 2);
}

// The record type the header gives a batch of credits, and any other.
std::string BatchType(const BatchHeader& header) { return header.IsCreditBatch() ? "12" : "20"; }

std::string HeaderRecord(BatchHeader& header) {
  const std::string customer = Trim(ScrubField(header.CustomerNumber()));
  std::string r = BatchType(header);                                            //  1, 2
  r += Left(header.OriginatorAccount()->Text(), 13);                            //  3, 13
  r += PadLeft(Right(customer, 2), 2, '0');                                     // 16, 2
  r += ' ';                                                                     // 18, 1
  r += Ddmmyy(header.DueDate());                                                // 19, 6
  r += Spaces(7);                                                               // 25, 7
  r += PadRight(Left(Trim(ScrubField(header.OriginatorName())), 20), 20, ' ');  // 32, 20
  r += Spaces(109);                                                             // 52, 109
  return r + "\r\n";
}

const std::string& DetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                                std::string& r) {
  const std::string& account = detail.OtherPartyAccount()->Text();
  r.clear();
  r.reserve(kRecordLength);
  r += "13";                                                    //   1, 2
  r.append(account, 0, 13);                                     //   3, 13
  r += PadLeft(Trim(account.substr(14, 2)), 3, '0');            //  16, 3
  r += '0';                                                     //  19, 1
  r += header.TransactionCode2();                               //  20, 2
  r += CentsField(detail.AmountValue(), kDetailCentsDigits);    //  22, 10
  AppendCutThenTrimmed(r, detail.OtherPartyName(), 20);         //  32, 20
  r.append(12, ' ');                                            //  52, 12
  AppendCutThenTrimmed(r, detail.OtherPartyCode(), 12);         //  64, 12
  AppendCutThenTrimmed(r, detail.OtherPartyReference(), 12);    //  76, 12
  AppendCutThenTrimmed(r, detail.OtherPartyParticulars(), 12);  //  88, 12
  r += ' ';                                                     // 100, 1
  AppendCutThenTrimmed(r, header.OriginatorName(), 20);         // 101, 20
  AppendCutThenTrimmed(r, header.OriginatorCode(), 12);         // 121, 12
  AppendCutThenTrimmed(r, header.OriginatorReference(), 12);    // 133, 12
  AppendCutThenTrimmed(r, header.OriginatorParticulars(), 12);  // 145, 12
  r.append(4, ' ');                                             // 157, 4
  return r += "\r\n";
}

std::string TrailerRecord(const BatchTotals& totals) {
  std::string r = "1399";                                    //  1, 4
  r += ZeroFilledDigits(totals.HashTotal(), 11, 11);         //  5, 11
  r += Spaces(6);                                            // 16, 6
  r += CentsField(totals.AmountTotal(), kTotalCentsDigits);  // 22, 10
  r += Spaces(129);                                          // 32, 129
  return r + "\r\n";
}

// The totals a trailer record holds. It is believed only when it is exactly
// the record this layout writes for those totals: "1399", eleven digits of
// hash, ten of cents, the spaces between and after, CR LF.
bool ParseTrailer(const std::string& record, BatchTotals& totals) {
  if (record.size() != kRecordLength || record.compare(0, 4, "1399") != 0) return false;
  BatchTotals read;
  read.SetHashTotal(TextToDouble(record.substr(4, 11)));
  read.SetAmountTotal(TextToDouble(record.substr(21, 8) + "." + record.substr(29, 2)));
  if (TrailerRecord(read) != record) return false;
  totals = read;
  return true;
}

}  // namespace

int16_t Pc1Format::CheckHeader() { return RequireOriginatorAccount(); }

int16_t Pc1Format::WriteHeader() {
  if (Header().BatchDescription().empty()) Header().SetBatchDescription("Direct Credits");
  Header().RollDatesForward();
  credit_batch_ = Header().IsCreditBatch();
  return WriteRecord(HeaderRecord(Header()));
}

int16_t Pc1Format::WriteDetail() {
  // A code changed while the file is open must not contradict the type its
  // header states.
  if (Header().IsCreditBatch() != credit_batch_) return VEK_BAD_TRANSACTION_CODE;
  const double amount = Detail().AmountValue();
  if (!CentsFit(amount, kDetailCentsDigits, kTotalCentsDigits)) return VEK_VALUE_DOES_NOT_FIT;
  const int16_t status = WriteRecord(DetailRecord(Header(), Detail(), RecordBuffer()));
  if (status != VEK_OK) return status;
  Totals().SetAmountTotal(AddedAsCents(Totals().AmountTotal(), amount));
  Totals().SetHashTotal(Totals().HashTotal() +
                        BranchAndBaseHash(Detail().OtherPartyAccount()->Text()));
  return VEK_OK;
}

int16_t Pc1Format::WriteTrailer() { return WriteRecord(TrailerRecord(Totals())); }

// Every record is 162 bytes, so a file of this layout holds at least a header
// and a trailer and ends on a whole record; the trailer is the last one. The
// next record overwrites it from its first byte. The header's type, read from
// its first two bytes, is the one the new payments must keep.
int16_t Pc1Format::ResumeFile() {
  std::string start;
  if (ReadAt(0, 15, start) != VEK_OK) return VEK_WRITE_FAILED;
  const std::string type = start.substr(0, 2);
  if (type != "12" && type != "20") return VEK_WRITE_FAILED;
  credit_batch_ = type == "12";
  const int16_t status = ResumeAtTrailer(kRecordLength, kRecordLength, kRecordLength, ParseTrailer);
  if (status != VEK_OK) return status;
  // The header holds the account's bank, branch and base number.
  return CompareAccountField(start.substr(2, 13), Left(Header().OriginatorAccount()->Text(), 13));
}

}  // namespace vekturo
