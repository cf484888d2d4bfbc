// What the library's table of layouts (VekGetLayoutInfo) tells of each
// layout, read row by row. vekbatch knows no layout of its own: every fact it
// prints about one comes from here or from properties 30-33.
#ifndef VEKBATCH_LAYOUT_FACTS_H
#define VEKBATCH_LAYOUT_FACTS_H

#include <string>
#include <vector>

namespace vekbatch {

struct LayoutFacts {
  std::string name;                            // "01", "02csv", ..., "pc1"
  std::string extension;                       // "txt"
  std::vector<std::string> own_banks;          // choose it with their own layout
  std::vector<std::string> alternative_banks;  // choose it with --alternative-layout
  std::string condition;                       // what else decides it, "" for nothing
  std::string max_payments;                    // digits; "" for no limit
  std::string max_amount;                      // dollars with two decimals; "" for no limit
  std::string max_total;                       // dollars with two decimals; "" for none
  std::vector<int> texts;                      // the text properties it writes
};

// Every row of the library's table, in its order.
const std::vector<LayoutFacts>& AllLayouts();

// The row of that name, or nullptr.
const LayoutFacts* FindLayout(const std::string& name);

// True when the bank gets this layout with its own layout and with the
// alternative alike (bank 12's, or bank 03's for branch 1353).
bool SwitchChangesNothing(const LayoutFacts& layout, const std::string& bank);

// The banks for which --alternative-layout chooses another layout, ascending.
std::vector<std::string> BanksWithAlternative();

// "32767" as "32,767", "9999999999.99" as "9,999,999,999.99".
std::string WithThousands(const std::string& number);

}  // namespace vekbatch

#endif  // VEKBATCH_LAYOUT_FACTS_H
