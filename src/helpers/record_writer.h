// Builds one record in place, in a string whose room is kept from one record
// to the next: each field is copied to where the last one ended. A payment's
// record is built this way, field after field, once per payment; the fields
// are those of formatting.h and field_text.h, byte for byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "helpers/field_text.h"
#include "helpers/formatting.h"

namespace vekturo {

class RecordWriter {
 public:
  // Starts an empty record in `storage`, making room for `expected` bytes;
  // a longer record makes more room as it grows.
  RecordWriter(std::string& storage, std::size_t expected);
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  void Put(char c) {
    Room(1);
    *end_++ = c;
  }
  void Put(const char* text, std::size_t length) {
    Room(length);
    CopyBytes(end_, text, length);
    end_ += length;
  }
  void Put(std::string_view text) { Put(text.data(), text.size()); }
  // A text of its own: Put("2,") copies two bytes.
  template <std::size_t N>
  void Put(const char (&literal)[N]) {
    Room(N - 1);
    std::memcpy(end_, literal, N - 1);  // of a known size: no call
    end_ += N - 1;
  }
  // `count` times the byte `c`.
  void Fill(char c, std::size_t count) {
    Room(count);
    // A field's fill is short: up to 16 bytes as two pieces that may
    // overlap, without a call.
    if (count >= 8 && count <= 16) {
      const uint64_t word = 0x0101010101010101ull * static_cast<unsigned char>(c);
      std::memcpy(end_, &word, 8);
      std::memcpy(end_ + count - 8, &word, 8);
    } else if (count < 8) {
      for (std::size_t i = 0; i < count; ++i) end_[i] = c;
    } else {
      std::memset(end_, c, count);
    }
    end_ += count;
  }

  // The fields of field_text.h: AppendTrimmed, AppendPadded, AppendCut.
  void Trimmed(const FieldText& field, int n, char separator = '\0') {
    // The usual field: nothing to replace, and shorter than its width.
    const std::string_view trimmed = field.Trimmed();
    if (!field.MayNeedScrubbing(separator) && n >= 0 &&
        trimmed.size() <= static_cast<std::size_t>(n)) {
      return Put(trimmed);
    }
    TrimmedOrCut(field, n, separator);
  }
  void Padded(const FieldText& field, int n, char separator = '\0') {
    // The usual field: nothing to replace, and no longer than its width.
    const std::string_view trimmed = field.Trimmed();
    if (!field.MayNeedScrubbing(separator) && n >= 0 &&
        trimmed.size() <= static_cast<std::size_t>(n)) {
      Put(trimmed);
      return Fill(' ', static_cast<std::size_t>(n) - trimmed.size());
    }
    PaddedOrCut(field, n, separator);
  }
  void Cut(const FieldText& field, int n, char separator = '\0') {
    // The usual field: nothing to replace, and no longer than its width.
    if (!field.MayNeedScrubbing(separator) && n >= 0 &&
        field.Size() <= static_cast<std::size_t>(n)) {
      return Put(field.Text());
    }
    CutOrScrub(field, n, separator);
  }
  // CentsDigits(cents, most) and ZeroFilledCents(cents, width).
  void CentsDigits(int64_t cents, int most = 0);
  void ZeroFilledCents(int64_t cents, int width);

  // The record so far; it lasts until the storage is used again.
  std::string_view Record() const {
    return std::string_view(begin_, static_cast<std::size_t>(end_ - begin_));
  }

 private:
  // Makes room for `count` more bytes.
  void Room(std::size_t count) {
    if (static_cast<std::size_t>(limit_ - end_) < count) Grow(count);
  }
  void Grow(std::size_t count);
  // A field the helpers of formatting.h build, for a text that holds a byte
  // to replace: built in a string of its own, then copied.
  template <typename Append>
  void PutScrubbed(Append append);
  // Trimmed() and Cut() for a text to scrub or to cut.
  void TrimmedOrCut(const FieldText& field, int n, char separator);
  void CutOrScrub(const FieldText& field, int n, char separator);
  void PaddedOrCut(const FieldText& field, int n, char separator);

  std::string& storage_;
  char* begin_;
  char* end_;
  char* limit_;
};

}  // namespace vekturo
