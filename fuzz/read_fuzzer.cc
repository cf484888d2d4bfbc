// Feeds a byte string to VekReadFile as a batch file and asks for every
// property of the batch and of each payment read. Besides crashes, leaks and
// undefined behaviour, it stops on what no caller may ever see: a status other
// than 0, 13 and 24, a null text, a problem missing (or present) against the
// status, an account that is not 16 digits, an amount that is not dollars
// with two decimals, payments whose amounts do not add up to the total read,
// or a complete file whose trailer total is not its payments'.
//
// The first byte chooses the file's extension among the layouts' (and none);
// the rest are the file's bytes.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "vekturo.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "read_fuzzer: %s\n", what);
  abort();
}

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/vekturo-read-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    Require(made != nullptr, "no temporary folder");
    return std::string(made) + "/";
  }();
  return folder;
}

const char* const kExtensions[] = {"txt", "afi", "dat", "dbk", "aba", "blk", "csv",
                                   "tsb", "kbb", "imp", "mt9", "pc1", "bin"};

bool IsDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Cents of "dddd.dd"; -1 when the text is not that form.
long long CentsOf(const std::string& text) {
  if (text.size() < 4 || text[text.size() - 3] != '.') return -1;
  const std::string whole = text.substr(0, text.size() - 3);
  const std::string fraction = text.substr(text.size() - 2);
  if (!IsDigits(whole) || !IsDigits(fraction) || whole.size() > 16) return -1;
  return std::stoll(whole) * 100 + std::stoll(fraction);
}

std::string Text(int32_t payment, int16_t property) {
  const char* text = VekGetReadProperty(payment, property);
  Require(text != nullptr, "a null text");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* extension = kExtensions[data[0] % (sizeof kExtensions / sizeof *kExtensions)];
  const std::string path = Folder() + "batch." + extension;
  FILE* file = std::fopen(path.c_str(), "wb");
  Require(file != nullptr, "the file cannot be written");
  if (size > 1) std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);

  const int16_t status = VekReadFile(path.c_str());
  Require(status == VEK_OK || status == VEK_WRITE_FAILED || status == VEK_TOTALS_DISAGREE,
          "a status other than 0, 13 and 24");
  Require((status == VEK_OK) == Text(0, VEK_PROP_PROBLEM).empty(),
          "a problem given with status 0, or none with another");
  const int32_t count = VekGetReadCount();
  Require(count >= 0 && static_cast<size_t>(count) <= size, "a count beyond the file");
  for (int16_t property = 0; property <= 40; ++property) Text(0, property);
  long long total = 0;
  for (int32_t payment = 1; payment <= count; ++payment) {
    for (int16_t property = 0; property <= 40; ++property) Text(payment, property);
    const std::string account = Text(payment, VEK_PROP_OTHER_PARTY_ACCOUNT);
    Require(account.size() == 16 && IsDigits(account), "an account that is not 16 digits");
    const long long cents = CentsOf(Text(payment, VEK_PROP_AMOUNT));
    Require(cents >= 0, "an amount that is not dollars with two decimals");
    total += cents;
  }
  if (count > 0) {
    Require(total == CentsOf(Text(0, VEK_PROP_PAYMENTS_TOTAL)),
            "the payments do not add up to the total read");
  }
  const std::string written = Text(0, VEK_PROP_TRAILER_TOTAL);
  if (status == VEK_OK && !written.empty()) {
    Require(written == Text(0, VEK_PROP_PAYMENTS_TOTAL), "a complete file whose totals differ");
  }
  std::remove(path.c_str());
  return 0;
}
