/*
 * Reads a batch file back through the library and names the first way it departs from what was
 * meant. ReadBack has to run first: it loads the file into the library's reader, which HeldPayment
 * and HeldDigest then ask by payment number, so a later read changes what they return.
 * BatchDifference judges the file as a whole and PaymentDifference a single payment, and both give
 * "" for agreement. Totals and amounts are compared as cents and names through CompareText, so
 * that a mere difference of form is not reported.
 */
#include "read_back_check.h"

#include <cstdint>
#include <string_view>

#include "batch_summary.h"
#include "cli_text.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Changes ASCII letters only; a letter outside them has to match byte for byte.
char Capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// `text` without blanks of any kind at its ends.
std::string_view Trimmed(std::string_view text) {
  std::string_view::size_type first = 0;
  std::string_view::size_type last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Whole cents of an amount with two decimals; -1 for a text that is none.
int64_t CentsOf(const std::string& amount) {
  int64_t cents = -1;
  // The point is asked for first, so "12" gives -1 whatever AmountCents would make of it.
  if (amount.find('.') == std::string::npos || !AmountCents(amount, &cents)) return -1;
  return cents;
}

// True for an amount as CentsAsDollars prints it: digits without a leading
// zero (but "0"), a point and two digits.
bool IsDollarsAsPrinted(const std::string& amount) {
  // The shortest form, "0.00", has 4 characters, so 0 can stand for no point. "1234.50" has 7 and
  // its point at 4; "0.50" passes with its point at 1, while "01.50", with it at 2, is refused.
  const size_t point = amount.size() < 4 ? 0 : amount.size() - 3;
  if (point == 0 || amount[point] != '.' || (amount[0] == '0' && point > 1)) return false;
  for (size_t at = 0; at < amount.size(); ++at)
    if (at != point && (amount[at] < '0' || amount[at] > '9')) return false;
  return true;
}

}  // namespace

HeldText CompareText(std::string_view held, std::string_view given) {
  HeldText result;
  const std::string_view h = Trimmed(held);
  const std::string_view g = Trimmed(given);
  result.kept = h;
  if (h == g) return result;  // held whole, as given: most texts
  if (h.empty()) {
    result.absent = !g.empty();
    return result;
  }
  for (std::string_view::size_type i = 0; i < h.size(); ++i) {
    // The file holds more than was given, such as "Anna B" for "Anna".
    if (i >= g.size()) {
      result.differs = true;
      return result;
    }
    if (Capital(h[i]) == Capital(g[i])) continue;
    // A character the layout cannot hold (a separator, a line break) is
    // written as a space.
    if (h[i] == ' ' && !IsLetterOrDigit(g[i])) {
      // "A;B" held as "A B" passes; "AXB" held so does not, since a lost letter or digit is never
      // put down to the layout.
      result.replaced = true;
      continue;
    }
    result.differs = true;
    return result;
  }
  // All that is held matched; what is left of the given text decides. "Smith & Co" held as "Smith"
  // is cut, while "Smith;" held as "Smith" only lost a character written as a space and trimmed
  // above. An earlier `replaced` stays set beside `cut`.
  for (std::string_view::size_type i = h.size(); i < g.size(); ++i) {
    if (IsLetterOrDigit(g[i]) || (g[i] == ' ' && i + 1 < g.size())) {
      result.cut = true;
      return result;
    }
  }
  // Only what is written as spaces, taken off the end, follows.
  if (h.size() < g.size()) result.replaced = true;
  return result;
}

std::string Dollars(const std::string& amount) {
  if (IsDollarsAsPrinted(amount)) return amount;  // the library's own form, most amounts
  const int64_t cents = CentsOf(amount);
  // A text without a point, such as "12", comes back unchanged rather than as a wrong amount.
  return cents < 0 ? amount : CentsAsDollars(cents);
}

FileRead ReadBack(const std::string& path) {
  FileRead read;
  const int16_t status = VekReadFile(path.c_str());
  // Number 0 asks about the file as a whole. The properties below are fetched even after a failed
  // read, so `problem` has to be looked at before they are relied on.
  if (status != VEK_OK) read.problem = VekGetReadProperty(0, VEK_PROP_PROBLEM);
  read.layout = VekGetReadProperty(0, VEK_PROP_LAYOUT);
  read.count = VekGetReadCount();
  read.total = VekGetReadProperty(0, VEK_PROP_PAYMENTS_TOTAL);
  read.hash = VekGetReadProperty(0, VEK_PROP_PAYMENTS_HASH);
  read.written_count = VekGetReadProperty(0, VEK_PROP_TRAILER_COUNT);
  read.written_total = VekGetReadProperty(0, VEK_PROP_TRAILER_TOTAL);
  read.written_hash = VekGetReadProperty(0, VEK_PROP_TRAILER_HASH);
  read.transaction_code = VekGetReadProperty(0, VEK_PROP_TRANSACTION_CODE);
  read.originating_account = VekGetReadProperty(0, VEK_PROP_ORIGINATOR_ACCOUNT);
  return read;
}

IntendedPayment HeldPayment(int32_t number) {
  IntendedPayment payment;
  HeldPayment(number, &payment);
  return payment;
}

void HeldPayment(int32_t number, IntendedPayment* payment) {
  payment->account = VekGetReadProperty(number, VEK_PROP_OTHER_PARTY_ACCOUNT);
  payment->amount = VekGetReadProperty(number, VEK_PROP_AMOUNT);
  // Assigned before the test for empty, so that a name left in `payment` by the previous call is
  // not taken for this one's.
  payment->name = VekGetReadProperty(number, VEK_PROP_OTHER_PARTY_NAME);
  // A layout that holds the payee's name as the payment's own text.
  if (payment->name.empty())
    payment->name = VekGetReadProperty(number, VEK_PROP_DETAIL_OTHER_PARTY_NAME);
  payment->transaction_code = VekGetReadProperty(number, VEK_PROP_DETAIL_TRANSACTION_CODE);
}

uint64_t HeldDigest(int32_t first, int32_t last) {
  uint64_t digest = 14695981039346656037ull;  // FNV-1a
  for (int32_t number = first; number <= last; ++number) {
    // Runs through the property numbers from one constant to the other, so one numbered between
    // them enters the digest too.
    for (int16_t property = VEK_PROP_OTHER_PARTY_NAME; property <= VEK_PROP_DETAIL_TRANSACTION_CODE;
         ++property) {
      for (const char* c = VekGetReadProperty(number, property); *c != '\0'; ++c)
        digest = (digest ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
      // No byte has this bit, so "ab" then "c" is not digested as "a" then "bc" would be, and an
      // empty text still counts.
      digest = (digest ^ 0x100u) * 1099511628211ull;  // ends each text
    }
  }
  return digest;
}

std::string BatchDifference(const FileRead& read, const IntendedTotals& intended) {
  // Comes first, as the count and total of an incomplete read prove little.
  if (!read.problem.empty()) return "the file does not read back whole: " + read.problem;
  if (read.count != intended.count) {
    return "the file holds " + std::to_string(read.count) +
           (read.count == 1 ? " payment" : " payments") + ", not " + std::to_string(intended.count);
  }
  if (CentsOf(read.total) != CentsOf(intended.total)) {
    return "the file's total is " + read.total + ", not " + intended.total;
  }
  // Compared only when both sides give a code.
  if (!intended.transaction_code.empty() && !read.transaction_code.empty() &&
      read.transaction_code != intended.transaction_code) {
    return "the file's transaction code is " + Quoted(read.transaction_code) + ", not " +
           Quoted(intended.transaction_code);
  }
  return "";
}

std::string PaymentDifference(int32_t number, const IntendedPayment& held,
                              const IntendedPayment& meant, const std::string& transaction_code) {
  const auto which = [number]() { return "payment " + std::to_string(number) + ": "; };
  if (held.account != meant.account) {
    return which() + "the file holds the account " + held.account + ", not " + meant.account;
  }
  // Equal texts, the usual case, are settled without working out cents.
  if (held.amount != meant.amount && CentsOf(held.amount) != CentsOf(meant.amount)) {
    return which() + "the file holds the amount " + held.amount + ", not " + meant.amount;
  }
  const HeldText name = CompareText(held.name, meant.name);
  // A name that is only cut or has characters replaced passes, as the layout itself brings that
  // about.
  if (name.differs || name.absent) {
    return which() + "the file holds the name " + Quoted(held.name) + ", not " + Quoted(meant.name);
  }
  // The code meant is the parameter; `meant.transaction_code` is not looked at here.
  if (!transaction_code.empty() && !held.transaction_code.empty() &&
      held.transaction_code != transaction_code) {
    return which() + "the file holds the transaction code " + Quoted(held.transaction_code) +
           ", not " + Quoted(transaction_code);
  }
  return "";
}

}  // namespace vekbatch
