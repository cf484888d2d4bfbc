// What the benchmarks and the peak-memory driver write: one row per
// layout of the library's table, realistic payment texts, and a batch writer that drives the
// library through its exported functions only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vekbench {

struct Layout {
  const char* name;  // short name used in benchmark names
  const char* bank;  // originating bank and branch
  const char* branch;
  const char* own_layout;  // property 3
  const char* file_name;   // property 1, before the library gives it its extension
  // The most payments one file of the layout holds (its count field, or its
  // total for the amounts written here); 0 when it has no limit. Longer
  // batches are written as several files, as a caller would have to.
  int max_per_file;
  // Whether the layout takes the payee and originator texts from properties
  // 21-29 (bank 38), which the batch then sets as well.
  bool payment_texts;
};

// One row for every layout of the library's table (VekGetLayoutInfo), in its order.
const std::vector<Layout>& Layouts();
const Layout* FindLayout(const std::string& name);

// A valid account number of the bank and branch, found by asking the library
// (property 20) about candidates drawn from `seed`. Leaves a fresh context.
std::string ValidAccount(const std::string& bank, const std::string& branch, uint32_t seed);

// Pools of payment texts, made once. The payees' accounts are valid numbers of
// every bank, written in the forms callers use (dashes, 15 or 16 digits).
struct PaymentPools {
  std::vector<std::string> accounts;
  std::vector<std::string> amounts;  // 100.00 to 2999.99
  std::vector<std::string> names;
  std::vector<std::string> particulars;
  std::vector<std::string> codes;
  std::vector<std::string> references;
};
const PaymentPools& Pools();

// Where a batch went: the files the library wrote, in order, and their bytes.
struct BatchResult {
  int16_t status = 0;       // the first status other than 0, or 0
  std::string failed_call;  // which call gave it
  std::vector<std::string> files;
};

// Writes `payments` payments of the layout into `folder` (which must exist,
// ending without a slash): header, details and trailer, in as many files as
// the layout needs, named <file name><index>. Every status is checked. With
// `one_file`, a batch past the layout's count is written as one file that
// each further run continues (property 4 "F"), as a file continued many
// times; the trailer of each run is in it.
BatchResult WriteBatch(const Layout& layout, long payments, const std::string& folder,
                       bool one_file = false);

// The same batch as WriteBatch writes, for vekbatch write: its payments as a
// CSV file at `path` (account, amount, name, code, particulars, reference, in
// the same order) and the command line's options for the batch properties
// (without --file and --folder). Returns false when the file cannot be
// written.
bool WritePaymentsCsv(long payments, const std::string& path);
// The options of vekbatch write for the layout (--split where a batch of
// `payments` needs several files).
std::vector<std::string> ToolOptions(const Layout& layout, long payments);

// Sets the batch-level properties 1-14 for a file of the layout; property 4 as
// given. Returns the first status other than 0.
int16_t SetBatchProperties(const Layout& layout, const std::string& folder, const std::string& name,
                           bool new_file);

// Account numbers for property 20 with the status the library gives each:
// valid and invalid numbers (check digit, branch, suffix) of every bank in
// the library's table and of each check method, plus numbers too short, too
// long, of unlisted banks and with letters, in dashed, plain and blank forms.
struct ValidationCase {
  std::string text;
  int16_t status;
};
std::vector<ValidationCase> ValidationPool();

}  // namespace vekbench
