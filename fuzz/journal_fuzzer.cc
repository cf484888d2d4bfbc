// Puts any bytes beside a batch file as its continuation's journal, then
// continues the file with VekAddHeader and abandons the run. Besides crashes,
// leaks and undefined behaviour, it stops on what a journal must never do: the
// file afterwards must be byte for byte as before (the journal refused) or the
// finished batch that the library's own journal of it puts back, never any
// other bytes, never longer; a status other than 0, 12 or 13; a refusal
// without a text that names the journal.
//
// For each layout the fuzzer first writes a finished batch of two payments,
// continues it with a third and keeps the file and the journal as they stood
// then, as a crash leaves them. An input is
//   byte 0  the layout (modulo their number)
//   byte 1  bit 0: the file as the crash left it, else the finished batch;
//           bit 1: the journal is the library's own, changed by the rest of
//           the input taken as (offset high, offset low, XOR mask) triples;
//           bit 2 with bit 1: then cut to the length the first two of the
//           rest give (big-endian);
//           without bit 1 the rest is the journal itself.
// (The library's journal names its file, so it is made here, not stored.)
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "vekturo.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "journal_fuzzer: %s\n", what);
  abort();
}

struct Layout {
  const char* originator;
  const char* own_layout;
  const char* file_name;
  bool payment_texts;  // bank 38 writes the payment's own texts
};

constexpr Layout kLayouts[] = {
    {"01-0902-1234560-00", "T", "wages", false},
    {"01-0902-1234560-00", "F", "wages", false},
    {"02-0123-0456788-012", "T", "wages", false},
    {"02-0123-0456788-012", "F", "wages", false},
    {"03-1353-1234560-00", "T", "wages", false},
    {"03-0123-1234560-00", "T", "wages", false},
    {"06-0501-1234560-00", "T", "wages", false},
    {"12-3140-1234560-00", "T", "wages", false},
    {"15-3900-1234560-00", "T", "wages", false},
    {"30-2900-1234560-00", "T", "wages", false},
    {"31-2800-1234560-00", "T", "wages", false},
    {"38-9000-1234560-00", "T", "wages", true},
    {"30-2900-1234560-00", "T", "wages.imp", false},
    {"08-6523-1954520-025", "T", "wages.mt9", false},
};
constexpr std::size_t kLayoutCount = sizeof kLayouts / sizeof *kLayouts;

const char* const kPayments[][3] = {
    {"12-3140-0123452-00", "1234.56", "Smith, John"},
    {"01-0902-1234560-00", "0.29", "A very long payee name that runs on"},
    {"08-6523-1954520-001", "100.00", "Line Break Ltd"},
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Written over in place, so that the file stays the one its journal names.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  Require(out.good(), "a file cannot be written");
}

void Set(int16_t property, const char* value) {
  Require(VekSetProperty(property, value) == VEK_OK, "a property of the batch is refused");
}

void StartRun(const Layout& layout, const std::string& folder, bool continue_file) {
  VekResetAllProperties();
  Set(VEK_PROP_OUTPUT_FOLDER, folder.c_str());
  Set(VEK_PROP_ORIGINATOR_ACCOUNT, layout.originator);
  Set(VEK_PROP_BANK_OWN_LAYOUT, layout.own_layout);
  Set(VEK_PROP_FILE_NAME, layout.file_name);
  Set(VEK_PROP_CREATE_NEW_FILE, continue_file ? "F" : "T");
  Set(VEK_PROP_PROCESS_DATE, "20900701");
  Set(VEK_PROP_DUE_DATE, "20900702");
  Set(VEK_PROP_ORIGINATOR_NAME, "Acme Payroll Services Limited");
  Set(VEK_PROP_ORIGINATOR_PARTICULARS, "Wages June");
  Set(VEK_PROP_CUSTOMER_NUMBER, "1234");
}

void AddPayment(const Layout& layout, std::size_t n) {
  VekResetDetailProperties();
  Set(VEK_PROP_OTHER_PARTY_ACCOUNT, kPayments[n][0]);
  Set(VEK_PROP_AMOUNT, kPayments[n][1]);
  Set(VEK_PROP_OTHER_PARTY_NAME, kPayments[n][2]);
  if (layout.payment_texts) {
    Set(VEK_PROP_DETAIL_TRANSACTION_CODE, "50");
    Set(VEK_PROP_DETAIL_OTHER_PARTY_NAME, kPayments[n][2]);
  }
  Require(VekAddDetail() == VEK_OK, "a payment is refused");
}

// One layout's folder, its batch file, and the disk as a crash left it.
struct Stage {
  std::string folder;
  std::string path;
  std::string finished;  // the batch of two payments
  std::string crashed;   // the file with a third payment, not finished
  std::string journal;   // the library's journal at that point
};

Stage MakeStage(const Layout& layout, const std::string& root, std::size_t n) {
  Stage stage;
  stage.folder = root + std::to_string(n) + "/";
  std::filesystem::create_directory(stage.folder);
  StartRun(layout, stage.folder, false);
  Require(VekAddHeader() == VEK_OK, "a new batch is refused");
  AddPayment(layout, 0);
  AddPayment(layout, 1);
  Require(VekAddTrailer() == VEK_OK, "a batch cannot be finished");
  StartRun(layout, stage.folder, false);
  stage.path = stage.folder + VekGetProperty(VEK_PROP_FILE_NAME);
  stage.finished = ReadBytes(stage.path);
  StartRun(layout, stage.folder, true);
  Require(VekAddHeader() == VEK_OK, "a batch cannot be continued");
  AddPayment(layout, 2);
  stage.crashed = ReadBytes(stage.path);
  stage.journal = ReadBytes(stage.path + ".vekjournal");
  Require(!stage.journal.empty(), "a continuation keeps no journal");
  VekResetAllProperties();
  Require(ReadBytes(stage.path) == stage.finished, "an abandoned run is not put back");
  return stage;
}

std::vector<Stage>& Stages() {
  static std::vector<Stage> stages = [] {
    // A RAM disk where there is one: the library syncs every journal it keeps.
    const std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/vekturo-journal-fuzz-XXXXXX";
    const char* made = mkdtemp(&pattern[0]);
    Require(made != nullptr, "no temporary folder");
    const std::string root = std::string(made) + "/";
    // The folder goes when the process ends, so that runs leave nothing behind.
    static std::string made_root = made;
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(made_root, error);
    });
    std::vector<Stage> made_stages;
    for (std::size_t n = 0; n < kLayoutCount; ++n) {
      made_stages.push_back(MakeStage(kLayouts[n], root, n));
    }
    return made_stages;
  }();
  return stages;
}

std::string JournalFrom(const Stage& stage, uint8_t mode, const uint8_t* rest, size_t size) {
  if ((mode & 2) == 0) return std::string(reinterpret_cast<const char*>(rest), size);
  std::string journal = stage.journal;
  if ((mode & 4) != 0 && size >= 2) {
    const std::size_t length = (static_cast<std::size_t>(rest[0]) << 8) | rest[1];
    if (length < journal.size()) journal.resize(length);
    rest += 2;
    size -= 2;
  }
  for (size_t i = 0; i + 3 <= size && !journal.empty(); i += 3) {
    const std::size_t at =
        ((static_cast<std::size_t>(rest[i]) << 8) | rest[i + 1]) % journal.size();
    journal[at] = static_cast<char>(journal[at] ^ rest[i + 2]);
  }
  return journal;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::size_t n = data[0] % kLayoutCount;
  const Stage& stage = Stages()[n];
  const uint8_t mode = data[1];
  const std::string before = (mode & 1) != 0 ? stage.crashed : stage.finished;
  const std::string journal_path = stage.path + ".vekjournal";
  WriteBytes(stage.path, before);
  std::filesystem::remove(journal_path);
  WriteBytes(journal_path, JournalFrom(stage, mode, data + 2, size - 2));

  StartRun(kLayouts[n], stage.folder, true);
  const int16_t status = VekAddHeader();
  const std::string problem = VekGetProperty(VEK_PROP_PROBLEM);
  const std::string after = ReadBytes(stage.path);
  VekResetAllProperties();
  Require(status == VEK_OK || status == VEK_CANNOT_CREATE_FILE || status == VEK_WRITE_FAILED,
          "a status other than 0, 12 and 13");
  Require(after == before || after == stage.finished,
          "the file is neither as it was nor the batch the journal was written for");
  Require(after.size() <= before.size() || after == stage.finished, "the file grew");
  Require(ReadBytes(stage.path) == after, "abandoning the run did not put the file back");
  if (status != VEK_OK) {
    Require(!problem.empty(), "a refusal without a text");
    Require(after == before, "a refused journal changed the file");
  }
  // A refusal of the journal names it, and keeps it.
  if (status == VEK_WRITE_FAILED && problem.find(".vekjournal") != std::string::npos) {
    Require(std::filesystem::exists(journal_path), "a refused journal was removed");
  }
  return 0;
}
