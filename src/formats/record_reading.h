// What a record read back from a batch file holds, and the helpers with which
// every layout's readers take a record apart. A reader is a pure function: it
// takes one record (a line without its CR LF) and returns its fields, or the
// reason it is not such a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vekturo {

// The property numbers a payment read back fills, 15 to 29; the others stay "".
// Its texts point into the record it was read from: a reader that keeps a
// payment past its record copies them (most payments of a file are only
// counted and summed, and their texts are never copied).
struct ReadPayment {
  std::string account;  // the 16-digit form
  int64_t cents = 0;
  std::string_view texts[15];  // properties 15-29, by number - 15; 16 and 20 stay ""
  int64_t sequence = 0;        // the record's own number, in layouts that number them
  uint64_t line = 0;           // the file's line the payment was read from
  std::string_view& Text(int property) { return texts[property - 15]; }
  std::string_view Text(int property) const { return texts[property - 15]; }
  // Empties every field but the account, which every payment read sets: its
  // digits are written over the last payment's, so that a payment read into
  // the same record line after line allocates and copies nothing else.
  void Clear();
};

// The batch properties 5 to 14 a file holds, by property number; "" for those
// it does not hold.
struct ReadBatch {
  std::string values[15];
  std::string& Value(int property) { return values[property]; }
  const std::string& Value(int property) const { return values[property]; }
  // Sets the value of `property`, copying it only when it differs: the
  // batch values a layout repeats on every payment line are the same line
  // after line. Nothing is kept while `wanted` is false.
  void Set(int property, std::string_view value) {
    if (wanted && values[property] != value) values[property] = value;
  }
  // False while lines are read whose batch values nobody asks for (a file's
  // payments after its first): the readers still check every field, but the
  // values they only copy are not kept.
  bool wanted = true;
  // Empties every value; the texts keep their storage.
  void Clear();
};

// The totals a trailer (or a summary) states, as numbers; the count and hash
// also as the record writes them.
struct ReadTotals {
  bool has_count = false;
  int64_t count = 0;
  std::string count_text;
  int64_t cents = 0;
  bool has_hash = false;
  int64_t hash = 0;
  std::string hash_text;
};

enum class RecordKind {
  kRead,         // the record is one of this type; its fields are filled
  kOtherRecord,  // the record does not start as this type does
  kDamaged,      // it starts as this type does, but a field breaks its form
};

struct RecordRead {
  RecordKind kind = RecordKind::kRead;
  std::string problem;  // "" when read

  static RecordRead Read() { return RecordRead(); }
  static RecordRead Other(const std::string& why) { return {RecordKind::kOtherRecord, why}; }
  static RecordRead Damaged(const std::string& why) { return {RecordKind::kDamaged, why}; }
  bool ok() const { return kind == RecordKind::kRead; }
};

// The field of `width` characters at `at`; the record is known to be long enough.
inline std::string_view Slice(std::string_view record, std::size_t at, std::size_t width) {
  return record.substr(at, width);
}
// The fields between the separators: "a,,b" gives "a", "", "b". They point
// into the record.
void SplitFields(const std::string& record, char separator, std::vector<std::string_view>& fields);

// The fields of one record between its separators, as views into the record
// (which must outlive them): "a,,b" gives "a", "", "b". A reader splits each
// line into a list of its own on the stack: nothing is copied or allocated,
// and the list is not even cleared, only its count. Fields past kMaxFields
// (more than any layout's record holds) are counted, not kept.
class FieldList {
 public:
  static constexpr std::size_t kMaxFields = 128;

  explicit FieldList(std::string_view record, char separator);
  std::size_t size() const { return count_; }
  // The field at `index` (below size()); "" past kMaxFields.
  std::string_view operator[](std::size_t index) const {
    return index < kMaxFields ? std::string_view(fields_[index].data, fields_[index].size)
                              : std::string_view();
  }
  std::string_view back() const { return (*this)[count_ - 1]; }

 private:
  struct Field {
    const char* data;
    std::size_t size;
  };
  Field fields_[kMaxFields];  // left uninitialised: only the first count_ are set
  std::size_t count_ = 0;
};

// A space-filled field without the spaces on its right, still pointing into
// the record.
std::string_view WithoutFillRight(std::string_view field);
// A right-justified field without the spaces on its left.
std::string_view WithoutFillLeft(std::string_view field);
// Whether the field is one or more digits.
bool IsDigitField(std::string_view field);
// Whether every character of the field is a space.
bool IsBlankField(std::string_view field);
// The value of a field of 1 to 18 digits; false for any other field.
bool DigitsValue(std::string_view field, int64_t& value);
// Cents of an amount written as dollars: an optional "+", digits (possibly
// none), a point and two digits; at most 16 digits once leading zeros are
// left out.
bool DollarsValue(std::string_view field, int64_t& cents);
// The 16-digit account of a field of 16 digits.
bool Account16(std::string_view field, std::string& account);
// The 16-digit account of the 18-digit form (bank, branch, "0", base, "0",
// suffix); false unless 18 digits with zeros in those two places.
bool Account18(std::string_view field, std::string& account);
// YYYYMMDD of a valid date given as YYYYMMDD, DDMMYY, YYMMDD or DDMMYYYY (a
// two-digit year is 20YY); false for anything else.
bool DateFromYyyymmdd(std::string_view field, std::string& date);
bool DateFromDdmmyy(std::string_view field, std::string& date);
bool DateFromYymmdd(std::string_view field, std::string& date);
bool DateFromDdmmyyyy(std::string_view field, std::string& date);

}  // namespace vekturo
