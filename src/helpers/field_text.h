// A caller's text kept with what every record built from it needs to know,
// measured once when it is set: where it starts and ends without its white
// space, and whether it holds a byte some layout must replace (a line break,
// "," or "@"). A record is then built by copying the text's bytes; only a
// text that holds such a byte goes through the scrubbing helpers of
// formatting.h. Each Append below writes exactly what its namesake in
// formatting.h writes for Text().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "helpers/formatting.h"

namespace vekturo {

class FieldText {
 public:
  FieldText() = default;
  explicit FieldText(std::string_view text) { Assign(text); }

  // Keeps a copy of the text and measures it; the storage is reused.
  void Assign(std::string_view text);
  void Clear() {
    size_ = 0;
    if (!storage_.empty()) storage_[0] = '\0';
    first_ = end_ = 0;
    marks_ = 0;
  }

  std::string_view Text() const { return std::string_view(storage_.data(), size_); }
  // The text ended by a NUL, as the interface hands it out; it lasts until
  // the text is set again.
  const char* CString() const { return storage_.c_str(); }
  bool Empty() const { return size_ == 0; }
  std::size_t Size() const { return size_; }
  // Whether the text may hold a CR, a LF or `separator` (NUL for none): false
  // means it certainly holds none, and its bytes go into a record unchanged.
  bool MayNeedScrubbing(char separator) const {
    if (separator == '\0') return (marks_ & kLineBreak) != 0;
    if (separator == ',') return (marks_ & (kLineBreak | kComma)) != 0;
    if (separator == '@') return (marks_ & (kLineBreak | kAt)) != 0;
    return true;  // a separator not measured: the helpers look at every byte
  }
  // The text without its white space at either end (IsWhiteSpace).
  std::string_view Trimmed() const {
    return std::string_view(storage_.data() + first_, end_ - first_);
  }

 private:
  // The bytes some layout replaces by a space: line breaks always, and the
  // separators of the layouts that separate fields.
  static constexpr uint8_t kLineBreak = 1;
  static constexpr uint8_t kComma = 2;
  static constexpr uint8_t kAt = 4;
  struct MarkTable;

  // The text and a NUL after it, in storage that only grows: setting a text
  // again copies it into the same bytes.
  std::string storage_;
  std::size_t size_ = 0;
  uint32_t first_ = 0;  // of the trimmed text
  uint32_t end_ = 0;
  uint8_t marks_ = 0;  // which of the bytes below the text holds
};

// The first `n` bytes of the field's trimmed text, as CutLength cuts them.
inline std::string_view TrimmedCut(const FieldText& field, int n) {
  const std::string_view trimmed = field.Trimmed();
  return trimmed.substr(0, CutLength(trimmed.data(), trimmed.size(), ClampedCount(n)));
}

// What AppendTrimmed, AppendPadded, AppendCutThenTrimmed and AppendCut of
// formatting.h append for field.Text(), copied without looking at the bytes
// again where the field holds nothing to replace.
void AppendTrimmed(std::string& record, const FieldText& field, int n, char separator = '\0');
void AppendPadded(std::string& record, const FieldText& field, int n, char separator = '\0');
void AppendCutThenTrimmed(std::string& record, const FieldText& field, int n);
void AppendCut(std::string& record, const FieldText& field, int n, char separator = '\0');

}  // namespace vekturo
