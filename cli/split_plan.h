// Where vekbatch write cuts a batch past its layout's limits into several
// files, and the refusal of such a batch without --split.
#ifndef VEKBATCH_SPLIT_PLAN_H
#define VEKBATCH_SPLIT_PLAN_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "batch_summary.h"
#include "layout_facts.h"
#include "payment_rows.h"

namespace vekbatch {

// Reports the batch (the number of payments and their total) where it
// passes the most the layout writes in one file.
void CheckBatchLimits(int row_count, const BatchTally& tally, const LayoutFacts* layout,
                      Report* report);

// Where a batch past its layout's limits is cut into files: a payment starts
// the next file when the current one holds the layout's most payments, or
// when it would take the file's total past the layout's largest. The check
// count of the files and the pass that writes them cut at the same payments.
class SplitPlan {
 public:
  // `layout` nullptr: a layout the tool does not know, which is never cut.
  explicit SplitPlan(const LayoutFacts* layout);

  // True when the layout limits the payments or the total of a file.
  bool Cuts() const {
    return max_payments_ > 0 || (layout_ != nullptr && !layout_->max_total.empty());
  }

  // True when a payment of `cents` starts a new file after `file`.
  bool StartsNewFile(const BatchTally& file, int64_t cents) const;

 private:
  const LayoutFacts* layout_;
  long long max_payments_ = 0;  // 0: no limit
  int64_t max_total_cents_ = 0;
};

// The name of the index'th file (from 1) of a batch written as several:
// "pay.txt" gives "pay-1.txt".
std::string PartName(const std::string& file_name, size_t index);

}  // namespace vekbatch

#endif  // VEKBATCH_SPLIT_PLAN_H
