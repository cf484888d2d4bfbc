// vekbatch banks: every bank with the layouts it writes, and every layout
// with its extension, limits and texts, as the library's table gives them.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli_text.h"
#include "command.h"
#include "layout_facts.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

// Where a text property written by a layout comes from in vekbatch write.
std::string TextSource(int property) {
  switch (property) {
    case VEK_PROP_ORIGINATOR_NAME:
      return "--name";
    case VEK_PROP_ORIGINATOR_PARTICULARS:
      return "--particulars";
    case VEK_PROP_ORIGINATOR_CODE:
      return "--code";
    case VEK_PROP_ORIGINATOR_REFERENCE:
      return "--reference";
    case VEK_PROP_BATCH_DESCRIPTION:
      return "--description";
    case VEK_PROP_CUSTOMER_NUMBER:
      return "--customer-number";
    case VEK_PROP_OTHER_PARTY_NAME:
      return "name";
    case VEK_PROP_OTHER_PARTY_CODE:
      return "code";
    case VEK_PROP_OTHER_PARTY_PARTICULARS:
      return "particulars";
    case VEK_PROP_OTHER_PARTY_REFERENCE:
      return "reference";
    // From here on the texts are repeated inside the payments. The suffix keeps the two forms
    // apart where a layout has both, as in "--name, --name (in each payment)".
    case VEK_PROP_DETAIL_ORIGINATOR_NAME:
      return "--name (in each payment)";
    case VEK_PROP_DETAIL_ORIGINATOR_CODE:
      return "--code (in each payment)";
    case VEK_PROP_DETAIL_ORIGINATOR_REFERENCE:
      return "--reference (in each payment)";
    case VEK_PROP_DETAIL_OTHER_PARTY_NAME:
      return "name (in each payment)";
    case VEK_PROP_DETAIL_TRANSACTION_CODE:
      return "--transaction-code (in each payment)";
    default:
      // A code with no case above still shows in the listing, by its number: an unknown 9999 gives
      // "property 9999".
      return "property " + std::to_string(property);
  }
}

bool Lists(const std::vector<std::string>& banks, const std::string& bank) {
  return std::find(banks.begin(), banks.end(), bank) != banks.end();
}

// Collects banks from both lists of each layout, so a bank that appears solely as an alternative
// still gets its line. The check before push_back keeps a bank once however many layouts name it.
std::vector<std::string> AllBanks() {
  std::vector<std::string> banks;
  for (const LayoutFacts& layout : AllLayouts())
    for (const auto* list : {&layout.own_banks, &layout.alternative_banks})
      for (const std::string& bank : *list)
        if (!Lists(banks, bank)) banks.push_back(bank);
  // The table is ordered by layout, so the banks are sorted here; strings compare character by
  // character, which would put "10" before "9".
  std::sort(banks.begin(), banks.end());
  return banks;
}

// Name A, extension B and condition C give "A (B) for C"; with no condition the text ends at "A
// (B)".
std::string Described(const LayoutFacts& layout) {
  std::string text = layout.name + " (" + layout.extension + ")";
  if (!layout.condition.empty()) text += " for " + layout.condition;
  return text;
}

// Limits are held as text, and an empty one means no limit. Just a real limit goes through
// WithThousands; `none` is returned as it stands.
std::string OrNone(const std::string& value, const char* none) {
  return value.empty() ? none : WithThousands(value);
}

void PrintPlain(std::ostream& out) {
  out << "Banks and the layouts they write (--alternative-layout chooses the second):\n";
  for (const std::string& bank : AllBanks()) {
    std::vector<std::string> own;
    std::vector<std::string> alternative;
    for (const LayoutFacts& layout : AllLayouts()) {
      if (Lists(layout.own_banks, bank)) own.push_back(Described(layout));
      // A layout that has the bank in both lists is shown once, under the bank's own layouts.
      // PrintJson keeps it in both lists instead.
      if (Lists(layout.alternative_banks, bank) && !Lists(layout.own_banks, bank))
        alternative.push_back(Described(layout));
    }
    out << "  " << bank << "  ";
    for (size_t i = 0; i < own.size(); ++i) out << (i == 0 ? "" : ", ") << own[i];
    if (!alternative.empty()) out << "; --alternative-layout: ";
    for (size_t i = 0; i < alternative.size(); ++i) out << (i == 0 ? "" : ", ") << alternative[i];
    out << '\n';
  }
  // A layout with two empty lists belongs to no bank in particular, so the loop over AllBanks
  // cannot reach it; it is listed here for any bank.
  for (const LayoutFacts& layout : AllLayouts())
    if (layout.own_banks.empty() && layout.alternative_banks.empty())
      out << "  any " << Described(layout) << '\n';
  out << "\nLayouts: the most payments in one file, the largest payment and the largest\n"
         "file total (\"-\" for no limit), and the texts each writes:\n";
  for (const LayoutFacts& layout : AllLayouts()) {
    // setw holds for the next item alone and pads without cutting, so a name longer than 8
    // characters shifts its line. std::left stays set on the stream afterwards.
    out << "  " << std::left << std::setw(8) << layout.name << std::setw(4) << layout.extension
        << " payments " << OrNone(layout.max_payments, "-") << ", payment "
        << OrNone(layout.max_amount, "-") << ", total " << OrNone(layout.max_total, "-") << "\n"
        << "              texts: ";
    for (size_t i = 0; i < layout.texts.size(); ++i)
      out << (i == 0 ? "" : ", ") << TextSource(layout.texts[i]);
    out << '\n';
  }
}

std::string JsonList(const std::vector<std::string>& items) {
  std::string list = "[";
  for (size_t i = 0; i < items.size(); ++i) list += (i == 0 ? "" : ", ") + JsonText(items[i]);
  return list + "]";
}

// The value goes into the JSON without quotes, so it must be plain digits; the grouped form that
// OrNone prints would not do here.
std::string JsonNumberOrNull(const std::string& value) { return value.empty() ? "null" : value; }
// Amounts are written as JSON strings, which keeps their digits exact for a reader that would turn
// a JSON number into a binary fraction.
std::string JsonTextOrNull(const std::string& value) {
  return value.empty() ? "null" : JsonText(value);
}

void PrintJson(std::ostream& out) {
  out << "{\n  \"banks\": [";
  const std::vector<std::string> banks = AllBanks();
  for (size_t b = 0; b < banks.size(); ++b) {
    std::vector<std::string> own;
    std::vector<std::string> alternative;
    for (const LayoutFacts& layout : AllLayouts()) {
      if (Lists(layout.own_banks, banks[b])) own.push_back(layout.name);
      if (Lists(layout.alternative_banks, banks[b])) alternative.push_back(layout.name);
    }
    // The comma goes before each entry but the first, so the last one leaves no trailing comma,
    // which JSON does not allow.
    out << (b == 0 ? "\n" : ",\n") << "    {\"bank\": " << JsonText(banks[b])
        << ", \"layouts\": " << JsonList(own)
        << ", \"alternative_layouts\": " << JsonList(alternative) << "}";
  }
  out << "\n  ],\n  \"layouts\": [";
  for (size_t l = 0; l < AllLayouts().size(); ++l) {
    // Needs AllLayouts to hand out one lasting table on each call, since a reference into a
    // temporary would dangle.
    const LayoutFacts& layout = AllLayouts()[l];
    // The texts are given as property numbers here, not as the option and column words of the
    // plain listing.
    std::string texts = "[";
    for (size_t i = 0; i < layout.texts.size(); ++i)
      texts += (i == 0 ? "" : ", ") + std::to_string(layout.texts[i]);
    out << (l == 0 ? "\n" : ",\n") << "    {\"name\": " << JsonText(layout.name)
        << ", \"extension\": " << JsonText(layout.extension)
        << ", \"own_banks\": " << JsonList(layout.own_banks)
        << ", \"alternative_banks\": " << JsonList(layout.alternative_banks)
        << ", \"condition\": " << JsonText(layout.condition)
        << ", \"max_payments\": " << JsonNumberOrNull(layout.max_payments)
        << ", \"max_amount\": " << JsonTextOrNull(layout.max_amount)
        << ", \"max_total\": " << JsonTextOrNull(layout.max_total) << ", \"texts\": " << texts
        << "]}";
  }
  out << "\n  ]\n}\n";
}

}  // namespace

Command AddBanksCommand(CLI::App& app) {
  // The flag is filled in when the command line is parsed, after this function has returned, so it
  // cannot be a local variable. CLI11 writes through the reference given to add_flag, and the copy
  // of the pointer in the returned lambda keeps the value alive until it is read.
  auto json = std::make_shared<bool>(false);
  CLI::App* command = app.add_subcommand(
      "banks", "List every bank with the layouts it writes, and each layout's limits and texts.");
  command->add_flag("--json", *json, "Print it as JSON");
  return {command, [json] {
            if (*json)
              PrintJson(std::cout);
            else
              PrintPlain(std::cout);
            return 0;
          }};
}

}  // namespace vekbatch
