/*
 * Collects warnings about a batch and prints them at the end. The public methods word each case
 * and pass it to the private Add, which keeps the first shown_at_most_ and counts the rest. Where
 * the wording takes work, a method checks for room first and, when there is none, only raises
 * count_. Print relies on count_ covering both the kept and the dropped warnings.
 */
#include "batch_warnings.h"

#include <algorithm>

#include "batch_summary.h"
#include "cli_text.h"
#include "vekturo.h"

namespace vekbatch {
BatchWarnings::BatchWarnings(std::string payments_path, size_t shown_at_most)
    : payments_path_(std::move(payments_path)), shown_at_most_(shown_at_most) {}

void BatchWarnings::Add(int line, std::string subject, std::string what) {
  if (kept_.size() < shown_at_most_) kept_.push_back({line, std::move(subject), std::move(what)});
  ++count_;
}

std::string BatchWarnings::Text(const Warning& warning) const {
  std::string text = "warning: ";
  if (warning.line > 0) text += payments_path_ + ":" + std::to_string(warning.line) + ": ";
  if (!warning.subject.empty()) text += warning.subject + ": ";
  return text + warning.what;
}

void BatchWarnings::Unwritten(const std::string& what, const std::string& layout) {
  Add(0, what, "layout " + layout + " does not write it");
}

void BatchWarnings::Held(int line, const std::string& subject, const std::string& given,
                         const HeldText& held) {
  const char* const replaced = "a separator or line break, which is written as a space";
  // A text held as given is no warning, so this comes before any counting.
  if (!held.cut && !held.replaced) return;
  if (kept_.size() >= shown_at_most_) {  // counted, never printed: no text to make
    ++count_;
    return;
  }
  if (held.cut)
    Add(line, subject,
        Quoted(given) + ": cut to " + Quoted(std::string(held.kept)) +
            ", all the layout writes of it" +
            (held.replaced ? std::string(", with ") + replaced : ""));
  else if (held.replaced)
    Add(line, subject, Quoted(given) + ": " + replaced + ": " + Quoted(std::string(held.kept)));
}

void BatchWarnings::DueToday(const std::string& due_date) {
  // Needs the eight characters of YYYYMMDD: "20240305" is shown as 2024-03-05.
  Add(0, "",
      "the due date, " + due_date.substr(0, 4) + "-" + due_date.substr(4, 2) + "-" +
          due_date.substr(6, 2) + ", is today: a bank may pay a batch due today only a day later");
}

void BatchWarnings::Text(int line, const char* column, const std::string& value) {
  // A set high bit marks a byte outside ASCII; the mask works whether char is signed or not.
  if (std::none_of(value.begin(), value.end(), [](char c) { return (c & 0x80) != 0; })) return;
  if (kept_.size() >= shown_at_most_) {  // counted, never printed: no text to make
    ++count_;
    return;
  }
  Add(line, std::string("column ") + column,
      Quoted(value) +
          ": bytes outside ASCII, which the bank's system may not read as meant "
          "(--plain-letters writes letters with marks as their plain letters)");
}

void BatchWarnings::Amount(int line, const std::string& account, const std::string& amount,
                           int64_t cents) {
  if (cents == 0) Add(line, "column amount", Quoted(amount) + ": a payment of nothing");
  // Asked before the check for room, so that repeats are still counted once the list is full. A
  // payment of nothing that repeats gives two warnings.
  if (!repeats_.Repeats(account, amount)) return;
  if (kept_.size() < shown_at_most_)
    Add(line, "",
        "the account " + account + " is paid " + AddAmounts(amount, "0.00") + " a second time");
  else
    ++count_;
}

void BatchWarnings::Print(std::ostream& err) const {
  for (const Warning& warning : kept_) err << Text(warning) << '\n';
  // With 20 kept of 25, this reports 5 more, and the last line gives all 25.
  if (count_ > kept_.size())
    err << "... and " << count_ - kept_.size() << " more warnings (--dry-run shows up to "
        << "1,000)\n";
  if (count_ > 0) err << count_ << (count_ == 1 ? " warning" : " warnings") << ".\n";
}

}  // namespace vekbatch
