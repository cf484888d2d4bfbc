// Letters with marks as their plain letters, for a bank's system that reads
// ASCII only: vekbatch write --plain-letters.
#ifndef VEKBATCH_PLAIN_LETTERS_H
#define VEKBATCH_PLAIN_LETTERS_H

#include <string>

namespace vekbatch {

// The text with every UTF-8 Latin letter that carries a mark (U+00C0 to
// U+017F: vowels with macrons, accents, cedillas, rings, strokes) written as
// its plain letter or letters: "Ngā" gives "Nga", "Ōtaki" "Otaki", "Æ" "AE",
// "ß" "ss". Every other byte, and every other character, stays as it is.
std::string PlainLetters(const std::string& text);

}  // namespace vekbatch

#endif  // VEKBATCH_PLAIN_LETTERS_H
