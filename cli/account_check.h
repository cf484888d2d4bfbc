// vekbatch check-account: account numbers checked the way a payment's are.
#ifndef VEKBATCH_ACCOUNT_CHECK_H
#define VEKBATCH_ACCOUNT_CHECK_H

#include <ostream>
#include <string>
#include <vector>

namespace vekbatch {

// Prints one line per number on `out`: the number as given, then its 16
// normalised digits or "refused:" and the reason. With a CSV path, also each
// value of the named column, after "FILE:LINE: ". Returns 0 when every number
// was accepted, 1 when any was refused or the CSV could not be used.
int RunCheckAccount(const std::vector<std::string>& numbers, const std::string& csv_path,
                    const std::string& column, std::ostream& out, std::ostream& err);

}  // namespace vekbatch

#endif  // VEKBATCH_ACCOUNT_CHECK_H
