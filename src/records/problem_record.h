// Why the last call of VekSetProperty, VekAddHeader, VekAddDetail or
// VekAddTrailer was refused, in the caller's terms: the property to blame
// (0 when none is, as for a file failure) and a text naming the property, the
// rule it breaks and its value. The batch context keeps one and empties it at
// the start of each of those calls; whoever decides a refusal records it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vekturo {

class ProblemRecord {
 public:
  // Records that the value `value` of property `property` breaks `rule`, as
  // `property 20 "08-6523-1954520-125": <rule>`; returns `status`, so that a
  // refusal is one statement.
  int16_t Blame(int16_t status, int16_t property, std::string_view value, std::string_view rule);
  // Records a refusal no property is to blame for; returns `status`.
  int16_t Fail(int16_t status, std::string_view text);
  void Clear() {
    property_ = 0;
    text_.clear();
  }

  bool Empty() const { return text_.empty(); }
  // The property to blame, 0 for none.
  int16_t Property() const { return property_; }
  const std::string& Text() const { return text_; }

 private:
  int16_t property_ = 0;
  std::string text_;
};

}  // namespace vekturo
