#include "helpers/field_text.h"

#include <cstring>

#include "helpers/formatting.h"

namespace vekturo {

namespace {

std::size_t ClampedCount(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// The first `n` bytes of the trimmed text, as CutLength cuts them.
std::string_view TrimmedCut(const FieldText& field, int n) {
  const std::string_view trimmed = field.Trimmed();
  return trimmed.substr(0, CutLength(trimmed.data(), trimmed.size(), ClampedCount(n)));
}

}  // namespace

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;

// Whether any of the 8 bytes of `word` is `byte`.
bool HasByte(uint64_t word, char byte) {
  const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
  return ((x - kOnes) & ~x & (kOnes << 7)) != 0;
}

}  // namespace

uint8_t FieldText::MarksOf(uint64_t word) {
  uint8_t marks = 0;
  if (HasByte(word, '\r') || HasByte(word, '\n')) marks |= kLineBreak;
  if (HasByte(word, ',')) marks |= kComma;
  if (HasByte(word, '@')) marks |= kAt;
  return marks;
}

void FieldText::Assign(std::string_view text) {
  const std::size_t length = text.size();
  if (storage_.size() <= length) storage_.resize(length < 32 ? 32 : length + 1);
  char* const bytes = &storage_[0];
  CopyBytes(bytes, text.data(), length);
  bytes[length] = '\0';
  size_ = length;
  // The bytes are looked at 8 at a time; a last part shorter than 8 as the
  // last 8 bytes of the text, or, in a shorter text, as 8 bytes ending in NULs
  // (which are none of the marked bytes).
  uint8_t marks = 0;
  uint64_t word = 0;
  if (length >= 8) {
    for (std::size_t at = 0; at + 8 < length; at += 8) {
      std::memcpy(&word, text.data() + at, 8);
      marks |= MarksOf(word);
    }
    std::memcpy(&word, text.data() + length - 8, 8);
  } else {
    char last[8] = {};
    CopyBytes(last, text.data(), length);
    std::memcpy(&word, last, 8);
  }
  marks_ = marks | MarksOf(word);
  std::size_t first = 0;
  std::size_t end = length;
  while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
  while (first < end && IsWhiteSpace(text[first])) ++first;
  first_ = static_cast<uint32_t>(first);
  end_ = static_cast<uint32_t>(end);
}

void AppendTrimmed(std::string& record, const FieldText& field, int n, char separator) {
  if (field.MayNeedScrubbing(separator))
    return AppendTrimmed(record, std::string(field.Text()), n, separator);
  // Without the separator in it, the text's ends are trimmed of white space only.
  const std::string_view kept = TrimmedCut(field, n);
  record.append(kept.data(), kept.size());
}

void AppendPadded(std::string& record, const FieldText& field, int n, char separator) {
  if (field.MayNeedScrubbing(separator))
    return AppendPadded(record, std::string(field.Text()), n, separator);
  const std::string_view kept = TrimmedCut(field, n);
  record.append(kept.data(), kept.size());
  if (kept.size() < ClampedCount(n)) record.append(ClampedCount(n) - kept.size(), ' ');
}

void AppendCutThenTrimmed(std::string& record, const FieldText& field, int n) {
  // A text longer than the field is cut before it is trimmed: the helper's
  // own order decides where it ends.
  if (field.MayNeedScrubbing('\0') || field.Size() > ClampedCount(n)) {
    return AppendCutThenTrimmed(record, std::string(field.Text()), n);
  }
  const std::string_view kept = field.Trimmed();
  record.append(kept.data(), kept.size());
  if (kept.size() < ClampedCount(n)) record.append(ClampedCount(n) - kept.size(), ' ');
}

void AppendCut(std::string& record, const FieldText& field, int n, char separator) {
  if (field.MayNeedScrubbing(separator))
    return AppendCut(record, std::string(field.Text()), n, separator);
  const std::string_view text = field.Text();
  record.append(text.data(), CutLength(text.data(), text.size(), ClampedCount(n)));
}

}  // namespace vekturo
