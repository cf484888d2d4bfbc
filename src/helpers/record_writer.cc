#include "helpers/record_writer.h"

#include <algorithm>
#include <charconv>

#include "helpers/formatting.h"

namespace vekturo {

RecordWriter::RecordWriter(std::string& storage, std::size_t expected) : storage_(storage) {
  if (storage_.size() < expected) storage_.resize(expected);
  begin_ = end_ = &storage_[0];
  limit_ = begin_ + storage_.size();
}

void RecordWriter::Grow(std::size_t count) {
  const std::size_t length = static_cast<std::size_t>(end_ - begin_);
  storage_.resize(std::max(storage_.size() * 2, length + count));
  begin_ = &storage_[0];
  end_ = begin_ + length;
  limit_ = begin_ + storage_.size();
}

template <typename Append>
void RecordWriter::PutScrubbed(Append append) {
  std::string field;
  append(field);
  Put(field.data(), field.size());
}

void RecordWriter::TrimmedOrCut(const FieldText& field, int n, char separator) {
  if (field.MayNeedScrubbing(separator)) {
    return PutScrubbed(
        [&](std::string& r) { AppendTrimmed(r, std::string(field.Text()), n, separator); });
  }
  // Without the separator in it, the text's ends are trimmed of white space only.
  Put(TrimmedCut(field, n));
}

void RecordWriter::PaddedOrCut(const FieldText& field, int n, char separator) {
  if (field.MayNeedScrubbing(separator)) {
    return PutScrubbed(
        [&](std::string& r) { AppendPadded(r, std::string(field.Text()), n, separator); });
  }
  const std::string_view kept = TrimmedCut(field, n);
  Put(kept);
  if (kept.size() < ClampedCount(n)) Fill(' ', ClampedCount(n) - kept.size());
}

void RecordWriter::CutOrScrub(const FieldText& field, int n, char separator) {
  if (field.MayNeedScrubbing(separator)) {
    return PutScrubbed(
        [&](std::string& r) { AppendCut(r, std::string(field.Text()), n, separator); });
  }
  const std::string_view text = field.Text();
  Put(text.data(), CutLength(text.data(), text.size(), ClampedCount(n)));
}

void RecordWriter::CentsDigits(int64_t cents, int most) {
  char digits[24];
  const std::size_t length =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, cents).ptr - digits);
  // Digits and a sign are one byte each: the cut is at `most` bytes.
  Put(digits, most > 0 ? std::min(length, ClampedCount(most)) : length);
}

void RecordWriter::ZeroFilledCents(int64_t cents, int width) {
  char digits[24];
  std::size_t length =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, cents).ptr - digits);
  if (width > 0) length = std::min(length, ClampedCount(width));
  if (ClampedCount(width) > length) Fill('0', ClampedCount(width) - length);
  Put(digits, length);
}

}  // namespace vekturo
