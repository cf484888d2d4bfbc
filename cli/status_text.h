// Plain-word texts for the library's statuses, as vekbatch prints them.
#ifndef VEKBATCH_STATUS_TEXT_H
#define VEKBATCH_STATUS_TEXT_H

#include <cstdint>
#include <string>

namespace vekbatch {

// Where a status came from. Some numbers mean different things in different
// places: 19 is a negative amount when property 16 is set, but a payment
// without a valid account when VekAddDetail refuses it.
enum class StatusSource {
  kSetProperty,  // VekSetProperty; the property number says which
  kAddHeader,    // VekAddHeader
  kAddDetail,    // VekAddDetail
  kAddTrailer,   // VekAddTrailer
  kReadFile,     // VekReadFile, as inspect tells of a file
};

struct StatusOrigin {
  StatusSource source = StatusSource::kSetProperty;
  int16_t property = 0;    // for kSetProperty
  bool appending = false;  // for kAddHeader: continuing an existing file
};

// The origin of a status VekSetProperty gave for `property`.
inline StatusOrigin PropertySet(int16_t property) {
  return {StatusSource::kSetProperty, property, false};
}

// The reason a status gives, in plain words, e.g. "the check digit is wrong":
// the library's meaning (VekGetStatusText), or the tool's own wording where
// it names what to give instead or tells the status's meanings apart by
// where it came from. A number the library does not define gives
// UnknownStatusText.
std::string StatusText(int16_t status, const StatusOrigin& origin);

// As StatusText, for a status of setting an account (property 14 or 20) to
// `text`: status 2 tells a character that is not a digit from check digits
// that do not match.
std::string AccountStatusText(int16_t status, const std::string& text, const StatusOrigin& origin);

// What StatusText gives for a number the library does not define.
std::string UnknownStatusText(int16_t status);

}  // namespace vekbatch

#endif  // VEKBATCH_STATUS_TEXT_H
