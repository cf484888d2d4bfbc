// What vekbatch write warns of: what is accepted but most likely not meant.
// Warnings never stop a batch; a dry run shows them, and so does a real run,
// the first few in full and the rest counted.
#ifndef VEKBATCH_BATCH_WARNINGS_H
#define VEKBATCH_BATCH_WARNINGS_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "read_back_check.h"
#include "repeated_payments.h"

namespace vekbatch {

class BatchWarnings {
 public:
  // Keeps the first `shown_at_most` warnings for printing; counts them all.
  BatchWarnings(std::string payments_path, size_t shown_at_most);

  // An option or column given that the file read back, of layout `layout`,
  // holds nowhere. `what` names it: "option --description", "column
  // particulars".
  void Unwritten(const std::string& what, const std::string& layout);
  // A text given against what the file read back holds for it: cut to its
  // start, or a separator or line break written as a space. `subject` names
  // it: "option --name", or "column name" of the payment on `line` (0 for an
  // option).
  void Held(int line, const std::string& subject, const std::string& given, const HeldText& held);
  // A due date (YYYYMMDD) that is today.
  void DueToday(const std::string& due_date);
  // A payment's text with bytes outside ASCII (which a bank's system may not
  // read).
  void Text(int line, const char* column, const std::string& value);
  // A payment of nothing; the same account paid the same amount again (among
  // the first kRepeatsTracked payments, so that memory stays bounded).
  void Amount(int line, const std::string& account, const std::string& amount, int64_t cents);

  // A warning kept: the payments file's line (0 for none), what it is
  // about ("option --name", "column name", or ""), and what it says.
  struct Warning {
    int line;
    std::string subject;
    std::string what;
  };
  const std::vector<Warning>& kept() const { return kept_; }
  // The warning as the report prints it, "warning: pay.csv:3: column ...".
  std::string Text(const Warning& warning) const;

  size_t count() const { return count_; }
  const std::string& payments_path() const { return payments_path_; }
  // The warnings kept, then how many more there were.
  void Print(std::ostream& err) const;

  static constexpr size_t kRepeatsTracked = RepeatedPayments::kTracked;

 private:
  void Add(int line, std::string subject, std::string what);

  std::string payments_path_;
  size_t shown_at_most_;
  std::vector<Warning> kept_;
  size_t count_ = 0;
  RepeatedPayments repeats_;
};

}  // namespace vekbatch

#endif  // VEKBATCH_BATCH_WARNINGS_H
