// Checks that the tests of every layout make alike, each through the
// exported functions: a batch continued wherever it is split, a damaged file
// refused, a refused header that touches no file, and a payment that fails to
// reach the disk. Each layout's test keeps its own cases (its damaged files,
// its golden file) and hands them to these.
#pragma once

#include <cstdint>
#include <string>

#include "support/batch_writer.h"
#include "support/faulty_file_system.h"

namespace vekturo {
namespace testing {

// The file the current batch names: `folder` followed by property 1.
std::string NamedFile(const std::string& folder);

// Writes the whole batch in one run and expects the file to equal
// tests/golden/<golden>.
void ExpectWholeBatchMatchesGolden(const BatchSpec& batch, const std::string& folder,
                                   const std::string& golden);

// Writes the batch in two runs, split after each payment in turn (before the
// first, ..., after the last), and expects each file to equal
// tests/golden/<golden>.
void ExpectEverySplitMatchesGolden(const BatchSpec& batch, const std::string& folder,
                                   const std::string& golden);

// Writes the whole batch into an empty file that already exists, continuing
// it (property 4 "F"), and expects what a new file gets:
// tests/golden/<golden>.
void ExpectEmptyFileWrittenAsNew(const BatchSpec& batch, const std::string& folder,
                                 const std::string& golden);

// A payment of 1.00 to 12-3140-0123452-00, which every layout writes.
PropertyList AnyPayment();

// Puts `bytes` in the file the batch names and starts a run that continues it
// (StartRun with property 4 "F"); returns what VekAddHeader returns.
int16_t ContinueFileHolding(const BatchSpec& batch, const std::string& folder,
                            const std::string& bytes);

// Tries to continue a file holding `bytes` (ContinueFileHolding; `batch`
// needs only its originating account, file name and property 3): the header
// is refused with 13, `payment` after it with 17 since no file is left open,
// and the file keeps its bytes.
void ExpectContinuationRefused(const BatchSpec& batch, const std::string& folder,
                               const std::string& bytes,
                               const PropertyList& payment = AnyPayment());

// With property 4 "T" and then "F": without a file at `path`, VekAddHeader
// returns `status` and creates none; with `existing` there, it returns
// `status` and the file keeps those bytes. Property 4 is put back as it was;
// `path` is left holding `existing`.
void ExpectHeaderRefusedTouchingNoFile(int16_t status, const std::string& path,
                                       const std::string& existing);

// Writes payments 0 and 1 of the batch in one run and continues the file with
// payment 2, whose write `faults` makes fail once with nothing written and
// once with half of it written: each time 13, with the file's bytes and the
// totals as the continued run found them. Payments 2 and 3 then go in; the
// trailer is left to the caller.
void ContinueWithAFailingThirdPayment(const BatchSpec& batch, const std::string& folder,
                                      FaultInjection& faults);
// ContinueWithAFailingThirdPayment, then the trailer: the file equals
// tests/golden/<golden>, as if no write had failed.
void ExpectFailedThirdPaymentLeavesNoTrace(const BatchSpec& batch, const std::string& folder,
                                           const std::string& golden);

}  // namespace testing
}  // namespace vekturo
