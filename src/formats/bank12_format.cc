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
// totals are kept but never written. The amount field is bank 06's too
// (comma_amount_fields.cc), taken here from the amount as the payment keeps it.
#include "formats/bank12_format.h"

#include <vector>

#include "formats/file_account.h"
#include "helpers/formatting.h"
#include "helpers/record_writer.h"
#include "output/file_system.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// A record with its CR LF and an amount of up to 16 characters.
constexpr std::size_t kDetailReserve = 224;

constexpr int kFieldCount = 12;

// Every record but the file's first starts with the CR LF that separates it
// from the one before.
std::string_view DetailRecord(const BatchHeader& header, const TransactionDetail& detail,
                              bool first_record, std::string& storage) {
  const char* due = header.DueDate().Print();  // YYYYMMDD
  RecordWriter r(storage, kDetailReserve);
  if (!first_record) r.Put("\r\n");
  r.Trimmed(header.BatchDescription(), 20, ',');
  r.Put(',');
  r.Put(due, 4);
  r.Put('/');
  r.Put(due + 4, 2);
  r.Put('/');
  r.Put(due + 6, 2);
  r.Put(',');
  r.Put(header.OriginatorAccount()->Text());  // 16 digits
  r.Put(',');
  r.Put(detail.AmountAsWritten());  // not cut
  r.Put(',');
  r.Trimmed(detail.OtherPartyParticulars(), 12, ',');
  r.Put(',');
  r.Trimmed(detail.OtherPartyCode(), 12, ',');
  r.Put(',');
  r.Trimmed(detail.OtherPartyReference(), 12, ',');
  r.Put(',');
  r.Put(detail.OtherPartyAccount()->Text());  // 16 digits
  r.Put(',');
  r.Trimmed(header.OriginatorParticulars(), 12, ',');
  r.Put(',');
  r.Trimmed(header.OriginatorCode(), 12, ',');
  r.Put(',');
  r.Trimmed(header.OriginatorReference(), 12, ',');
  r.Put(',');
  r.Trimmed(detail.OtherPartyName(), 32, ',');
  return r.Record();
}

}  // namespace

int16_t Bank12Format::CheckHeader() { return RequireOriginatorAccount(); }

int16_t Bank12Format::WriteHeader() {
  if (Header().BatchDescription().Empty()) Header().SetBatchDescription("Direct Credits");
  Header().RollDatesForward();
  return DoNothing();
}

int16_t Bank12Format::WriteDetail() {
  // The originating account can have been emptied since the header; a record
  // without it would not be one of this layout's.
  const int16_t account_status = RequireOriginatorAccount();
  if (account_status != VEK_OK) return account_status;
  const int16_t status =
      WriteRecord(DetailRecord(Header(), Detail(), first_record_, RecordBuffer()));
  if (status != VEK_OK) return status;
  first_record_ = false;
  // The count is never written; past 32767 it stays there.
  CountPayment(Detail().AmountCents(), BranchAndBaseHash(*Detail().OtherPartyAccount()));
  return VEK_OK;
}

int16_t Bank12Format::WriteTrailer() { return DoNothing(); }

// New records go after the existing ones, each starting with CR LF, once the
// last record shows the file is one of this layout's: a whole payment record
// with no line end after it.
int16_t Bank12Format::ResumeFile() {
  const uint32_t size = Stream().Size();
  if (size == kUnknownSize || size == 0) return VEK_WRITE_FAILED;
  std::string record;
  uint32_t start = 0;
  if (ReadLineEndingAt(size, record, start) != VEK_OK) return VEK_WRITE_FAILED;
  ReadBatch batch;
  if (!ReadsAsPayment(record, batch)) return VEK_WRITE_FAILED;
  if (start > 0) {
    std::string separator;
    if (start < 2 || ReadAt(start - 2, 2, separator) != VEK_OK || separator != "\r\n") {
      return VEK_WRITE_FAILED;
    }
  }
  // Every record holds the originating account, its third field.
  const int16_t same = CompareAccountField(batch.Value(VEK_PROP_ORIGINATOR_ACCOUNT),
                                           Header().OriginatorAccount()->Text());
  if (same != VEK_OK) return same;
  WriteHeader();
  first_record_ = false;
  return SeekToEnd();
}

RecordRead ReadBank12Detail(std::string_view record, ReadPayment& payment, ReadBatch& batch) {
  const FieldList f(record, ',');
  if (f.size() != kFieldCount) return RecordRead::Other("a payment record has 12 fields");
  const std::string_view due = f[1];
  char yyyymmdd[8];  // the date without its two "/"
  if (due.size() == 10) {
    due.copy(yyyymmdd, 4);
    due.copy(yyyymmdd + 4, 2, 5);
    due.copy(yyyymmdd + 6, 2, 8);
  }
  if (due.size() != 10 || due[4] != '/' || due[7] != '/' ||
      !DateFromYyyymmdd(std::string_view(yyyymmdd, sizeof yyyymmdd), batch.Value(6))) {
    return RecordRead::Damaged("the due date is not a date YYYY/MM/DD");
  }
  if (!Account16(f[2], batch.Value(14))) {
    return RecordRead::Damaged("the originating account is not 16 digits");
  }
  if (!DollarsValue(f[3], payment.cents)) {
    return RecordRead::Damaged("the amount is not dollars with two decimals");
  }
  if (!Account16(f[7], payment.account)) return RecordRead::Damaged("the account is not 16 digits");
  batch.Set(11, f[0]);
  payment.Text(18) = f[4];
  payment.Text(17) = f[5];
  payment.Text(19) = f[6];
  batch.Set(8, f[8]);
  batch.Set(9, f[9]);
  batch.Set(10, f[10]);
  payment.Text(15) = f[11];
  return RecordRead::Read();
}

}  // namespace vekturo
