// Bank 01: comma-separated text, extension "txt"; every line ends CR LF.
//   header   1,,,,,,<due YYYYMMDD>,<process YYYYMMDD>,
//   detail   2,<account 16>,<code 2>,<cents>,<name 20>,<reference 12>,<code 12>,,
//            <particulars 12>,<originator name 20>,<originator code 12>,
//            <originator reference 12>,<originator particulars 12>
//   trailer  3,<total cents>,<count>,<hash, 11 digits>
// Texts are trimmed, then cut (the originator code is only cut); commas and
// line breaks inside them are written as spaces. The detail and trailer lines
// are bank 02's comma-separated ones too: comma_payment_lines.cc builds both.
#include "formats/bank01_format.h"

#include <vector>

#include "formats/comma_payment_lines.h"
#include "helpers/formatting.h"
#include "output/file_system.h"
#include "vekturo.h"

namespace vekturo {

namespace {

std::string HeaderRecord(const BatchHeader& header) {
  std::string r = "1,,,,,,";
  r += std::string(header.DueDate().Print()) + ",";
  r += std::string(header.ProcessDate().Print()) + ",";
  return r + "\r\n";
}

}  // namespace

int16_t Bank01Format::WriteHeader() {
  if (Header().BatchDescription().Empty()) Header().SetBatchDescription("Direct Credits");
  Header().RollDatesForward();
  return WriteRecord(HeaderRecord(Header()));
}

int16_t Bank01Format::WriteDetail() {
  const int64_t amount = Detail().AmountCents();
  if (!WithinLimits(amount)) return VEK_VALUE_DOES_NOT_FIT;
  const int16_t status = WriteRecord(CommaDetailLine(Layout(), Header(), Detail(), RecordBuffer()));
  if (status != VEK_OK) return status;
  CountPayment(amount, BranchAndBaseHash(*Detail().OtherPartyAccount()));
  return VEK_OK;
}

int16_t Bank01Format::WriteTrailer() { return WriteRecord(CommaTrailerLine(Layout(), Totals())); }

std::string Bank01Format::CountAsWritten() const {
  return FieldOf(CommaTrailerLine(Layout(), Totals()), ',', 2);
}

std::string Bank01Format::HashAsWritten() const {
  return FieldOf(CommaTrailerLine(Layout(), Totals()), ',', 3);
}

std::string Bank01Format::TrailerRecordFor(const BatchTotals& totals) const {
  return CommaTrailerLine(Layout(), totals);
}

// Reads only the file's tail: the trailer is its last line. The next record
// overwrites the old trailer from its first byte.
int16_t Bank01Format::ResumeFile() {
  std::string tail;
  uint32_t offset = 0;
  if (ReadTail(kCommaTrailerTail, tail, offset) != VEK_OK) return VEK_WRITE_FAILED;
  const std::string::size_type trailer =
      FindLastLineTrailer(tail, offset == 0, /*trailer_may_stand_alone=*/true, Totals());
  if (trailer == std::string::npos) return VEK_WRITE_FAILED;
  return Stream().Seek(0, static_cast<int32_t>(offset + trailer));
}

RecordRead ReadBank01Header(std::string_view line, ReadBatch& batch) {
  const FieldList f(line, ',');
  if (f[0] != "1") return RecordRead::Other("not a header line (\"1\")");
  if (f.size() != 9) return RecordRead::Damaged("a header line has 9 fields");
  if (!DateFromYyyymmdd(f[6], batch.Value(6))) {
    return RecordRead::Damaged("the due date is not a date YYYYMMDD");
  }
  if (!DateFromYyyymmdd(f[7], batch.Value(5))) {
    return RecordRead::Damaged("the process date is not a date YYYYMMDD");
  }
  return RecordRead::Read();
}

}  // namespace vekturo
