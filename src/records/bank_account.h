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
  // Splits, validates and normalises the text; returns 0 (also for an
  // empty text, which leaves no account) or the reason for refusing it:
  // 2 check digit or a character other than 0-9, 3 too short, 4 too long,
  // 5 bank not listed, 6 branch not valid, 7 suffix not valid.
  int16_t Assign(std::string_view text);

  // The 16-digit form bank + branch + base number + suffix; empty when the
  // account was refused or never given.
  const std::string& Text() const { return text_; }
  const std::string& Bank() const { return bank_; }
  const std::string& Branch() const { return branch_; }
  const std::string& BaseNumber() const { return base_number_; }
  const std::string& Suffix() const { return suffix_; }
  // The 18-digit form bank + branch + "0" + base number + "0" + suffix.
  std::string Text18() const;
  // Appends Text18() to the record.
  void AppendText18(std::string& record) const;

 private:
  std::string text_;
  std::string bank_;
  std::string branch_;
  std::string base_number_;
  std::string suffix_;
};

}  // namespace vekturo
