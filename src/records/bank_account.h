// A New Zealand bank account number: bank (2 digits), branch (4), base number
// (7) and suffix (3), checked against the bank table, the branch ranges and the
// bank's check-digit method.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vekturo {

class BankAccount {
 public:
  // Splits, validates and normalises the text; returns VEK_OK (also for an
  // empty text, which leaves no account) or the reason for refusing it:
  // VEK_BAD_CHECK_DIGIT (also a character other than 0-9),
  // VEK_ACCOUNT_TOO_SHORT, VEK_ACCOUNT_TOO_LONG, VEK_BANK_NOT_LISTED,
  // VEK_BRANCH_NOT_VALID, VEK_SUFFIX_NOT_VALID.
  int16_t Assign(std::string_view text);

  // The 16-digit form bank + branch + base number + suffix; empty when the
  // account was refused or never given.
  const std::string& Text() const { return valid_ ? text_ : NoText(); }
  // The pieces of the last number given, kept even when it was refused (a
  // 15-digit suffix is zero-filled only once the number is valid); all empty
  // when the number was empty, too short or too long.
  std::string Bank() const { return Piece(0, 2); }
  std::string Branch() const { return Piece(2, 4); }
  std::string BaseNumber() const { return Piece(6, 7); }
  std::string Suffix() const { return Piece(13, pieces_length_ - 13); }
  // Those pieces as a caller writes them, "08-6523-1954520-125"; "" when
  // there are none.
  std::string Dashed() const;
  // The rule of the table the last number given broke, `status` being what
  // Assign returned for it: "bank 26 is not in the bank table".
  std::string RefusalRule(int16_t status) const;
  // Whether a field of two suffix digits holds the whole account: the
  // account is valid and its suffix's first digit is 0 ("025" is written
  // "25"). A layout that writes only the suffix's last two digits refuses an
  // account for which this is false, since the file would name another
  // account (08-6523-1954520-125 would become ...-025).
  bool SuffixFitsTwoDigits() const { return valid_ && text_[13] == '0'; }
  // Branch and base number, characters 3 to 13 of Text(), as one number, as
  // most layouts' hash totals add them; 0 when there is no account. Worked
  // out once, when the number is assigned.
  int64_t BranchAndBase() const { return branch_and_base_; }
  // The 18-digit form bank + branch + "0" + base number + "0" + suffix.
  // Made once, when the number is assigned; empty when there is no account.
  std::string_view Text18() const {
    return valid_ ? std::string_view(text18_, sizeof text18_) : std::string_view();
  }
  // Appends Text18() to the record.
  void AppendText18(std::string& record) const { record += Text18(); }

 private:
  std::string Piece(std::size_t first, std::size_t count) const {
    return pieces_length_ == 0 ? std::string() : std::string(pieces_ + first, count);
  }

  static const std::string& NoText();

  // The 16 digits of the last valid number; they count only while valid_
  // holds, so that the next one is copied into the same 16 bytes.
  std::string text_ = std::string(16, '0');
  bool valid_ = false;
  // The cleaned number, bank to suffix: 15 or 16 digits, or none. Kept as
  // characters, not as four strings, since an account is assigned once per
  // payment and its pieces are seldom asked for.
  char pieces_[16] = {};
  std::size_t pieces_length_ = 0;
  int64_t branch_and_base_ = 0;
  char text18_[18] = {};
};

}  // namespace vekturo
