// Writes whole batches through the exported functions, so that every
// layout's golden files come from the same small batch.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vekturo {
namespace testing {

using PropertyList = std::vector<std::pair<int16_t, std::string>>;

struct BatchSpec {
  std::string originator_account;
  std::string file_name;
  std::string own_layout = "T";
  PropertyList header;                 // properties 5-13, set before the file name
  std::vector<PropertyList> payments;  // properties 15-29 of each payment
};

// The small batch every layout writes: header texts that need trimming and
// cutting, a comma and a line break inside texts, long and empty values, and
// the amounts 1234.56, 0.29 (which rounds at 12 digits), 100.00 and -0.00.
// Process date 2090-07-01, due date 2090-07-02 (the test clock stands at
// 2090-06-15).
BatchSpec SmallBatch(const std::string& originator_account, const std::string& file_name);
// A batch without header properties or payments: all that continuing a file,
// or being refused, needs.
BatchSpec EmptyBatch(const std::string& originator_account, const std::string& file_name,
                     const std::string& own_layout = "T");

// Starts from a fresh context with `folder` as property 2 and sets the
// batch's properties up to its file name (property 4 "F" when
// `continue_file`), failing the test on any status but 0; the header is not
// yet written.
void StartRun(const BatchSpec& batch, const std::string& folder, bool continue_file);
// Starts a run as StartRun does, writes the header, payments [first, last)
// and the trailer, and fails the test on any status but 0.
void WriteBatch(const BatchSpec& batch, const std::string& folder, std::size_t first,
                std::size_t last, bool continue_file);
// The whole batch in one file.
void WriteWholeBatch(const BatchSpec& batch, const std::string& folder);
// The first `split` payments, then the rest in a continuation of that file.
void WriteBatchInTwoRuns(const BatchSpec& batch, const std::string& folder, std::size_t split);
// Sets every property of the list, failing the test on a status other than 0.
void SetAll(const PropertyList& properties);

}  // namespace testing
}  // namespace vekturo
