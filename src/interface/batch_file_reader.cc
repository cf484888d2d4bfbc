#include "interface/batch_file_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "helpers/formatting.h"
#include "interface/batch_context.h"
#include "interface/continuation_journal.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// ReadWith places its checkpoints by this number and LoadBlock and Property find payments by it,
// so all three must use the same value.
constexpr std::size_t kPaymentsPerBlock = 256;
constexpr std::size_t kChunk = 64 << 10;  // bytes read from the file at a time
// No layout's record comes near this; a longer line is not a record, and
// holding it would make the reader's memory grow with the file.
constexpr std::size_t kLongestLine = 16 << 20;
constexpr int64_t kHashModulus = 100000000000;  // hash totals are kept below 10^11

// Puts the stream at `offset` from its start; Seek moves at most 2 GiB a time.
bool SeekTo(FileStream& file, uint64_t offset) {
  constexpr uint64_t kStep = std::numeric_limits<int32_t>::max();
  if (file.Seek(0, 0) != VEK_OK) return false;
  for (uint64_t left = offset; left > 0;) {
    const uint64_t step = std::min(left, kStep);
    if (file.Seek(2, static_cast<int32_t>(step)) != VEK_OK) return false;
    left -= step;
  }
  return true;
}

// The file's lines, one at a time, read in large pieces from a stream of
// `size` bytes.
class LineSource {
 public:
  enum Outcome {
    kLine,        // a line ended by CR LF
    kLast,        // bytes after the last line end, without one
    kEnd,         // nothing is left
    kBareLf,      // a line ended by a line feed without a carriage return
    kTooLong,     // a line longer than any record
    kReadFailed,  // the file could not be read to its end
  };

  LineSource(FileStream& file, uint64_t size, uint64_t offset = 0)
      : file_(file), size_(size), buffer_(kChunk), buffer_offset_(offset) {
    if (!SeekTo(file_, offset)) failed_ = true;
  }

  // The next line without its line end, and where it starts in the file. The
  // line points into the source's buffer: it holds until the next call.
  Outcome Next(std::string_view& line, uint64_t& offset) {
    for (;;) {
      const char* first = buffer_.data() + begin_;
      const void* lf = std::memchr(first, '\n', end_ - begin_);
      if (lf != nullptr) {
        const std::size_t length = static_cast<const char*>(lf) - first;
        offset = buffer_offset_ + begin_;
        begin_ += length + 1;
        if (length == 0 || first[length - 1] != '\r') {
          line = std::string_view(first, length);
          return kBareLf;
        }
        line = std::string_view(first, length - 1);
        return kLine;
      }
      if (end_ - begin_ >= kLongestLine) return kTooLong;
      if (!Fill()) {
        if (failed_) return kReadFailed;
        if (begin_ == end_) return kEnd;
        offset = buffer_offset_ + begin_;
        line = std::string_view(buffer_.data() + begin_, end_ - begin_);
        begin_ = end_;
        return kLast;
      }
    }
  }

 private:
  // Moves what is left to the front and reads more; false at the end of the
  // file, or when a read fails before it (failed_).
  bool Fill() {
    if (failed_ || buffer_offset_ + end_ >= size_) return false;
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    buffer_offset_ += begin_;
    end_ -= begin_;
    begin_ = 0;
    if (buffer_.size() - end_ < kChunk / 2) buffer_.resize(buffer_.size() + kChunk);
    uint32_t got = 0;
    if (file_.Read(static_cast<uint32_t>(buffer_.size() - end_), buffer_.data() + end_, got) !=
        VEK_OK) {
      failed_ = true;  // short of the size: the end of the file is not reached
      return false;
    }
    end_ += got;
    return true;
  }

  FileStream& file_;
  uint64_t size_;
  std::vector<char> buffer_;
  uint64_t buffer_offset_;  // where buffer_[0] is in the file
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool failed_ = false;
};

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The path's extension without its point, in lower case; "" when none.
std::string ExtensionOf(const std::string& path) {
  // A point before the last separator belongs to a folder: "out.d/batch" has no extension, while
  // "out.d/BATCH.TXT" gives "txt".
  const std::string::size_type slash = path.find_last_of("/\\");
  const std::string::size_type dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return Lowered(path.substr(dot + 1));
}

int64_t PowerOfTen(int digits) {
  int64_t value = 1;
  for (int i = 0; i < digits; ++i) value *= 10;
  return value;
}

std::string ZeroFilled(int64_t value, int width) {
  return PadLeft(std::to_string(value), width, '0');
}

// One step of the digest: FNV-1a's on a whole word, its high bits folded in.
uint64_t DigestStep(uint64_t digest, uint64_t word) {
  constexpr uint64_t kPrime = 1099511628211u;
  digest = (digest ^ word) * kPrime;
  return digest ^ (digest >> 29);
}

// A digest of a line's bytes and the line end that follows it, chained to
// the digest of the lines before. The line's words are first summed, each
// multiplied by an odd number of its place, into one word: those products do
// not wait on each other (a chain of multiplies would wait on each), and any
// change of one byte changes the sum. Only that word joins the chain. The
// digest never leaves the process, so the machine's byte order does not
// matter.
uint64_t Digest(uint64_t digest, std::string_view line) {
  constexpr uint64_t kOdd[4] = {0x9e3779b97f4a7c15u, 0xc2b2ae3d27d4eb4fu, 0x165667b19e3779f9u,
                                0x27d4eb2f165667c5u};
  const char* const data = line.data();
  const std::size_t size = line.size();
  uint64_t sums[4] = {0, 0, 0, 0};
  std::size_t i = 0;
  for (uint64_t place = 1; i + 32 <= size; i += 32, place += 4) {
    for (int k = 0; k < 4; ++k) {
      uint64_t word = 0;
      std::memcpy(&word, data + i + 8 * k, 8);
      sums[k] += (word ^ (place + k)) * kOdd[k];
    }
  }
  for (int k = 0; i + 8 <= size; i += 8, ++k) {
    uint64_t word = 0;
    std::memcpy(&word, data + i, 8);
    sums[k] += (word ^ (i + 1)) * kOdd[k];
  }
  uint64_t last = 0;  // the last few bytes, assembled here rather than by a call
  for (std::size_t j = i; j < size; ++j) last = last << 8 | static_cast<unsigned char>(data[j]);
  const uint64_t words = sums[0] + DigestStep(sums[1], sums[2]) * 3 + sums[3] * 5;
  return DigestStep(DigestStep(digest, words), last ^ (uint64_t{size} << 48) ^ '\n');
}
constexpr uint64_t kDigestStart = 14695981039346656037u;

std::string LinePrefix(uint64_t line) { return "line " + std::to_string(line) + ": "; }

RecordRead FirstRecord(const LayoutReading& layout, std::string_view record) {
  ReadBatch batch;
  if (layout.header) return layout.header(record, batch);
  ReadTotals totals;
  if (layout.summary) return layout.summary(record, batch, totals);
  ReadPayment payment;
  return layout.detail(record, payment, batch);
}

}  // namespace

const char* const BatchFileReader::kFileChanged = "the file changed while it was read";

void BatchFileReader::Clear() { *this = BatchFileReader(); }

// Held at 2,147,483,647 when the file has more, since Property takes its payment number in the
// same 32-bit type.
int32_t BatchFileReader::PaymentCount() const {
  return count_ > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(count_);
}

std::unique_ptr<FileStream> BatchFileReader::OpenFile(FileSystem& file_system) const {
  std::unique_ptr<FileStream> file = file_system.OpenToRead(path_, true);
  // A file changed since it was read is not served as the one read.
  if (file && file->Size() != size_) file.reset();
  return file;
}

int16_t BatchFileReader::Read(const std::string& path) {
  Clear();
  path_ = path;
  const std::unique_ptr<FileSystem> file_system = MakeFileSystem();
  // Opened for reading only, without waiting: a FIFO or a device at the path
  // would block the read or never end it, and is refused at once.
  const std::unique_ptr<FileStream> file = file_system->OpenToRead(path, true);
  if (!file) {
    FileFacts facts;
    const bool regular =
        !file_system->Describe(path, facts) || facts.kind != FileFacts::Kind::kOther;
    problem_ = regular ? "the file cannot be opened" : "the file is not a regular file";
    return VEK_CANNOT_CREATE_FILE;
  }
  const uint32_t size = file->Size();
  if (size == kUnknownSize) {
    problem_ = "the file cannot be read (its size is unknown, or 4 GiB or more)";
    return VEK_WRITE_FAILED;
  }
  size_ = size;
  if (size_ == 0) {
    problem_ = "line 1: the file is empty";
    return VEK_WRITE_FAILED;
  }
  std::string first;
  {
    LineSource source(*file, size_);
    std::string_view line;
    uint64_t offset = 0;
    const LineSource::Outcome outcome = source.Next(line, offset);
    if (outcome == LineSource::kReadFailed) {
      problem_ = "the file cannot be read";
      return VEK_WRITE_FAILED;
    }
    if (outcome != LineSource::kTooLong) first = line;
  }
  const LayoutRow* layout = ChooseLayout(first, path, problem_);
  if (layout == nullptr) return VEK_WRITE_FAILED;
  layout_ = layout;
  const int16_t status = ReadWith(*layout->reading, *file);
  // Whatever is at the journal's name counts, opened or not: a journal of
  // another user, one held by a running continuation, or a FIFO planted there.
  FileFacts journal;
  if (status == VEK_WRITE_FAILED || !file_system->Describe(JournalPath(path), journal)) {
    return status;
  }
  // A journal beside the file means a continuation of it never finished: even
  // a file that reads whole is not the batch, since the next VekAddHeader for
  // it puts back the batch it continued. Or the journal was put there by
  // someone else, and VekAddHeader will refuse it.
  problem_ = "a continuation of this file did not finish (" + JournalPath(path) +
             " is beside it): the next VekAddHeader for the file puts back the batch it " +
             "continued, or refuses a journal that is not the library's own for this file";
  return VEK_WRITE_FAILED;
}

// The first layout in the table that reads the record wins, unless a later one has the path's
// extension and the one held does not. For a path ending in ".txt" and matching rows with
// extensions dat, txt and txt, the second row is chosen. Table order thus decides between equals,
// and reordering the table can change the result.
const LayoutRow* BatchFileReader::ChooseLayout(const std::string& first_record,
                                               const std::string& path,
                                               std::string& problem) const {
  const std::string extension = ExtensionOf(path);
  // Layouts whose first record this is; failing that, layouts whose first
  // record this starts as, so that the problem named is that layout's.
  const LayoutRow* read = nullptr;
  const LayoutRow* damaged = nullptr;
  for (const LayoutRow& layout : LayoutTable()) {
    const RecordRead record = FirstRecord(*layout.reading, first_record);
    const bool matches = extension == layout.extension;
    if (record.ok()) {
      if (read == nullptr || (matches && extension != read->extension)) read = &layout;
    } else if (record.kind == RecordKind::kDamaged) {
      if (damaged == nullptr || (matches && extension != damaged->extension)) damaged = &layout;
    }
  }
  if (read != nullptr) return read;
  if (damaged != nullptr) return damaged;
  problem = "line 1: not the first record of any layout: not a batch file";
  return nullptr;
}

int16_t BatchFileReader::ReadWith(const LayoutReading& layout, FileStream& file) {
  LineSource source(file, size_);
  std::string_view line;
  uint64_t offset = 0;
  uint64_t n = 0;
  int16_t status = VEK_OK;
  ReadTotals summary;
  bool after_trailer = false;
  int trailers = 0;
  int64_t run_count = 0, run_cents = 0, run_hash = 0;
  const int64_t hash_modulus = PowerOfTen(layout.hash_width);
  ReadPayment payment;
  ReadBatch repeated;
  uint64_t digest = kDigestStart;

  const auto damaged = [&](const std::string& why) {
    problem_ = LinePrefix(n) + why;
    return VEK_WRITE_FAILED;
  };
  const auto disagrees = [&](const std::string& why) {
    if (status == VEK_OK) problem_ = LinePrefix(n) + why;
    status = VEK_TOTALS_DISAGREE;
  };

  for (;;) {
    const LineSource::Outcome outcome = source.Next(line, offset);
    if (outcome == LineSource::kEnd) break;
    ++n;
    if (outcome == LineSource::kReadFailed) return damaged("the file cannot be read");
    if (outcome == LineSource::kTooLong) return damaged("the line is longer than any record");
    if (outcome == LineSource::kBareLf) return damaged("the line ends with LF, not CR LF");
    if (outcome == LineSource::kLast && !layout.last_line_end_optional) {
      return damaged("the line has no CR LF: the file is cut short");
    }
    if (line.find('\r') != std::string_view::npos) {
      return damaged("a carriage return inside the line");
    }

    if (n == 1 && (layout.header || layout.summary)) {
      const RecordRead first =
          layout.header ? layout.header(line, batch_) : layout.summary(line, batch_, summary);
      if (!first.ok()) return damaged(first.problem);
      continue;
    }
    if (after_trailer && !layout.trailer_after_each_run) {
      return damaged("a record after the trailer");
    }
    payment.Clear();
    payment.line = n;
    // Only the first payment's batch values count; the later ones are not
    // emptied, so that values repeated line after line are not copied again.
    if (count_ == 0) repeated.Clear();
    repeated.wanted = count_ == 0;
    const RecordRead detail = layout.detail(line, payment, repeated);
    if (detail.ok()) {
      if (layout.numbered && payment.sequence != count_ + 1) {
        return damaged("the payment is numbered " + std::to_string(payment.sequence) + ", not " +
                       std::to_string(count_ + 1));
      }
      if (cents_ > std::numeric_limits<int64_t>::max() - payment.cents) {
        return damaged("the payments' total is too large to add up");
      }
      if (count_ % static_cast<int64_t>(kPaymentsPerBlock) == 0) {
        checkpoints_.push_back({static_cast<uint32_t>(offset), 0, static_cast<uint32_t>(n), 0});
        digest = kDigestStart;
      }
      digest = Digest(digest, line);
      Checkpoint& block = checkpoints_.back();
      block.digest = digest;
      // Up to the end of this line, its line end included.
      const uint64_t line_end = outcome == LineSource::kLine ? 2 : 0;
      block.bytes = static_cast<uint32_t>(offset + line.size() + line_end - block.offset);
      if (count_ == 0) {
        for (int p = VEK_PROP_PROCESS_DATE; p <= VEK_PROP_ORIGINATOR_ACCOUNT; ++p) {
          if (batch_.Value(p).empty()) batch_.Value(p) = repeated.Value(p);
        }
      }
      // The first block's payments are kept as they are read, so that asking
      // for them needs no second parse.
      if (count_ < static_cast<int64_t>(kPaymentsPerBlock)) {
        first_block_.emplace_back();
        first_block_.back().Keep(payment);
      }
      const int64_t part = HashPartOf(layout.hash, payment.account);
      ++count_;
      cents_ += payment.cents;
      hash_ = (hash_ + part) % kHashModulus;
      ++run_count;
      run_cents += payment.cents;
      run_hash = (run_hash + part) % kHashModulus;
      after_trailer = false;
      continue;
    }
    if (layout.trailer == nullptr) return damaged(detail.problem);
    digest = Digest(digest, line);  // a trailer between the payments of a block
    ReadTotals totals;
    const RecordRead trailer = layout.trailer(line, totals);
    if (!trailer.ok()) {
      if (trailer.kind == RecordKind::kDamaged && detail.kind != RecordKind::kDamaged) {
        return damaged(trailer.problem);
      }
      if (detail.kind == RecordKind::kDamaged) return damaged(detail.problem);
      return damaged("neither a payment nor a trailer record of this layout");
    }
    if (totals.has_count && totals.count != run_count) {
      disagrees("the trailer counts " + std::to_string(totals.count) + " payments; " +
                std::to_string(run_count) + " are read");
    } else if (totals.cents != run_cents) {
      disagrees("the trailer's total is " + CentsAsDollars(totals.cents) + "; the payments' is " +
                CentsAsDollars(run_cents));
    } else if (totals.has_hash && totals.hash != run_hash % hash_modulus) {
      disagrees("the trailer's hash total is " + totals.hash_text + "; the payments' is " +
                ZeroFilled(run_hash % hash_modulus, layout.hash_width));
    }
    if (++trailers == 1) {
      written_ = totals;
    } else {
      written_.count += totals.count;
      written_.count_text = std::to_string(written_.count);
      written_.cents += totals.cents;
      written_.hash = (written_.hash + totals.hash) % kHashModulus;
      written_.hash_text = ZeroFilled(written_.hash, layout.hash_width);
    }
    has_trailer_ = true;
    after_trailer = true;
    run_count = run_cents = run_hash = 0;
  }

  ++n;  // what is missing would be the next line
  if (layout.trailer != nullptr && !after_trailer) {
    return damaged("the trailer is missing: the file is unfinished");
  }
  if (layout.summary != nullptr) {
    written_ = summary;
    has_trailer_ = true;
    if (count_ < summary.count) {
      return damaged("the file ends after " + std::to_string(count_) + " of the " +
                     std::to_string(summary.count) + " payments its summary counts");
    }
    n = 1;
    if (count_ != summary.count) {
      disagrees("the summary counts " + std::to_string(summary.count) + " payments; " +
                std::to_string(count_) + " are read");
    } else if (summary.cents != cents_) {
      disagrees("the summary's total is " + CentsAsDollars(summary.cents) + "; the payments' is " +
                CentsAsDollars(cents_));
    }
  }
  return status;
}

// Reads the block's bytes in one piece and, unless it is the first block
// (whose payments were kept as the file was read), takes its lines apart in
// place: the payments' texts point into those bytes.
bool BatchFileReader::LoadBlock(std::size_t block) {
  if (block == 0 ? first_block_checked_ : block == cached_block_) return true;
  cached_block_ = kNoBlock;  // its bytes are about to be replaced
  if (layout_ == nullptr || block >= checkpoints_.size()) return false;
  const Checkpoint& at = checkpoints_[block];
  const std::unique_ptr<FileSystem> file_system = MakeFileSystem();
  const std::unique_ptr<FileStream> file = OpenFile(*file_system);
  if (!file || !SeekTo(*file, at.offset)) return false;
  block_bytes_.resize(at.bytes);
  for (uint32_t done = 0; done < at.bytes;) {
    uint32_t got = 0;
    if (file->Read(at.bytes - done, &block_bytes_[done], got) != VEK_OK) return false;
    done += got;
  }
  const uint64_t first = static_cast<uint64_t>(block) * kPaymentsPerBlock;
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<uint64_t>(kPaymentsPerBlock, count_ - first));
  if (block != 0 && cache_.size() < wanted) cache_.resize(wanted);
  std::size_t payments = 0;
  uint64_t number = at.line;
  uint64_t digest = kDigestStart;
  ReadBatch repeated;
  repeated.wanted = false;  // the file's batch values were read with it
  std::string_view rest(block_bytes_);
  while (!rest.empty()) {
    // Every line of the block but the file's last ends with CR LF, as when
    // the file was read; anything else is a change.
    std::size_t length = rest.find('\n');
    const bool last = length == std::string_view::npos;
    if (last) {
      length = rest.size();
    } else if (length == 0 || rest[length - 1] != '\r') {
      return false;
    }
    const std::string_view line = rest.substr(0, last ? length : length - 1);
    rest.remove_prefix(last ? length : length + 1);
    digest = Digest(digest, line);
    if (block == 0) continue;
    // Lines that are not payments were trailers when the file was read.
    if (payments == wanted) return false;
    ReadPayment& payment = cache_[payments];
    payment.Clear();
    payment.line = number++;
    if (layout_->reading->detail(line, payment, repeated).ok()) ++payments;
  }
  if (digest != at.digest || (block != 0 && payments != wanted)) return false;
  if (block == 0) {
    first_block_checked_ = true;
  } else {
    cached_block_ = block;
  }
  return true;
}

namespace {

// The amount as CentsAsDollars writes it ("1234.56", "0.05"), put in `text`
// without the temporary strings CentsAsDollars makes: asked for once for
// every payment of a file.
void AssignDollars(int64_t cents, std::string& text) {
  if (cents < 0) {
    text = CentsAsDollars(cents);
    return;
  }
  char digits[24];
  char* const end = digits + sizeof digits;
  char* at = end;
  uint64_t value = static_cast<uint64_t>(cents);
  for (int i = 0; i < 2; ++i, value /= 10) *--at = static_cast<char>('0' + value % 10);
  *--at = '.';
  do {
    *--at = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  text.assign(at, static_cast<std::size_t>(end - at));
}

// A payment property (15-29, 38) of a payment read or kept.
template <typename Payment>
void PaymentProperty(const Payment& read, int16_t property, std::string& text) {
  if (property == VEK_PROP_LINE) {
    text = std::to_string(read.line);
  } else if (property == VEK_PROP_AMOUNT) {
    AssignDollars(read.cents, text);
  } else if (property == VEK_PROP_OTHER_PARTY_ACCOUNT) {
    text = read.account;
  } else {
    text = read.texts[property - VEK_PROP_OTHER_PARTY_NAME];
  }
}

}  // namespace

void BatchFileReader::Property(int32_t payment, int16_t property, std::string& text) {
  text.clear();
  if (payment == 0) {
    text = BatchProperty(property);
    return;
  }
  const bool payment_property =
      (property >= VEK_PROP_OTHER_PARTY_NAME && property <= VEK_PROP_DETAIL_TRANSACTION_CODE) ||
      property == VEK_PROP_LINE;
  if (payment < 0 || payment > count_ || !payment_property) return;
  const std::size_t index = static_cast<std::size_t>(payment - 1);
  const std::size_t block = index / kPaymentsPerBlock;
  if (!LoadBlock(block)) {
    // A "" of its own would pass for an empty field: property 37 tells them
    // apart.
    problem_ = kFileChanged;
    return;
  }
  if (block == 0) {
    PaymentProperty(first_block_[index], property, text);
  } else {
    PaymentProperty(cache_[index % kPaymentsPerBlock], property, text);
  }
}

void BatchFileReader::KeptPayment::Keep(const ReadPayment& payment) {
  account = payment.account;
  cents = payment.cents;
  for (int i = 0; i < 15; ++i) texts[i] = payment.texts[i];
  line = payment.line;
}

// The trailer properties give what the file states and the payments properties what was added up
// while reading, so a caller can show both when they disagree.
std::string BatchFileReader::BatchProperty(int16_t property) const {
  if (property >= VEK_PROP_PROCESS_DATE && property <= VEK_PROP_ORIGINATOR_ACCOUNT) {
    return batch_.Value(property);
  }
  // Without a layout there are no widths or figures to answer with, only the reason why none was
  // chosen.
  if (layout_ == nullptr) return property == VEK_PROP_PROBLEM ? problem_ : "";
  switch (property) {
    case VEK_PROP_LAYOUT:
      return layout_->name;
    case VEK_PROP_TRAILER_COUNT:
      return has_trailer_ && written_.has_count ? written_.count_text : "";
    case VEK_PROP_TRAILER_TOTAL:
      return has_trailer_ ? CentsAsDollars(written_.cents) : "";
    case VEK_PROP_TRAILER_HASH:
      return has_trailer_ && written_.has_hash ? written_.hash_text : "";
    case VEK_PROP_PAYMENTS_COUNT:
      return ZeroFilled(count_, layout_->reading->count_width);
    case VEK_PROP_PAYMENTS_TOTAL:
      return CentsAsDollars(cents_);
    case VEK_PROP_PAYMENTS_HASH:
      if (layout_->reading->hash == HashPart::kNone) return "";
      // Cut to the layout's width as its trailer would carry it: a sum of 123456 at width 4 gives
      // "3456".
      return ZeroFilled(hash_ % PowerOfTen(layout_->reading->hash_width),
                        layout_->reading->hash_width);
    case VEK_PROP_PROBLEM:
      return problem_;
    default:
      return "";
  }
}

}  // namespace vekturo
