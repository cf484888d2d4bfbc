/*
 * Holds a batch against the most payments and the largest total its layout allows in one file,
 * either to report that it passes them or to decide where the next file begins. An empty limit, or
 * a null layout, limits nothing.
 */
#include "split_plan.h"

#include <algorithm>
#include <string>

#include "cli_text.h"

namespace vekbatch {

// The two limits are checked separately, so one batch can be reported for both.
void CheckBatchLimits(int row_count, const BatchTally& tally, const LayoutFacts* layout,
                      Report* report) {
  if (layout == nullptr) return;
  if (!layout->max_payments.empty() && row_count > std::stoll(layout->max_payments))
    report->Batch("the batch holds " + WithThousands(std::to_string(row_count)) +
                  " payments, but layout " + layout->name + " holds at most " +
                  WithThousands(layout->max_payments) +
                  " payments in a file: write it as several files (--split)");
  if (!layout->max_total.empty() && CompareAmounts(tally.AmountTotal(), layout->max_total) > 0)
    report->Batch("the batch's total, " + WithThousands(tally.AmountTotal()) +
                  ", is more than layout " + layout->name + " writes in a file, " +
                  WithThousands(layout->max_total) + ": write it as several files (--split)");
}

std::string PartName(const std::string& file_name, size_t index) {
  // Without a dot rfind gives npos, which min turns into the length: "pay" gives "pay-1".
  const size_t dot = std::min(file_name.rfind('.'), file_name.size());
  return file_name.substr(0, dot) + "-" + std::to_string(index) + file_name.substr(dot);
}

SplitPlan::SplitPlan(const LayoutFacts* layout) : layout_(layout) {
  if (layout == nullptr) return;
  if (!layout->max_payments.empty()) max_payments_ = std::stoll(layout->max_payments);
  if (!layout->max_total.empty()) AmountCents(layout->max_total, &max_total_cents_);
}

bool SplitPlan::StartsNewFile(const BatchTally& file, int64_t cents) const {
  // An empty file takes any payment, even one above the largest total by itself, so no file is
  // left without payments.
  if (layout_ == nullptr || file.count() == 0) return false;
  if (max_payments_ > 0 && file.count() >= max_payments_) return true;
  if (layout_->max_total.empty()) return false;
  // A total exactly at the limit still fits: with 10000 cents allowed and 9000 held, 1000 more
  // stay and 1001 start a new file.
  return AddCents(file.cents(), cents) > max_total_cents_;
}

}  // namespace vekbatch
