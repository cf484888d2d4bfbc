// vekbatch check-account: account numbers checked the way a payment's are.
#ifndef VEKBATCH_ACCOUNT_CHECK_H
#define VEKBATCH_ACCOUNT_CHECK_H

#include <ostream>
#include <string>
#include <vector>

namespace vekbatch {

struct CheckAccountOptions {
  std::vector<std::string> numbers;
  std::string csv_path;  // "" for none; "-" the standard input
  std::string column = "account";
  bool refused_only = false;  // print the refused numbers only
};

// Prints one line per number on `out`: the number as given, then its 16
// normalised digits or "refused:" and the reason. With a CSV path, also each
// value of the named column, after "FILE:LINE: ". A closing line gives the
// numbers checked, valid and refused, and how many were refused for each
// reason. Returns 0 when every number was accepted, 1 when any was refused or
// the CSV could not be used.
int RunCheckAccount(const CheckAccountOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vekbatch

#endif  // VEKBATCH_ACCOUNT_CHECK_H
