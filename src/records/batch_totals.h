// The running totals of one batch file, as its trailer reports them.
#pragma once

#include <cstdint>

namespace vekturo {

class BatchTotals {
 public:
  virtual ~BatchTotals() = default;

  // Sum of the payment amounts, in whole cents.
  void SetTotalCents(int64_t cents) { total_cents_ = cents; }
  int64_t TotalCents() const { return total_cents_; }
  // Sum of account-number parts, a check sum kept below 10^11: a value above
  // 99999999999 is reduced by 10^11, once.
  int16_t SetHashTotal(double value) {
    hash_total_ = value > 99999999999.0 ? value - 100000000000.0 : value;
    return 0;
  }
  double HashTotal() const { return hash_total_; }
  // Number of payments written, where the layout counts them.
  int16_t SetCount(int16_t count) {
    count_ = count;
    return 0;
  }
  int16_t Count() const { return count_; }

  void Clear() {
    total_cents_ = 0;
    hash_total_ = 0.0;
    count_ = 0;
  }

 private:
  int64_t total_cents_ = 0;
  double hash_total_ = 0.0;
  int16_t count_ = 0;
};

}  // namespace vekturo
