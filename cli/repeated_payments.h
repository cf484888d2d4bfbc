// The same account paid the same amount again, found in bounded memory: what
// write and inspect warn of.
#ifndef VEKBATCH_REPEATED_PAYMENTS_H
#define VEKBATCH_REPEATED_PAYMENTS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vekbatch {

class RepeatedPayments {
 public:
  // How many different payments are remembered: 1 MB of digests.
  static constexpr size_t kTracked = 65536;

  // True when this account was paid this amount (as digits: "1.50" and
  // "01.50" are one amount) by a payment seen before, among the first
  // kTracked different payments; a payment past those is never found.
  bool Repeats(std::string_view account, std::string_view amount);

 private:
  std::vector<uint64_t> seen_;  // open addressing of account-and-amount digests
  size_t tracked_ = 0;
};

}  // namespace vekbatch

#endif  // VEKBATCH_REPEATED_PAYMENTS_H
