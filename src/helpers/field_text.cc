#include "helpers/field_text.h"

#include <cstring>
#include <functional>

#include "helpers/formatting.h"

namespace vekturo {

// Which of the marked bytes each byte is.
struct FieldText::MarkTable {
  uint8_t of[256] = {};
  constexpr MarkTable() {
    of[static_cast<unsigned char>('\r')] = kLineBreak;
    of[static_cast<unsigned char>('\n')] = kLineBreak;
    of[static_cast<unsigned char>(',')] = kComma;
    of[static_cast<unsigned char>('@')] = kAt;
  }
};

void FieldText::Assign(std::string_view text) {
  static constexpr MarkTable kMarks;
  if (storage_.size() <= text.size()) storage_.resize(text.size() < 32 ? 32 : text.size() + 1);
  char* const bytes = &storage_[0];
  // std::less orders any two pointers, the caller's and ours alike.
  const std::less<const char*> before;
  if (!before(text.data(), bytes) && before(text.data(), bytes + storage_.size())) {
    // The caller's text is this one's own, as VekGetProperty handed it out
    // (whole or in part): the bytes may overlap.
    std::memmove(bytes, text.data(), text.size());
  } else {
    CopyBytes(bytes, text.data(), text.size());
  }
  bytes[text.size()] = '\0';
  size_ = text.size();
  uint8_t marks = 0;
  for (char c : text) marks |= kMarks.of[static_cast<unsigned char>(c)];
  marks_ = marks;
  std::size_t first = 0;
  std::size_t end = text.size();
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
