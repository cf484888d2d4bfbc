// Writes, for every layout, files of payments whose amounts are the limits of
// the layout and 100,000 amounts drawn at random from a fixed seed, and prints
// everything the library gives of them: each call's status, properties 30-33
// before each trailer, the bytes of each file and what VekReadFile reads of it
// (its status, properties 30-37 and every payment's amount). Built on the
// public header only, so that the same program run against two builds of the
// library shows whether any amount is written, totalled or read otherwise:
//   amount_stream FOLDER > stream.txt        everything, to compare with diff
//   amount_stream FOLDER --digests           one FNV-1a digest per layout
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "vekturo.h"

namespace {

struct Layout {
  const char* originator;
  const char* own_layout;
  const char* file_name;
  const char* payee;
  bool header_changes_by_the_clock;  // its first line holds the time it was written
};

// One originating account per layout, as the layouts' own tests give them.
const Layout kLayouts[] = {
    {"01-0902-1234560-00", "T", "pay", "12-3140-0123452-00", false},       // 01
    {"02-0123-0456788-012", "T", "pay", "12-3140-0123452-00", false},      // 02csv
    {"02-0123-0456788-012", "F", "pay", "12-3140-0123452-00", false},      // 02fixed
    {"03-0123-1234560-00", "T", "pay", "12-3140-0123452-00", false},       // 03
    {"03-1353-1234560-00", "T", "pay", "12-3140-0123452-00", false},       // 03-1353
    {"06-0501-1234560-00", "T", "pay", "12-3140-0123452-00", false},       // 06
    {"12-3140-1234560-00", "T", "pay", "01-0902-0068389-00", false},       // 12
    {"15-3900-1234560-00", "T", "pay", "12-3140-0123452-00", false},       // 15
    {"30-2900-1234560-00", "T", "pay", "12-3140-0123452-00", true},        // 30
    {"31-2800-1234560-00", "T", "pay", "12-3140-0123452-00", false},       // 31
    {"38-9000-1234560-00", "T", "pay", "12-3140-0123452-00", true},        // 38
    {"30-2900-1234560-00", "T", "pay.imp", "12-3140-0123452-00", false},   // imp
    {"08-6523-1954520-025", "T", "pay.mt9", "12-3140-0123452-00", false},  // mt9
    {"01-0902-1234560-00", "F", "pay", "12-3140-0123452-00", false},       // pc1
};

uint64_t state = 0x9E3779B97F4A7C15u;
uint64_t Next() {  // splitmix64: the same numbers on every system
  uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// An amount text of up to `most_digits` digits of cents (any number when 0),
// written as callers write them: now and then with leading zeros, white
// space or a sign.
std::string RandomAmount(int most_digits) {
  const int digits =
      1 + static_cast<int>(Next() % static_cast<uint64_t>(most_digits ? most_digits : 19));
  std::string cents;
  for (int i = 0; i < digits; ++i) cents += static_cast<char>('0' + Next() % 10);
  while (cents.size() < 3) cents.insert(0, 1, '0');
  std::string text = cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2);
  switch (Next() % 16) {
    case 0:
      text = "000" + text;
      break;
    case 1:
      text = " " + text + " ";
      break;
    case 2:
      text = "+" + text;
      break;
    default:
      break;
  }
  return text;
}

// Dollars with two decimals one cent more than `dollars` ("999.99" -> "1000.00").
std::string OneCentMore(const std::string& dollars) {
  std::string digits = dollars.substr(0, dollars.size() - 3) + dollars.substr(dollars.size() - 2);
  int i = static_cast<int>(digits.size()) - 1;
  while (i >= 0 && digits[i] == '9') digits[i--] = '0';
  if (i < 0)
    digits.insert(0, 1, '1');
  else
    ++digits[i];
  return digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

std::string Bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream out;
  out << file.rdbuf();
  return out.str();
}

// One file of `amounts`, told on `out`.
void WriteFile(const Layout& layout, const std::string& folder,
               const std::vector<std::string>& amounts, std::ostream& out) {
  VekResetAllProperties();
  VekSetProperty(VEK_PROP_OUTPUT_FOLDER, folder.c_str());
  VekSetProperty(VEK_PROP_ORIGINATOR_ACCOUNT, layout.originator);
  VekSetProperty(VEK_PROP_BANK_OWN_LAYOUT, layout.own_layout);
  VekSetProperty(VEK_PROP_FILE_NAME, layout.file_name);
  VekSetProperty(VEK_PROP_ORIGINATOR_NAME, "Acme");
  VekSetProperty(VEK_PROP_TRANSACTION_CODE, "52");
  VekSetProperty(VEK_PROP_CUSTOMER_NUMBER, "1234");
  // Far-future dates, so that the files do not change with the day they are
  // written (bank 30's time stamp and bank 38's day of writing are left out).
  VekSetProperty(VEK_PROP_PROCESS_DATE, "20900701");
  VekSetProperty(VEK_PROP_DUE_DATE, "20900702");
  out << "header " << VekAddHeader() << " " << VekGetProperty(VEK_PROP_LAYOUT) << "\n";
  for (const std::string& amount : amounts) {
    VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, layout.payee);
    VekSetProperty(VEK_PROP_OTHER_PARTY_NAME, "Payee");
    // Bank 38's own texts, so that it writes no text of the batch in their
    // place: its payment lines stay what the library wrote before.
    VekSetProperty(21, "Acme");
    VekSetProperty(22, "Code");
    VekSetProperty(23, "Ref");
    VekSetProperty(25, "Payee");
    VekSetProperty(29, "52");
    const int16_t set = VekSetProperty(VEK_PROP_AMOUNT, amount.c_str());
    out << "[" << amount << "] " << set << " " << VekAddDetail() << "\n";
  }
  for (int16_t p = VEK_PROP_LAYOUT; p <= VEK_PROP_TRAILER_HASH; ++p)
    out << VekGetProperty(p) << "|";
  out << "\ntrailer " << VekAddTrailer() << "\n";
  const std::string path =
      std::string(VekGetProperty(VEK_PROP_OUTPUT_FOLDER)) + VekGetProperty(VEK_PROP_FILE_NAME);
  std::string native = path;
  for (char& c : native)
    if (c == '\\') c = '/';
  std::string bytes = Bytes(native);
  if (layout.header_changes_by_the_clock) bytes.erase(0, bytes.find('\n') + 1);
  out << bytes << "\nread " << VekReadFile(native.c_str()) << "\n";
  for (int16_t p = VEK_PROP_LAYOUT; p <= VEK_PROP_PROBLEM; ++p)
    out << VekGetReadProperty(0, p) << "|";
  out << "\n";
  for (int32_t n = 1; n <= VekGetReadCount(); ++n)
    out << VekGetReadProperty(n, VEK_PROP_AMOUNT) << "\n";
  std::remove(native.c_str());
}

}  // namespace

uint64_t Fnv1a(const std::string& text) {
  uint64_t digest = 14695981039346656037u;
  for (unsigned char c : text) digest = (digest ^ c) * 1099511628211u;
  return digest;
}

int main(int argc, char** argv) {
  const bool digests = argc == 3 && std::string(argv[2]) == "--digests";
  if (argc != 2 && !digests) {
    std::cerr << "usage: amount_stream FOLDER [--digests]\n";
    return 2;
  }
  const std::string folder = argv[1];
  for (int16_t row = 1; row <= static_cast<int16_t>(sizeof kLayouts / sizeof kLayouts[0]); ++row) {
    std::ostringstream out;
    const Layout& layout = kLayouts[row - 1];
    const std::string name = VekGetLayoutInfo(row, VEK_LAYOUT_NAME);
    const std::string most = VekGetLayoutInfo(row, VEK_LAYOUT_MAX_PAYMENTS);
    const std::string largest = VekGetLayoutInfo(row, VEK_LAYOUT_MAX_AMOUNT);
    const std::string total = VekGetLayoutInfo(row, VEK_LAYOUT_MAX_TOTAL);
    out << "== layout " << name << "\n";
    // Each row of the table of layouts is written with the settings that
    // choose it.
    VekResetAllProperties();
    VekSetProperty(VEK_PROP_ORIGINATOR_ACCOUNT, layout.originator);
    VekSetProperty(VEK_PROP_BANK_OWN_LAYOUT, layout.own_layout);
    VekSetProperty(VEK_PROP_FILE_NAME, layout.file_name);
    if (name != VekGetProperty(VEK_PROP_LAYOUT)) {
      std::cerr << "the settings of row " << row << " choose layout "
                << VekGetProperty(VEK_PROP_LAYOUT) << ", not " << name << "\n";
      return 1;
    }
    // The limits: the smallest amounts, the largest and one cent past it,
    // and a total that reaches the largest and one cent past it.
    std::vector<std::string> limits = {"0.00",
                                       "-0.00",
                                       "0.01",
                                       ".01",
                                       "99999999999999999999.99",
                                       "92233720368547758.07",
                                       "92233720368547758.08"};
    if (!largest.empty()) {
      limits.push_back(largest);
      limits.push_back(OneCentMore(largest));
    }
    WriteFile(layout, folder, limits, out);
    if (!largest.empty() && !total.empty()) {
      // Largest payments up to the total, then one cent more.
      std::vector<std::string> to_total;
      // The totals are at most 15 digits of cents: whole numbers here.
      const long long total_cents =
          std::stoll(total.substr(0, total.size() - 3) + total.substr(total.size() - 2));
      const long long largest_cents =
          std::stoll(largest.substr(0, largest.size() - 3) + largest.substr(largest.size() - 2));
      long long paid = 0;
      while (paid < total_cents && to_total.size() < 200) {
        const long long amount = std::min(largest_cents, total_cents - paid);
        std::string digits = std::to_string(amount);
        while (digits.size() < 3) digits.insert(0, 1, '0');
        to_total.push_back(digits.substr(0, digits.size() - 2) + "." +
                           digits.substr(digits.size() - 2));
        paid += amount;
      }
      to_total.push_back("0.01");
      WriteFile(layout, folder, to_total, out);
    }
    // 100,000 amounts at random, in files of at most the layout's count.
    const int detail_digits = largest.empty() ? 0 : static_cast<int>(largest.size()) - 1;
    const int per_file = most.empty() ? 5000 : std::min(5000, std::stoi(most));
    std::vector<std::string> amounts;
    for (int i = 0; i < 100000; ++i) {
      amounts.push_back(RandomAmount(detail_digits));
      if (static_cast<int>(amounts.size()) == per_file || i == 99999) {
        WriteFile(layout, folder, amounts, out);
        amounts.clear();
      }
    }
    if (digests) {
      char hex[17];
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(out.str())));
      std::cout << VekGetLayoutInfo(row, VEK_LAYOUT_NAME) << " " << hex << "\n";
    } else {
      std::cout << out.str();
    }
  }
  return 0;
}
