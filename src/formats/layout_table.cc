#include "formats/layout_table.h"

#include "formats/bank01_format.h"
#include "formats/bank02_format.h"
#include "formats/bank03_branch1353_format.h"
#include "formats/bank03_format.h"
#include "formats/bank06_format.h"
#include "formats/bank12_format.h"
#include "formats/bank15_format.h"
#include "formats/bank30_format.h"
#include "formats/bank31_format.h"
#include "formats/bank38_format.h"
#include "formats/batch_type_format.h"
#include "formats/comma_payment_lines.h"
#include "formats/imp_format.h"
#include "formats/layout_readers.h"
#include "formats/mt9_format.h"
#include "formats/pc1_format.h"
#include "helpers/formatting.h"
#include "vekturo.h"

namespace vekturo {

namespace {

template <class Writer>
std::unique_ptr<BankFormat> Make(const LayoutRow& row, const BatchRecords& records,
                                 FileStream* stream) {
  return std::make_unique<Writer>(row, records, stream);
}

using C = LayoutCondition;
using H = HashPart;

// How each layout is read back: header (or summary), payment and trailer
// readers; the hash part and the digits its trailer writes of the count and
// the hash; whether payments are numbered, each continued run has a trailer
// of its own, and the last record may lack its CR LF.
//
// Most layouts have no summary, unnumbered payments, one trailer at the end
// and every record ended by CR LF: Plain gives their reading from the rest.
constexpr LayoutReading Plain(HeaderReader header, DetailReader detail, TrailerReader trailer,
                              HashPart hash, int count_width, int hash_width) {
  return {header, nullptr, detail, trailer, hash, count_width, hash_width, false, false, false};
}

constexpr LayoutReading kRead01 =
    Plain(ReadBank01Header, ReadCommaDetailLine, ReadCommaTrailerLine, H::kBranchAndBase, 0, 11);
constexpr LayoutReading kRead02Comma = Plain(ReadBank02CommaHeader, ReadCommaDetailLine,
                                             ReadCommaTrailerLine, H::kBranchAndBase, 0, 11);
constexpr LayoutReading kRead02Fixed = Plain(ReadBank02FixedHeader, ReadBank02FixedDetail,
                                             ReadBank02FixedTrailer, H::kSuffixLastDigit, 4, 4);
constexpr LayoutReading kRead03 = Plain(nullptr, ReadBank03Detail, nullptr, H::kNone, 0, 0);
constexpr LayoutReading kRead03Branch1353 =
    Plain(ReadBank03Branch1353Header, ReadBank03Branch1353Detail, ReadBank03Branch1353Trailer,
          H::kNone, 6, 0);
constexpr LayoutReading kRead06 =
    Plain(nullptr, ReadBank06Detail, nullptr, H::kBranchAndBase, 0, 11);
// Bank 12's last record may lack its CR LF.
constexpr LayoutReading kRead12 = {
    nullptr, nullptr, ReadBank12Detail, nullptr, H::kBranchAndBase, 0, 11, false, false, true};
constexpr LayoutReading kRead15 =
    Plain(ReadBank15Header, ReadBank15Detail, ReadBank15Trailer, H::kBaseLastDigit, 4, 4);
constexpr LayoutReading kRead30 =
    Plain(ReadBank30Header, ReadBank30Detail, ReadBank30Trailer, H::kBaseLastFour, 4, 4);
constexpr LayoutReading kRead31 = Plain(nullptr, ReadBank31Detail, nullptr, H::kNone, 0, 0);
// Each run that continued a bank 38 file ends with a trailer of its own.
constexpr LayoutReading kRead38 = {ReadBank38Header,
                                   nullptr,
                                   ReadBank38Detail,
                                   ReadCommaTrailerLine,
                                   H::kBranchAndBase,
                                   0,
                                   11,
                                   false,
                                   true,
                                   false};
// imp's first record is its summary, and its payments are numbered.
constexpr LayoutReading kReadImp = {nullptr, ReadImpSummary, ReadImpDetail, nullptr, H::kNone, 6,
                                    0,       true,           false,         false};
constexpr LayoutReading kReadMt9 =
    Plain(ReadMt9Header, ReadMt9Detail, ReadBatchTypeTrailer, H::kBranchAndBase, 0, 11);
constexpr LayoutReading kReadPc1 =
    Plain(ReadPc1Header, ReadPc1Detail, ReadBatchTypeTrailer, H::kBranchAndBase, 0, 11);

// Whether `banks` ("01,03,06") lists `bank`.
bool ListsBank(const std::string& banks, const std::string& bank) {
  if (bank.size() != 2) return false;
  for (std::string::size_type at = 0; at + 2 <= banks.size(); at += 3) {
    if (banks.compare(at, 2, bank) == 0) return true;
  }
  return false;
}

bool ChosenByExtension(const LayoutRow& row) {
  return row.condition == C::kExtension || row.condition == C::kExtensionAnyBank;
}

bool BranchFits(const LayoutRow& row, const std::string& branch) {
  if (row.condition == C::kBranch1353) return branch == "1353";
  if (row.condition == C::kOtherBranches) return branch != "1353";
  return true;
}

const char* BanksOf(const LayoutRow& row, bool own_layout) {
  return own_layout ? row.own_banks : row.alternative_banks;
}

}  // namespace

const std::vector<LayoutRow>& LayoutTable() {
  // name, banks with "T", banks with "F", condition, extension, the customer
  // number's file name, writer, most payments, detail and total cents digits, texts written, how
  // a file is read back.
  // Limits beyond the fields' own digits: a count of 32767 is the most the
  // 16-bit count holds; 15 digits of cents (bank 31's payment, bank 38's and
  // imp's total, whose fields are wider) are the most an amount in binary
  // dollars holds to the cent, beyond which other digits than the caller's
  // would be written.
  static const std::vector<LayoutRow> table = {
      {"01", "01", "", C::kNone, "txt", nullptr, Make<Bank01Format>, 32767, 11, 12,
       "7,8,9,10,15,17,18,19", &kRead01},
      {"02csv", "02", "", C::kNone, "afi", nullptr, Make<Bank02Format>, 32767, 11, 12,
       "7,8,9,10,15,17,18,19", &kRead02Comma},
      {"02fixed", "", "02", C::kNone, "dat", "ptmd", Make<Bank02Format>, 9999, 11, 11,
       "7,12,15,17,18,19", &kRead02Fixed},
      {"03", "03", "", C::kOtherBranches, "dbk", nullptr, Make<Bank03Format>, 0, 12, 0,
       "7,15,17,18,19", &kRead03},
      {"03-1353", "03", "03", C::kBranch1353, "aba", nullptr, Make<Bank03Branch1353Format>, 9999,
       10, 10, "7,15,17,18,19", &kRead03Branch1353},
      {"06", "06", "", C::kNone, "blk", nullptr, Make<Bank06Format>, 0, 0, 0, "8,9,10,15,17,18,19",
       &kRead06},
      {"12", "12", "12", C::kNone, "csv", nullptr, Make<Bank12Format>, 0, 0, 0,
       "8,9,10,11,15,17,18,19", &kRead12},
      {"15", "15", "15", C::kNone, "tsb", nullptr, Make<Bank15Format>, 9999, 11, 11,
       "7,15,17,18,19", &kRead15},
      {"30", "30", "30", C::kNone, "txt", nullptr, Make<Bank30Format>, 9999, 15, 15,
       "8,15,17,18,19", &kRead30},
      {"31", "31", "31", C::kNone, "txt", nullptr, Make<Bank31Format>, 0, 15, 0,
       "8,9,10,15,17,18,19", &kRead31},
      {"38", "38", "38", C::kNone, "kbb", nullptr, Make<Bank38Format>, 32767, 12, 15,
       "12,21,22,23,25,29", &kRead38},
      {"imp", "30", "", C::kExtension, "imp", nullptr, Make<ImpFormat>, 32767, 15, 15,
       "7,8,10,15,19", &kReadImp},
      {"mt9", "", "", C::kExtensionAnyBank, "mt9", nullptr, Make<Mt9Format>, 0, 10, 10,
       "7,8,9,10,15,17,18,19", &kReadMt9},
      {"pc1", "", "01,03,06", C::kNone, "pc1", nullptr, Make<Pc1Format>, 0, 10, 10,
       "7,8,9,10,12,15,17,18,19", &kReadPc1},
  };
  return table;
}

const LayoutRow* FindLayout(const std::string& name) {
  for (const LayoutRow& row : LayoutTable()) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

const LayoutRow* ChooseLayout(const std::string& bank, const std::string& branch, bool own_layout,
                              const std::string& extension) {
  // The import layouts go by the extension the caller gave, before the bank.
  for (const LayoutRow& row : LayoutTable()) {
    if (ChosenByExtension(row) && own_layout && extension == row.extension &&
        (row.condition == C::kExtensionAnyBank || ListsBank(row.own_banks, bank))) {
      return &row;
    }
  }
  for (const LayoutRow& row : LayoutTable()) {
    if (!ChosenByExtension(row) && ListsBank(BanksOf(row, own_layout), bank) &&
        BranchFits(row, branch)) {
      return &row;
    }
  }
  return nullptr;
}

std::string ConditionText(const LayoutRow& row) {
  switch (row.condition) {
    case C::kBranch1353:
      return "branch 1353";
    case C::kOtherBranches:
      return "branches other than 1353";
    case C::kExtension:
      return std::string("file name ending .") + row.extension;
    case C::kExtensionAnyBank:
      return std::string("file name ending .") + row.extension + ", any bank";
    case C::kNone:
      break;
  }
  return std::string();
}

const char* LayoutInfo(int16_t row, int16_t item) {
  static const std::vector<std::vector<std::string>> info = [] {
    std::vector<std::vector<std::string>> rows;
    for (const LayoutRow& layout : LayoutTable()) {
      rows.push_back({
          layout.name,
          layout.extension,
          layout.own_banks,
          layout.alternative_banks,
          ConditionText(layout),
          layout.most_payments == 0 ? std::string() : std::to_string(layout.most_payments),
          LargestDollars(layout.detail_cents_digits),
          LargestDollars(layout.total_cents_digits),
          layout.texts,
      });
    }
    return rows;
  }();
  if (row < 1 || static_cast<std::size_t>(row) > info.size()) return "";
  if (item < VEK_LAYOUT_NAME || item > VEK_LAYOUT_TEXTS) return "";
  return info[row - 1][item - VEK_LAYOUT_NAME].c_str();
}

}  // namespace vekturo
