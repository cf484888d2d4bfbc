// Reads a byte string as a sequence of calls to the exported functions
// and makes them against a fresh, private temporary folder. Besides crashes,
// leaks and undefined behaviour, it stops on what no caller may ever see: a
// status outside the table, a switch that reads back as anything but "T" or
// "F", a free text or an amount that does not read back as it was set.
//
// Every call starts with one byte; its value modulo the number of calls picks
// the call, and the bytes after it are its arguments:
//   0 set property    <property><length><text bytes>
//   1 set property    <property> with a null text
//   2 get property    <property>
//   3 VekAddHeader    4 VekAddDetail    5 VekAddTrailer
//   6 VekResetDetailProperties           7 VekResetAllProperties
//   8 set a value     <index> of the list below (accounts of every layout,
//                     amounts, dates, switches and file names that work)
//   9 replace the batch file with      <length low><length high><bytes>
// A property byte below 224 is a property 0 to VEK_HIGHEST_PROPERTY + 2: every
// property, the read-only ones included, and 0 and the two numbers past the
// highest, which name none. From 224 on, the next two bytes give any 16-bit
// number. Property 2 stays the private folder: setting it is
// skipped, and "/" and "\" in file names become "_", so that nothing is ever
// written outside that folder.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "helpers/clock.h"
#include "vekturo.h"

namespace {

// Stops the run where a caller would see something the library must never give.
void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "api_fuzzer: %s\n", what);
  std::abort();
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Bytes(size_t count) {
    count = std::min(count, size_ - std::min(at_, size_));
    std::string bytes(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return bytes;
  }
  int16_t Property() {
    const uint8_t first = Byte();
    if (first < 224) return static_cast<int16_t>(first % (VEK_HIGHEST_PROPERTY + 3));
    const uint8_t low = Byte();
    return static_cast<int16_t>(static_cast<uint16_t>(low | (Byte() << 8)));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Values that get a batch far: every layout's originating account and
// switch, valid payees, amounts at and over the limits, dates at the edges.
const std::pair<int16_t, const char*> kValues[] = {
    {VEK_PROP_ORIGINATOR_ACCOUNT, "01-0902-1234560-00"},
    {VEK_PROP_ORIGINATOR_ACCOUNT, "02-0123-0456788-012"},
    {VEK_PROP_ORIGINATOR_ACCOUNT, "03-1353-1234560-00"},
    {VEK_PROP_ORIGINATOR_ACCOUNT, "03-0123-1234560-00"},
    {VEK_PROP_ORIGINATOR_ACCOUNT, "06-0501-1234560-00"},
    {VEK_PROP_ORIGINATOR_ACCOUNT, "12-3140-1234560-00"},
    {VEK_PROP_ORIGINATOR_ACCOUNT, "15-3900-1234560-00"},
    {VEK_PROP_ORIGINATOR_ACCOUNT, "30-2900-1234560-00"},
    {VEK_PROP_ORIGINATOR_ACCOUNT, "31-2800-1234560-00"},
    {VEK_PROP_ORIGINATOR_ACCOUNT, "38-9000-1234560-00"},
    {VEK_PROP_ORIGINATOR_ACCOUNT, "08-6523-1954520-025"},
    {VEK_PROP_BANK_OWN_LAYOUT, "T"},
    {VEK_PROP_BANK_OWN_LAYOUT, "F"},
    {VEK_PROP_CREATE_NEW_FILE, "T"},
    {VEK_PROP_CREATE_NEW_FILE, "F"},
    {VEK_PROP_FILE_NAME, "wages"},
    {VEK_PROP_FILE_NAME, "wages.imp"},
    {VEK_PROP_FILE_NAME, "wages.mt9"},
    {VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"},
    {VEK_PROP_OTHER_PARTY_ACCOUNT, "01-0902-1234560-00"},
    {VEK_PROP_OTHER_PARTY_ACCOUNT, "08-6523-1954520-001"},
    {VEK_PROP_OTHER_PARTY_ACCOUNT, "25-2500-1234590-001"},
    {VEK_PROP_AMOUNT, "1234.56"},
    {VEK_PROP_AMOUNT, "0.29"},
    {VEK_PROP_AMOUNT, "-0.00"},
    {VEK_PROP_AMOUNT, "99999999.99"},
    {VEK_PROP_AMOUNT, "9999999999999.99"},
    {VEK_PROP_AMOUNT, "999999999999999999.99"},
    {VEK_PROP_OTHER_PARTY_NAME, "Smith, John\r\n@x"},
    {VEK_PROP_ORIGINATOR_NAME, "  Acme Payroll Services Limited  "},
    {VEK_PROP_CUSTOMER_NUMBER, "1234"},
    {VEK_PROP_CUSTOMER_NUMBER, "12345"},
    {VEK_PROP_TRANSACTION_CODE, "52"},
    {VEK_PROP_TRANSACTION_CODE, "0052"},
    {VEK_PROP_PROCESS_DATE, "20900701"},
    {VEK_PROP_DUE_DATE, "99991231"},
    {VEK_PROP_DUE_DATE, "16010101"},
};
constexpr size_t kValueCount = sizeof(kValues) / sizeof(kValues[0]);

// The private folder, ending with "/": made on the first run, emptied before
// each run, removed when the process ends. Kept in plain storage, so that it
// outlives every object the exit handler could need.
char sandbox[64];

void RemoveSandbox() {
  std::error_code ignored;
  std::filesystem::remove_all(sandbox, ignored);
}

const char* Sandbox() {
  if (sandbox[0] == '\0') {
    std::strcpy(sandbox, "/tmp/vekturo-fuzz-XXXXXX");
    Require(::mkdtemp(sandbox) != nullptr, "cannot make the temporary folder");
    std::strcat(sandbox, "/");
    std::atexit(RemoveSandbox);
  }
  return sandbox;
}

void EmptySandbox() {
  const char* folder = Sandbox();
  RemoveSandbox();
  Require(::mkdir(folder, 0700) == 0, "cannot make the temporary folder again");
}

// A file name that stays a name inside the folder.
std::string PlainName(std::string name) {
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '_';
  }
  return name;
}

void StartContext() {
  VekResetAllProperties();
  Require(VekSetProperty(VEK_PROP_OUTPUT_FOLDER, Sandbox()) == VEK_OK, "folder refused");
}

// Of a writing call: a known status; a refusal says why in words of its own
// (more than the status's meaning), a success leaves no problem.
void CheckStatus(int16_t status) {
  Require(status >= VEK_OK && status <= VEK_HIGHEST_STATUS, "status outside the table");
  Require(*VekGetStatusText(status) != '\0', "a status without its text");
  const std::string problem = VekGetProperty(VEK_PROP_PROBLEM);
  const std::string blamed = VekGetProperty(VEK_PROP_PROBLEM_PROPERTY);
  if (status == VEK_OK) {
    Require(problem.empty() && blamed.empty(), "a success that leaves a problem");
  } else {
    Require(!problem.empty() && problem != VekGetStatusText(status),
            "a refusal told by its status alone");
  }
}

std::string Read(int16_t property) {
  const char* text = VekGetProperty(property);
  if (text == nullptr) {
    Require(property == VEK_PROP_ORIGINATOR_ACCOUNT || property == VEK_PROP_OTHER_PARTY_ACCOUNT,
            "null text for a property other than an account");
    return std::string();
  }
  return std::string(text, std::strlen(text));
}

// What the set of one property promises about its read-back.
void CheckReadBack(int16_t property, const std::string& given, int16_t status) {
  switch (property) {
    case VEK_PROP_BANK_OWN_LAYOUT:
    case VEK_PROP_CREATE_NEW_FILE: {
      const std::string value = Read(property);
      Require(value == "T" || value == "F", "a switch reads back as neither T nor F");
      break;
    }
    case VEK_PROP_ORIGINATOR_NAME:
    case VEK_PROP_ORIGINATOR_PARTICULARS:
    case VEK_PROP_ORIGINATOR_CODE:
    case VEK_PROP_ORIGINATOR_REFERENCE:
    case VEK_PROP_BATCH_DESCRIPTION:
    case VEK_PROP_OTHER_PARTY_NAME:
    case VEK_PROP_OTHER_PARTY_CODE:
    case VEK_PROP_OTHER_PARTY_PARTICULARS:
    case VEK_PROP_OTHER_PARTY_REFERENCE:
      Require(status == VEK_OK && Read(property) == given, "a text does not read back as set");
      break;
    case VEK_PROP_AMOUNT:
      if (status == VEK_OK) Require(Read(property) == given, "an amount does not read back");
      if (status != VEK_OK) Require(Read(property).empty(), "a refused amount was kept");
      break;
    default:
      break;
  }
}

void SetProperty(int16_t property, const std::string& bytes) {
  if (property == VEK_PROP_OUTPUT_FOLDER) return;
  // The library sees the text up to its first NUL, as any C caller's.
  std::string text(bytes.c_str());
  if (property == VEK_PROP_FILE_NAME) text = PlainName(text);
  const int16_t status = VekSetProperty(property, text.c_str());
  CheckStatus(status);
  CheckReadBack(property, text, status);
}

void ReplaceBatchFile(const std::string& bytes) {
  const std::string name = PlainName(Read(VEK_PROP_FILE_NAME));
  if (name.empty() || name == "." || name == "..") return;
  if (std::FILE* file = std::fopen((std::string(Sandbox()) + name).c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool clock_set = [] {
    // A fixed day, so that a run repeats exactly.
    vekturo::SetClockForTesting([] { return vekturo::LocalDateTime{2090, 6, 15, 9, 30, 15}; });
    return true;
  }();
  (void)clock_set;
  EmptySandbox();
  StartContext();
  Input input(data, size);
  while (!input.Empty()) {
    switch (input.Byte() % 10) {
      case 0: {
        const int16_t property = input.Property();
        SetProperty(property, input.Bytes(input.Byte()));
        break;
      }
      case 1: {
        const int16_t property = input.Property();
        if (property == VEK_PROP_OUTPUT_FOLDER) break;
        const int16_t status = VekSetProperty(property, nullptr);
        CheckStatus(status);
        CheckReadBack(property, "", status);
        break;
      }
      case 2:
        Read(input.Property());
        break;
      case 3:
        CheckStatus(VekAddHeader());
        break;
      case 4:
        CheckStatus(VekAddDetail());
        break;
      case 5:
        CheckStatus(VekAddTrailer());
        break;
      case 6:
        VekResetDetailProperties();
        break;
      case 7:
        StartContext();
        break;
      case 8: {
        const auto& value = kValues[input.Byte() % kValueCount];
        SetProperty(value.first, value.second);
        break;
      }
      case 9: {
        const size_t low = input.Byte();
        ReplaceBatchFile(input.Bytes(low | (static_cast<size_t>(input.Byte()) << 8)));
        break;
      }
    }
  }
  Require(std::strcmp(VekGetVersion(), VEK_EXPECTED_VERSION) == 0, "version text changed");
  VekResetAllProperties();
  return 0;
}
