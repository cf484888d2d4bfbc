#include "inspect_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_text.h"
#include "command.h"
#include "held_output.h"
#include "leftover_journal.h"
#include "repeated_payments.h"
#include "spreadsheet_cells.h"
#include "status_text.h"
#include "target_file_system.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

// The batch values a file can hold, as the reports name them.
struct BatchValue {
  int16_t property;
  const char* label;  // text report
  const char* key;    // JSON
};
constexpr BatchValue kBatchValues[] = {
    {VEK_PROP_PROCESS_DATE, "process date", "process_date"},
    {VEK_PROP_DUE_DATE, "due date", "due_date"},
    {VEK_PROP_ORIGINATOR_NAME, "originator name", "originator_name"},
    {VEK_PROP_ORIGINATOR_PARTICULARS, "originator particulars", "originator_particulars"},
    {VEK_PROP_ORIGINATOR_CODE, "originator code", "originator_code"},
    {VEK_PROP_ORIGINATOR_REFERENCE, "originator reference", "originator_reference"},
    {VEK_PROP_BATCH_DESCRIPTION, "batch description", "batch_description"},
    {VEK_PROP_CUSTOMER_NUMBER, "customer number", "customer_number"},
    {VEK_PROP_TRANSACTION_CODE, "transaction code", "transaction_code"},
    {VEK_PROP_ORIGINATOR_ACCOUNT, "originating account", "originating_account"},
};

// The payment texts bank 38 holds of its own, beside the account and amount.
constexpr size_t kOwnTransactionCode = 3;  // its place in the list below
constexpr BatchValue kPaymentTexts[] = {
    {VEK_PROP_DETAIL_ORIGINATOR_NAME, "originator name", "originator_name"},
    {VEK_PROP_DETAIL_ORIGINATOR_CODE, "originator code", "originator_code"},
    {VEK_PROP_DETAIL_ORIGINATOR_REFERENCE, "originator reference", "originator_reference"},
    {VEK_PROP_DETAIL_TRANSACTION_CODE, "transaction code", "transaction_code"},
};

std::function<void(const std::string&)>& AfterRead() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::string Read(int32_t payment, int16_t property) {
  return VekGetReadProperty(payment, property);
}

// A text of the file read last, as the library keeps it: valid until the
// same property is asked for again, which is the next payment's reading.
// Its data() ends in the library's NUL, so it can be handed back to it.
std::string_view ReadView(int32_t payment, int16_t property) {
  return VekGetReadProperty(payment, property);
}

// Which payment texts the layout of the file read last holds, from the
// library's table of layouts ("7,8,15"): the others read as "", and are
// not asked for.
class HeldTexts {
 public:
  HeldTexts() {
    held_.fill(true);  // a file of no layout: every text is asked for
    const std::string layout = Read(0, VEK_PROP_LAYOUT);
    for (int16_t row = 1; *VekGetLayoutInfo(row, VEK_LAYOUT_NAME) != '\0'; ++row) {
      if (layout != VekGetLayoutInfo(row, VEK_LAYOUT_NAME)) continue;
      held_.fill(false);
      std::istringstream list(VekGetLayoutInfo(row, VEK_LAYOUT_TEXTS));
      for (int property; list >> property; list.ignore(1))
        if (property >= 0 && property <= VEK_HIGHEST_PROPERTY) held_[property] = true;
    }
  }
  bool Holds(int16_t property) const { return held_[property]; }

 private:
  std::array<bool, VEK_HIGHEST_PROPERTY + 1> held_;
};

struct Payment {
  std::string_view line, account, amount, name, particulars, code, reference;
  std::string_view own_texts[std::size(kPaymentTexts)];  // bank 38, "" where it holds none
};

// Payment `n` of the file read last, into `p`.
void ReadPayment(int32_t n, const HeldTexts& held, Payment* p) {
  const auto text = [n, &held](int16_t property) {
    return held.Holds(property) ? ReadView(n, property) : std::string_view();
  };
  p->line = ReadView(n, VEK_PROP_LINE);
  p->account = ReadView(n, VEK_PROP_OTHER_PARTY_ACCOUNT);
  p->amount = ReadView(n, VEK_PROP_AMOUNT);
  // Bank 38 holds the payee's name as the payment's own text (property 25).
  p->name = text(VEK_PROP_OTHER_PARTY_NAME);
  if (p->name.empty()) p->name = text(VEK_PROP_DETAIL_OTHER_PARTY_NAME);
  p->particulars = text(VEK_PROP_OTHER_PARTY_PARTICULARS);
  p->code = text(VEK_PROP_OTHER_PARTY_CODE);
  p->reference = text(VEK_PROP_OTHER_PARTY_REFERENCE);
  for (size_t i = 0; i < std::size(kPaymentTexts); ++i)
    p->own_texts[i] = text(kPaymentTexts[i].property);
}

struct Warning {
  std::string line;  // "" for the batch
  std::string text;
};

bool OutsideAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) > 0x7F) return true;
  }
  return false;
}

// An account as people read it, "01-0902-0260186-000" (bank, branch, base
// number, suffix), from the 16 digits the reader gives; any other text as
// it is.
bool AllDigits16(std::string_view digits) {
  if (digits.size() != 16) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

// The 19 bytes of AccountShown of 16 digits, at `at`; returns their end.
char* PutAccountShown(char* at, std::string_view digits) {
  const auto put = [&at, digits](size_t from, size_t count) {
    std::memcpy(at, digits.data() + from, count);
    at += count;
  };
  put(0, 2);
  *at++ = '-';
  put(2, 4);
  *at++ = '-';
  put(6, 7);
  *at++ = '-';
  put(13, 3);
  return at;
}

std::string AccountShown(std::string_view digits) {
  if (!AllDigits16(digits)) return std::string(digits);
  char shown[19];
  return std::string(shown, PutAccountShown(shown, digits));
}

// What is consistent but suspicious in the batch of the file read last,
// handed to `emit` one at a time. Returns how many there were.
template <typename Emit>
size_t FindBatchWarnings(Emit emit) {
  size_t found = 0;
  const auto warn = [&](const std::string& text) {
    ++found;
    emit(Warning{"", text});
  };
  for (const BatchValue& value : kBatchValues)
    if (OutsideAscii(Read(0, value.property)))
      warn(std::string("the ") + value.label + " holds bytes outside ASCII");
  const std::string due = Read(0, VEK_PROP_DUE_DATE);
  const std::string today = TodayOnLocalClock();
  if (!due.empty() && !today.empty() && due < today)
    warn("the due date " + due + " is already past");
  return found;
}

// What is consistent but suspicious in the payments of the file read last,
// found one payment at a time in their order.
class PaymentWarnings {
 public:
  // Bank 38 writes the payment's own name and code; a file written elsewhere
  // may leave them empty, which the bank does not take as a payment.
  PaymentWarnings() : own_texts_(Read(0, VEK_PROP_LAYOUT) == "38") {}
  ~PaymentWarnings() { VekResetAllProperties(); }  // the account checks set property 20

  // Hands payment `n`'s warnings to `emit`; returns how many there were.
  template <typename Emit>
  size_t Find(const Payment& p, Emit emit) {
    size_t found = 0;
    const auto warn = [&](const std::string& text) {
      ++found;
      emit(Warning{std::string(p.line), text});
    };
    if (own_texts_) {
      const bool no_code = p.own_texts[kOwnTransactionCode].empty();
      const bool no_name = p.name.empty();
      if (no_code || no_name)
        warn(std::string("the payment has no ") + (no_code && no_name
                                                       ? "transaction code and no payee name"
                                                   : no_code ? "transaction code"
                                                             : "payee name"));
    }
    if (VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, p.account.data()) != VEK_OK)
      warn("the account " + AccountShown(p.account) + " fails its check digits");
    if (p.amount == "0.00") warn("the amount is zero");
    if (repeats_.Repeats(p.account, p.amount))
      warn("the same account and amount as an earlier payment: " + AccountShown(p.account) + " " +
           std::string(p.amount));
    bool outside = OutsideAscii(p.name) || OutsideAscii(p.particulars) || OutsideAscii(p.code) ||
                   OutsideAscii(p.reference);
    for (std::string_view text : p.own_texts) outside = outside || OutsideAscii(text);
    if (outside) warn("a text holds bytes outside ASCII");
    return found;
  }

 private:
  const bool own_texts_;
  RepeatedPayments repeats_;
};

std::string Totals(int16_t count, int16_t total, int16_t hash) {
  std::string text = "count " + (Read(0, count).empty() ? "-" : Read(0, count));
  text += ", total " + (Read(0, total).empty() ? "-" : Read(0, total));
  text += ", hash " + (Read(0, hash).empty() ? "-" : Read(0, hash));
  return text;
}

// ---- JSON ----

// Payments' JSON made in one buffer and handed on in pieces of some 64 KB:
// a payment is a few dozen pieces of a few bytes, too small to hand on one
// at a time.
class PaymentsJson {
 public:
  explicit PaymentsJson(std::ostream& out) : out_(out) {}

  void Add(const Payment& p, bool first) {
    char* at = Room(p);
    at = Put(at, first ? "{\"line\":" : ",{\"line\":");
    at = Put(at, p.line);
    at = PutJsonText(Put(at, ",\"account\":"), p.account);
    at = Put(at, ",\"account_shown\":");
    if (AllDigits16(p.account)) {
      *at++ = '"';
      at = PutAccountShown(at, p.account);
      *at++ = '"';
    } else {
      at = PutJsonText(at, p.account);
    }
    at = PutJsonText(Put(at, ",\"amount\":"), p.amount);
    at = PutJsonText(Put(at, ",\"name\":"), p.name);
    at = PutJsonText(Put(at, ",\"particulars\":"), p.particulars);
    at = PutJsonText(Put(at, ",\"code\":"), p.code);
    at = PutJsonText(Put(at, ",\"reference\":"), p.reference);
    for (size_t i = 0; i < std::size(kPaymentTexts); ++i) {
      if (p.own_texts[i].empty()) continue;
      at = Put(Put(Put(at, ",\""), kPaymentTexts[i].key), "\":");
      at = PutJsonText(at, p.own_texts[i]);
    }
    *at++ = '}';
    used_ = static_cast<size_t>(at - buffer_.data());
    if (used_ >= kPieceBytes) Flush();
  }

  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  static constexpr size_t kPieceBytes = 64 * 1024;

  static char* Put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }

  // Where payment `p`'s JSON goes, with room for its longest form: keys and
  // punctuation, and every byte of its texts escaped.
  char* Room(const Payment& p) {
    size_t texts = p.line.size() + 2 * p.account.size() + p.amount.size() + p.name.size() +
                   p.particulars.size() + p.code.size() + p.reference.size();
    for (std::string_view text : p.own_texts) texts += text.size();
    const size_t room = used_ + 512 + kJsonBytesPerByte * texts;
    // Made once at a piece and a long payment's size, so that it does not
    // grow (doubling) for the payment that fills a piece.
    if (buffer_.size() < room) buffer_.resize(std::max(room, kPieceBytes + 16 * 1024));
    return buffer_.data() + used_;
  }

  std::ostream& out_;
  std::vector<char> buffer_;
  size_t used_ = 0;
};

// ---- CSV ----

std::string CsvField(const std::string& text) {
  std::string field = "\"";
  for (char c : text) {
    field += c;
    if (c == '"') field += '"';
  }
  return field + "\"";
}

class Inspector {
 public:
  Inspector(const InspectOptions& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err) {}

  // Reads one file and reports it; true when it is a complete, consistent
  // batch (and, with strict, gives no warning). The payments are read from
  // the library's reader one at a time, and what they show is held in a
  // temporary file past a small buffer, so that memory stays the same
  // whatever the file's size.
  bool Inspect(const std::string& path) {
    const int16_t status = VekReadFile(path.c_str());
    if (AfterRead()) AfterRead()(path);
    const std::string read_problem = Read(0, VEK_PROP_PROBLEM);
    problem_ = read_problem;
    NoteJournal(path);
    const int32_t count = VekGetReadCount();
    // One walk over the payments formats them and finds their warnings,
    // both held back until it ends, so that a file another program changes
    // under the reader (a payment the library cannot read again changes its
    // problem text) is told before anything of it is shown.
    HeldOutput held_payments;
    HeldOutput held_warnings;
    std::ostream payments(&held_payments);
    std::ostream warned(&held_warnings);
    bool first_warning = true;
    const auto emit = [this, &warned, &first_warning](const Warning& w) {
      if (options_.json)
        warned << (first_warning ? "" : ",") << "{\"line\":" << (w.line.empty() ? "null" : w.line)
               << ",\"text\":" << JsonText(w.text) << '}';
      else if (!options_.csv)
        warned << "  warning: " << (w.line.empty() ? "" : "line " + w.line + ": ") << w.text
               << '\n';
      first_warning = false;
    };
    size_t warnings = FindBatchWarnings(emit);
    {
      PaymentWarnings payment_warnings;
      const HeldTexts held;
      PaymentsJson json(payments);
      Payment p;
      for (int32_t n = 1; n <= count; ++n) {
        ReadPayment(n, held, &p);
        if (options_.csv)
          Csv(payments, p);
        else if (options_.json)
          json.Add(p, n == 1);
        else
          TextPayment(payments, p);
        warnings += payment_warnings.Find(p, emit);
      }
      json.Flush();
    }
    if (Read(0, VEK_PROP_PROBLEM) != read_problem) {
      err_ << path << ": the file changed while it was read\n";
      return false;
    }
    std::string problem;
    bool shown = false;
    if (options_.csv) {
      if (status != VEK_OK) err_ << path << ": " << problem_ << '\n';
      shown = held_payments.CopyTo(out_, &problem);
    } else if (options_.json) {
      JsonStart(path, status);
      shown = held_payments.CopyTo(out_, &problem);
      JsonTotalsAndProblem();
      shown = shown && held_warnings.CopyTo(out_, &problem);
      out_ << "]}\n";
    } else {
      TextStart(path, status, count);
      shown = held_payments.CopyTo(out_, &problem);
      TextTotalsAndProblem();
      shown = shown && held_warnings.CopyTo(out_, &problem);
    }
    if (!shown) {
      err_ << path << ": " << problem << '\n';
      return false;
    }
    return status == VEK_OK && (!options_.strict || warnings == 0);
  }

  void CsvHeader() { out_ << "account,amount,name,particulars,code,reference\n"; }

 private:
  // A continuation's journal beside the file means a continuation of it did
  // not finish, whatever else is wrong with it: the problem says so, naming
  // the journal, where the library's does not already.
  void NoteJournal(const std::string& path) {
    if (!HasJournalBeside(PathOfText(path))) return;
    const std::string journal = TextOfPath(JournalBeside(PathOfText(path)));
    if (problem_.find(journal) != std::string::npos) return;
    problem_ += std::string(problem_.empty() ? "" : "; ") + "a continuation of this file did not " +
                "finish (" + journal + " is beside it): the next continuation of the file, by " +
                "the library or vekbatch write, puts back the batch it continued";
  }

  void TextStart(const std::string& path, int16_t status, int32_t count) {
    const std::string layout = Read(0, VEK_PROP_LAYOUT);
    out_ << path << ": " << StatusText(status, {StatusSource::kReadFile, 0, false}) << '\n';
    if (!layout.empty()) out_ << "  layout " << layout << '\n';
    for (const BatchValue& value : kBatchValues) {
      const std::string text = Read(0, value.property);
      if (text.empty()) continue;
      out_ << "  " << value.label << ": "
           << Quoted(value.property == VEK_PROP_ORIGINATOR_ACCOUNT ? AccountShown(text) : text)
           << '\n';
    }
    if (count == 0) return;
    out_ << "  payments:\n";
    out_ << "    " << std::setw(6) << "line"
         << "  " << std::left << std::setw(19) << "account" << std::right << "  " << std::setw(16)
         << "amount"
         << "  name, particulars, code, reference\n";
  }

  void TextPayment(std::ostream& out, const Payment& p) {
    out << "    " << std::setw(6) << p.line << "  " << std::left << std::setw(19)
        << AccountShown(p.account) << std::right << "  " << std::setw(16) << p.amount << "  "
        << Quoted(std::string(p.name)) << ", " << Quoted(std::string(p.particulars)) << ", "
        << Quoted(std::string(p.code)) << ", " << Quoted(std::string(p.reference));
    for (size_t i = 0; i < std::size(kPaymentTexts); ++i)
      if (!p.own_texts[i].empty())
        out << "; " << kPaymentTexts[i].label << " " << Quoted(std::string(p.own_texts[i]));
    out << '\n';
  }

  void TextTotalsAndProblem() {
    if (!Read(0, VEK_PROP_LAYOUT).empty()) {
      out_ << "  totals as written:  "
           << Totals(VEK_PROP_TRAILER_COUNT, VEK_PROP_TRAILER_TOTAL, VEK_PROP_TRAILER_HASH) << '\n';
      out_ << "  totals as computed: "
           << Totals(VEK_PROP_PAYMENTS_COUNT, VEK_PROP_PAYMENTS_TOTAL, VEK_PROP_PAYMENTS_HASH)
           << '\n';
    }
    if (!problem_.empty()) out_ << "  problem: " << problem_ << '\n';
  }

  void JsonStart(const std::string& path, int16_t status) {
    out_ << "{\"file\":" << JsonText(path) << ",\"status\":" << status
         << ",\"layout\":" << JsonText(Read(0, VEK_PROP_LAYOUT)) << ",\"batch\":{";
    bool first = true;
    for (const BatchValue& value : kBatchValues) {
      const std::string text = Read(0, value.property);
      if (text.empty()) continue;
      out_ << (first ? "" : ",") << JsonText(value.key) << ':' << JsonText(text);
      if (value.property == VEK_PROP_ORIGINATOR_ACCOUNT)
        out_ << ",\"originating_account_shown\":" << JsonText(AccountShown(text));
      first = false;
    }
    out_ << "},\"payments\":[";
  }

  void JsonTotalsAndProblem() {
    out_ << "],\"written\":"
         << JsonTotals(VEK_PROP_TRAILER_COUNT, VEK_PROP_TRAILER_TOTAL, VEK_PROP_TRAILER_HASH)
         << ",\"computed\":"
         << JsonTotals(VEK_PROP_PAYMENTS_COUNT, VEK_PROP_PAYMENTS_TOTAL, VEK_PROP_PAYMENTS_HASH)
         << ",\"problem\":" << JsonText(problem_) << ",\"warnings\":[";
  }

  std::string JsonTotals(int16_t count, int16_t total, int16_t hash) {
    return "{\"count\":" + JsonText(Read(0, count)) + ",\"total\":" + JsonText(Read(0, total)) +
           ",\"hash\":" + JsonText(Read(0, hash)) + "}";
  }

  // Every cell a spreadsheet would run as a formula gets a leading
  // apostrophe, unless --keep-formulas; vekbatch write drops it again.
  void Csv(std::ostream& out, const Payment& p) {
    const bool guard = !options_.keep_formulas;
    const auto text = [guard](std::string_view view) {
      const std::string cell(view);
      return CsvField(guard ? SpreadsheetText(cell) : cell);
    };
    const auto number = [guard](std::string_view view) {
      const std::string cell(view);
      return guard ? SpreadsheetNumber(cell) : cell;
    };
    out << number(p.account) << ',' << number(p.amount) << ',' << text(p.name) << ','
        << text(p.particulars) << ',' << text(p.code) << ',' << text(p.reference) << '\n';
  }

  const InspectOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  std::string problem_;  // of the file being inspected
};

}  // namespace

Command AddInspectCommand(CLI::App& app) {
  auto options = std::make_shared<InspectOptions>();
  CLI::App* command = app.add_subcommand(
      "inspect", "Show what batch files hold: layout, batch values, payments, totals, problems.");
  command->footer(
      "Example:\n"
      "  vekbatch inspect out/pay.csv\n"
      "  vekbatch inspect --csv old.afi > payments.csv\n"
      "A payee text such as =HYPERLINK(...) or @SUM(...) stays text in a\n"
      "spreadsheet: --csv writes it as '=HYPERLINK(...).\n"
      "Warnings (check digits, zero amounts, repeated payments, a past due date,\n"
      "bytes outside ASCII, a bank 38 payment without its code or payee name)\n"
      "do not change the exit status unless --strict.\n"
      "Exit status: 0 every file is a complete, consistent batch; 1 otherwise;\n"
      "2 the command line is wrong.");
  command->add_option("FILE", options->files, "Batch files to read")->required();
  CLI::Option* json = command->add_flag("--json", options->json, "One JSON object per file");
  CLI::Option* csv =
      command
          ->add_flag("--csv", options->csv,
                     "The payments as a CSV that vekbatch write reads; a cell that begins with "
                     "=, +, -, @, a tab or a CR gets a leading apostrophe, so that a spreadsheet "
                     "shows it as text instead of running it as a formula (write drops it again)")
          ->excludes(json);
  command
      ->add_flag("--keep-formulas", options->keep_formulas,
                 "With --csv: cells as the file holds them, without the apostrophe (for programs "
                 "that are no spreadsheet)")
      ->needs(csv);
  command->add_flag("--strict", options->strict, "Exit 1 on warnings too");
  return {command, [options] { return RunInspect(*options, std::cout, std::cerr); }};
}

void SetAfterReadForTesting(std::function<void(const std::string&)> hook) {
  AfterRead() = std::move(hook);
}

int RunInspect(const InspectOptions& options, std::ostream& out, std::ostream& err) {
  Inspector inspector(options, out, err);
  if (options.csv) inspector.CsvHeader();
  bool all_sound = true;
  for (const std::string& path : options.files) {
    if (!inspector.Inspect(path)) all_sound = false;
  }
  return all_sound ? 0 : 1;
}

}  // namespace vekbatch
