#include "plain_letters.h"

#include <cstddef>

namespace vekbatch {
namespace {

// The plain letters of U+00C0 to U+017F, in order; "" for a character that
// is no letter (U+00D7 and U+00F7, the signs for times and division).
constexpr const char* kPlain[] = {
    "A", "A", "A",  "A",  "A", "A", "AE", "C",   // U+00C0
    "E", "E", "E",  "E",  "I", "I", "I",  "I",   // U+00C8
    "D", "N", "O",  "O",  "O", "O", "O",  "",    // U+00D0
    "O", "U", "U",  "U",  "U", "Y", "TH", "ss",  // U+00D8
    "a", "a", "a",  "a",  "a", "a", "ae", "c",   // U+00E0
    "e", "e", "e",  "e",  "i", "i", "i",  "i",   // U+00E8
    "d", "n", "o",  "o",  "o", "o", "o",  "",    // U+00F0
    "o", "u", "u",  "u",  "u", "y", "th", "y",   // U+00F8
    "A", "a", "A",  "a",  "A", "a", "C",  "c",   // U+0100
    "C", "c", "C",  "c",  "C", "c", "D",  "d",   // U+0108
    "D", "d", "E",  "e",  "E", "e", "E",  "e",   // U+0110
    "E", "e", "E",  "e",  "G", "g", "G",  "g",   // U+0118
    "G", "g", "G",  "g",  "H", "h", "H",  "h",   // U+0120
    "I", "i", "I",  "i",  "I", "i", "I",  "i",   // U+0128
    "I", "i", "IJ", "ij", "J", "j", "K",  "k",   // U+0130
    "q", "L", "l",  "L",  "l", "L", "l",  "L",   // U+0138
    "l", "L", "l",  "N",  "n", "N", "n",  "N",   // U+0140
    "n", "n", "N",  "n",  "O", "o", "O",  "o",   // U+0148
    "O", "o", "OE", "oe", "R", "r", "R",  "r",   // U+0150
    "R", "r", "S",  "s",  "S", "s", "S",  "s",   // U+0158
    "S", "s", "T",  "t",  "T", "t", "T",  "t",   // U+0160
    "U", "u", "U",  "u",  "U", "u", "U",  "u",   // U+0168
    "U", "u", "U",  "u",  "W", "w", "Y",  "y",   // U+0170
    "Y", "Z", "z",  "Z",  "z", "Z", "z",  "s",   // U+0178
};
constexpr unsigned kFirst = 0xC0;
constexpr unsigned kEnd = kFirst + sizeof kPlain / sizeof kPlain[0];

}  // namespace

std::string PlainLetters(const std::string& text) {
  std::string plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // U+00C0 to U+017F are written in two bytes: 110xxxxx 10xxxxxx.
    if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
      const unsigned char next = static_cast<unsigned char>(text[i + 1]);
      const unsigned code = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
      if ((next & 0xC0) == 0x80 && code >= kFirst && code < kEnd && *kPlain[code - kFirst]) {
        plain += kPlain[code - kFirst];
        ++i;
        continue;
      }
    }
    plain += text[i];
  }
  return plain;
}

}  // namespace vekbatch
