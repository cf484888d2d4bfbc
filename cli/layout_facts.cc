/*
 * Reads the library's table of layouts into a list of structs on first use and answers questions
 * about layouts and banks from it. The list is a function's static that nothing changes
 * afterwards, so lookups can hand out pointers into it. The bank queries walk the same list, while
 * the number formatting at the end works on text alone.
 */
#include "layout_facts.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "vekturo.h"

namespace vekbatch {
namespace {

// Empty items are dropped: "" gives an empty list, and "12,,30" gives two items.
std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) items.push_back(item);
  return items;
}

}  // namespace

const std::vector<LayoutFacts>& AllLayouts() {
  static const std::vector<LayoutFacts> layouts = [] {
    std::vector<LayoutFacts> rows;
    // Rows count from 1, and the first one with an empty name ends the table.
    for (int16_t row = 1; *VekGetLayoutInfo(row, VEK_LAYOUT_NAME) != '\0'; ++row) {
      LayoutFacts facts;
      facts.name = VekGetLayoutInfo(row, VEK_LAYOUT_NAME);
      facts.extension = VekGetLayoutInfo(row, VEK_LAYOUT_EXTENSION);
      facts.own_banks = SplitList(VekGetLayoutInfo(row, VEK_LAYOUT_OWN_BANKS));
      facts.alternative_banks = SplitList(VekGetLayoutInfo(row, VEK_LAYOUT_ALTERNATIVE_BANKS));
      facts.condition = VekGetLayoutInfo(row, VEK_LAYOUT_CONDITION);
      facts.max_payments = VekGetLayoutInfo(row, VEK_LAYOUT_MAX_PAYMENTS);
      facts.max_amount = VekGetLayoutInfo(row, VEK_LAYOUT_MAX_AMOUNT);
      facts.max_total = VekGetLayoutInfo(row, VEK_LAYOUT_MAX_TOTAL);
      for (const std::string& text : SplitList(VekGetLayoutInfo(row, VEK_LAYOUT_TEXTS)))
        facts.texts.push_back(std::stoi(text));
      rows.push_back(std::move(facts));
    }
    return rows;
  }();
  return layouts;
}

const LayoutFacts* FindLayout(const std::string& name) {
  for (const LayoutFacts& layout : AllLayouts())
    if (layout.name == name) return &layout;
  return nullptr;
}

bool SwitchChangesNothing(const LayoutFacts& layout, const std::string& bank) {
  const auto lists = [&bank](const std::vector<std::string>& banks) {
    return std::find(banks.begin(), banks.end(), bank) != banks.end();
  };
  return lists(layout.own_banks) && lists(layout.alternative_banks);
}

std::vector<std::string> BanksWithAlternative() {
  std::vector<std::string> banks;
  for (const LayoutFacts& layout : AllLayouts())
    for (const std::string& bank : layout.alternative_banks)
      if (!SwitchChangesNothing(layout, bank) &&
          std::find(banks.begin(), banks.end(), bank) == banks.end())
        banks.push_back(bank);
  std::sort(banks.begin(), banks.end());
  return banks;
}

std::string WithThousands(const std::string& number) {
  // Without a point, find returns npos and min turns it into the size, so the whole text is
  // grouped.
  const size_t point = std::min(number.find('.'), number.size());
  std::string whole = number.substr(0, point);
  // Working from the right keeps the places still to come unshifted: "1234567" becomes "1234,567",
  // then "1,234,567".
  for (size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, ",");
  return whole + number.substr(point);
}

}  // namespace vekbatch
