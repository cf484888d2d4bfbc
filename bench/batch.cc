/*
 * Builds repeatable payment batches and drives the library through its Vek calls to write them, to
 * list its layouts and to collect account numbers with known statuses. Seeded generators and fixed
 * lists fill the pools once; a cursor then walks the pools, so that WriteBatch and
 * WritePaymentsCsv give the same payments in the same order. The library is also asked which
 * random account numbers are valid, and those questions use the same properties as a batch does.
 * So the pools and the originator's account have to be ready before a batch's properties are set.
 */
#include "batch.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string>

#include "vekturo.h"

namespace vekbench {

namespace {

// A small deterministic generator, so that every run writes the same files.
class Lcg {
 public:
  // Unsigned arithmetic wraps at 32 bits, so a seed gives the same sequence in every run. Accounts
  // and amounts start their own generators, and drawing more for one leaves the other unchanged.
  explicit Lcg(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat with short periods in a generator modulo 2^32, and
    // returns 0 to 16777215.
    return state_ >> 8;
  }
  uint32_t Below(uint32_t n) { return Next() % n; }

 private:
  uint32_t state_;
};

// Banks with branches inside their ranges, and whether their check method
// wants a three-digit suffix (methods D, F and G) or takes two or three.
struct BankBranches {
  const char* bank;
  std::vector<const char*> branches;
  bool three_digit_suffix;
};

// MakeAccounts and ValidationPool go through these rows and ValidAccount looks its bank up here.
// Every branch must be one the library accepts, or the loops that draw until a number is valid
// would not end.
const std::vector<BankBranches>& PayeeBanks() {
  static const std::vector<BankBranches> banks = {
      {"01", {"0902", "1100", "5550", "1800"}, false},
      {"02", {"0123", "1200"}, false},
      {"03", {"0123", "1353", "1500", "1903"}, false},
      {"06", {"0501", "1400"}, false},
      {"08", {"6523"}, true},
      {"09", {"2700"}, false},
      {"11", {"5000", "6600", "8800"}, false},
      {"12", {"3140", "3400", "3600"}, false},
      {"13", {"4900"}, false},
      {"14", {"4700"}, false},
      {"15", {"3901"}, false},
      {"16", {"4400"}, false},
      {"17", {"3300"}, false},
      {"18", {"3500"}, false},
      {"19", {"4600"}, false},
      {"20", {"4100"}, false},
      {"21", {"4800"}, false},
      {"22", {"4000"}, false},
      {"23", {"3700"}, false},
      {"24", {"4300"}, false},
      {"25", {"2500"}, true},
      {"27", {"3800"}, false},
      {"28", {"2100"}, true},
      {"29", {"2150"}, true},
      {"30", {"2900"}, false},
      {"31", {"2800"}, false},
      {"33", {"6700"}, true},
      {"38", {"9000"}, false},
  };
  return banks;
}

std::string Digits(Lcg& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random.Below(10));
  return digits;
}

// A candidate number of the bank and branch in one of the forms callers type.
std::string Candidate(Lcg& random, const std::string& bank, const std::string& branch,
                      bool three_digit_suffix) {
  const std::string base = Digits(random, 7);
  // Three-digit banks get a 0 and two random digits, such as 047. The others get either 47 or 047,
  // which makes 15 or 16 digits with the 2 of the bank, 4 of the branch and 7 of the base.
  const std::string suffix = three_digit_suffix ? "0" + Digits(random, 2)
                             : random.Below(2)  ? Digits(random, 2)
                                                : "0" + Digits(random, 2);
  switch (random.Below(3)) {
    case 0:
      return bank + "-" + branch + "-" + base + "-" + suffix;
    case 1:
      return bank + branch + base + suffix;
    default:
      return bank + " " + branch + " " + base + " " + suffix;
  }
}

// Draws again until the library accepts a number, so the bank and branch must have valid ones. The
// accepted number stays set as a property, and the caller has to reset it.
std::string ValidCandidate(Lcg& random, const BankBranches& bank, const std::string& branch) {
  for (;;) {
    const std::string candidate = Candidate(random, bank.bank, branch, bank.three_digit_suffix);
    if (VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, candidate.c_str()) == VEK_OK) return candidate;
  }
}

std::vector<std::string> MakeAccounts() {
  // Blanks between the groups are not separators: those forms are refused,
  // so the payees use dashes or no separator at all.
  Lcg random(20);
  std::vector<std::string> accounts;
  const std::vector<BankBranches>& banks = PayeeBanks();
  // Takes the banks in turn: with 28 rows, i = 28 is the first bank again. The loop ends on the
  // accounts kept, not on i, so a skipped candidate does not shorten the pool.
  for (int i = 0; accounts.size() < 499; ++i) {
    const BankBranches& bank = banks[static_cast<std::size_t>(i) % banks.size()];
    const std::string branch =
        bank.branches[random.Below(static_cast<uint32_t>(bank.branches.size()))];
    std::string candidate = ValidCandidate(random, bank, branch);
    if (candidate.find(' ') != std::string::npos) continue;
    accounts.push_back(candidate);
  }
  VekResetAllProperties();
  return accounts;
}

std::vector<std::string> MakeAmounts() {
  Lcg random(16);
  std::vector<std::string> amounts;
  for (int i = 0; i < 997; ++i) {
    char text[16];
    // The whole part is 100 to 2999 and the cents are 00 to 99. If this range grows,
    // kLargestPoolAmount has to grow with it, because Layouts divides by it.
    std::snprintf(text, sizeof text, "%u.%02u", 100 + random.Below(2900), random.Below(100));
    amounts.push_back(text);
  }
  return amounts;
}

std::vector<std::string> MakeCodes() {
  std::vector<std::string> codes;
  for (int i = 0; i < 101; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "EMP%05d", 1000 + i * 37);
    codes.push_back(text);
  }
  return codes;
}

// Where each pool stands for the next payment. The pools have sizes without
// common factors, so the payments' combinations repeat only after millions.
struct PoolCursor {
  // A new cursor starts at the first entry of each pool, which is what lines the CSV rows up with
  // the payments of WriteBatch.
  std::size_t account = 0, amount = 0, name = 0, particulars = 0, code = 0, reference = 0;
  // Moves the six indexes together, each round its own pool. Accounts and amounts alone give 499 *
  // 997 = 497503 pairs before one comes back.
  void Advance(const PaymentPools& pools) {
    Step(account, pools.accounts.size());
    Step(amount, pools.amounts.size());
    Step(name, pools.names.size());
    Step(particulars, pools.particulars.size());
    Step(code, pools.codes.size());
    Step(reference, pools.references.size());
  }
  static void Step(std::size_t& index, std::size_t size) {
    if (++index == size) index = 0;
  }
};

// A branch of each bank in the library's table of layouts, where its own
// condition does not name one, and bank 08 (no layout of its own) for the
// layout that any bank gets.
std::string BankOf(const std::string& own_banks, const std::string& alternative_banks) {
  // Own banks win over alternative ones. Only the first two characters are used, so the first bank
  // of a list stands for the layout.
  const std::string& banks = own_banks.empty() ? alternative_banks : own_banks;
  return banks.empty() ? "08" : banks.substr(0, 2);
}

const char* BranchOf(const std::string& bank, const std::string& condition) {
  // Comes before the lookup because the map holds one branch for each bank: for bank 03 it would
  // give 0123, which does not meet this condition.
  if (condition == "branch 1353") return "1353";
  static const std::map<std::string, const char*> branches = {
      {"01", "0902"}, {"02", "0123"}, {"03", "0123"}, {"06", "0501"}, {"08", "6523"},
      {"12", "3140"}, {"15", "3901"}, {"30", "2900"}, {"31", "2800"}, {"38", "9000"}};
  const auto found = branches.find(bank);
  return found == branches.end() ? "" : found->second;
}

// The largest amount the pools hold: a layout that counts no payments but
// writes a total holds as many of them as the total's digits take, up to the
// 16-bit count.
constexpr double kLargestPoolAmount = 2999.99;

}  // namespace

const std::vector<Layout>& Layouts() {
  // The texts the rows point to that the library does not keep itself.
  static std::deque<std::string> texts;
  // Filled on the first call and kept until the program ends, so pointers from FindLayout stay
  // valid. The texts sit in a deque because adding at its end leaves earlier strings in place; a
  // growing vector would move them and break the c_str() pointers in the rows.
  static const std::vector<Layout> layouts = [] {
    std::vector<Layout> rows;
    // Rows count from 1, and an empty name marks the end of the table.
    for (int16_t row = 1; *VekGetLayoutInfo(row, VEK_LAYOUT_NAME) != '\0'; ++row) {
      const std::string own = VekGetLayoutInfo(row, VEK_LAYOUT_OWN_BANKS);
      const std::string alternative = VekGetLayoutInfo(row, VEK_LAYOUT_ALTERNATIVE_BANKS);
      const std::string condition = VekGetLayoutInfo(row, VEK_LAYOUT_CONDITION);
      const std::string most = VekGetLayoutInfo(row, VEK_LAYOUT_MAX_PAYMENTS);
      const std::string total = VekGetLayoutInfo(row, VEK_LAYOUT_MAX_TOTAL);
      // The outer commas let the search for ,21, match whole numbers only: 20,21 becomes ,20,21,
      // and matches, while 121 becomes ,121, and does not.
      const std::string written = std::string(",") + VekGetLayoutInfo(row, VEK_LAYOUT_TEXTS) + ",";
      Layout layout;
      layout.name = VekGetLayoutInfo(row, VEK_LAYOUT_NAME);
      layout.bank = texts.emplace_back(BankOf(own, alternative)).c_str();
      layout.branch = BranchOf(layout.bank, condition);
      // F only when the layout lists alternative banks and no own ones; with both lists empty it
      // is T. ToolOptions turns F into --alternative-layout.
      layout.own_layout = own.empty() && !alternative.empty() ? "F" : "T";
      // The layouts chosen by the extension get it in the name.
      const bool by_extension = condition.rfind("file name ending", 0) == 0;
      layout.file_name =
          by_extension
              ? texts
                    .emplace_back(std::string("pay.") + VekGetLayoutInfo(row, VEK_LAYOUT_EXTENSION))
                    .c_str()
              : "pay";
      if (!most.empty()) {
        layout.max_per_file = std::stoi(most);
      } else if (!total.empty()) {
        // The cast drops the fraction, so a file stays within its total even if every payment is
        // the largest: 9999999.99 / 2999.99 is about 3333.3 and gives 3333. A total of
        // 999999999.99 would give over 333000 and is cut to 32767.
        layout.max_per_file =
            static_cast<int>(std::min(32767.0, std::stod(total) / kLargestPoolAmount));
      } else {
        layout.max_per_file = 0;
      }
      layout.payment_texts = written.find(",21,") != std::string::npos;
      rows.push_back(layout);
    }
    return rows;
  }();
  return layouts;
}

// The name has to match exactly, case included. Returns null when no row has it, which the caller
// must check.
const Layout* FindLayout(const std::string& name) {
  for (const Layout& layout : Layouts()) {
    if (name == layout.name) return &layout;
  }
  return nullptr;
}

// The same arguments draw the same candidates, so ToolOptions and SetBatchProperties, which both
// pass seed 14, arrive at one originator account. A bank without a row in PayeeBanks gives an
// empty string.
std::string ValidAccount(const std::string& bank, const std::string& branch, uint32_t seed) {
  Lcg random(seed);
  for (const BankBranches& row : PayeeBanks()) {
    if (bank != row.bank) continue;
    for (;;) {
      const std::string candidate = Candidate(random, bank, branch, row.three_digit_suffix);
      if (candidate.find(' ') != std::string::npos) continue;
      const bool valid = VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, candidate.c_str()) == VEK_OK;
      // Runs after each try, valid or not, and also wipes what the caller had set, so ask for
      // accounts before setting properties.
      VekResetAllProperties();
      if (valid) return candidate;
    }
  }
  return std::string();
}

const PaymentPools& Pools() {
  // Runs once, at the first call. Making the accounts resets the library's properties, so that
  // first call must not fall inside a batch.
  static const PaymentPools pools = [] {
    PaymentPools p;
    p.accounts = MakeAccounts();
    p.amounts = MakeAmounts();
    // The lengths run from 6 to 36 characters, and two names hold a comma, which the CSV has to
    // quote. There are 37, a prime like the sizes of the other pools, so a change in number can
    // shorten the cycle of combinations.
    p.names = {"Smith, John",
               "Aroha Ngata",
               "Wellington Plumbing Supplies Limited",
               "O'Brien K M",
               "Te Whare Hauora Trust",
               "Li Wei",
               "Patel R & S",
               "Nguyen Thi Mai",
               "MacDonald Farms 2005 Ltd",
               "Sione Tupou",
               "Harrison-Clarke E",
               "Auckland Cleaning Co",
               "van der Berg P",
               "Kowalski A",
               "Mere Te Rangi",
               "Fitzgerald Holdings Ltd",
               "J Brown",
               "Christchurch Electrical Contractors",
               "Sarah Jane Thompson",
               "Murphy D",
               "Chen Xiao Ling",
               "Hamilton Motors Ltd",
               "Williams T J",
               "Tane Mahuta Whanau Trust",
               "Anderson, Peter James",
               "Singh H",
               "Dunedin Courier Services",
               "Robinson L",
               "Ihaka Parata",
               "Green Valley Orchards Limited",
               "Kim S Y",
               "Taylor & Sons Builders",
               "Martin B",
               "Evans-Jones R",
               "Rata Homes Ltd",
               "Lopez M",
               "Baker K"};
    p.particulars = {"Wages",    "Salary",  "Holiday pay", "Inv 4471",  "Bonus Q2", "Expenses",
                     "Overtime", "Week 26", "Refund",      "Inv 10293", "Allowance"};
    p.codes = MakeCodes();
    p.references = {"Week 26 pay", "June 2090",  "PO-88213",  "Payroll 52", "INV-20931",
                    "Fortnight 7", "Claim 4471", "Contract",  "Back pay",   "Pay 2090-26",
                    "Ref 0001",    "Mileage",    "Commission"};
    for (int i = 0; p.references.size() < 53; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "INV-%05d", 20000 + i * 131);
      p.references.push_back(text);
    }
    return p;
  }();
  return pools;
}

namespace {

// A CSV field in quotes, with each quote doubled.
std::string CsvField(const std::string& text) {
  // A quote inside the text is written twice, so a"b becomes "a""b", and an empty text becomes a
  // bare pair of quotes.
  std::string field = "\"";
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

}  // namespace

// Row n is the nth payment of WriteBatch, because both start a new PoolCursor and advance it once
// per payment. With 0 payments the file holds the heading alone.
bool WritePaymentsCsv(long payments, const std::string& path) {
  const PaymentPools& pools = Pools();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fputs("account,amount,name,code,particulars,reference\n", file) >= 0;
  PoolCursor cursor;
  std::string line;
  for (long i = 0; ok && i < payments; ++i) {
    line = pools.accounts[cursor.account] + "," + pools.amounts[cursor.amount] + "," +
           CsvField(pools.names[cursor.name]) + "," + CsvField(pools.codes[cursor.code]) + "," +
           CsvField(pools.particulars[cursor.particulars]) + "," +
           CsvField(pools.references[cursor.reference]) + "\n";
    ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    cursor.Advance(pools);
  }
  // fclose stands first so that it runs even after a failed write. Its result counts too, since
  // buffered bytes may reach a full disk only then.
  return std::fclose(file) == 0 && ok;
}

// The values repeat those in SetBatchProperties; change both together, or the tool's batch and
// WriteBatch's would differ.
std::vector<std::string> ToolOptions(const Layout& layout, long payments) {
  std::vector<std::string> options = {"--from-account",
                                      ValidAccount(layout.bank, layout.branch, 14),
                                      "--process-date",
                                      "20991230",
                                      "--due-date",
                                      "20991231",
                                      "--name",
                                      "Acme Payroll Services Limited",
                                      "--particulars",
                                      "Wages",
                                      "--code",
                                      "PAY2099",
                                      "--reference",
                                      "Week 52",
                                      "--description",
                                      "Wages week 52",
                                      "--customer-number",
                                      "4821",
                                      "--transaction-code",
                                      "50"};
  if (std::string(layout.own_layout) == "F") options.push_back("--alternative-layout");
  // With a limit of 200, 200 payments still fit in one file and 201 need the split. A limit of 0
  // means none, so it never asks for one.
  if (layout.max_per_file > 0 && payments > layout.max_per_file) options.push_back("--split");
  return options;
}

int16_t SetBatchProperties(const Layout& layout, const std::string& folder, const std::string& name,
                           bool new_file) {
  static std::map<std::string, std::string> originators;
  std::string& originator = originators[layout.name];
  // Has to come before the properties are set below, because ValidAccount resets them all with
  // each number it tries.
  if (originator.empty()) originator = ValidAccount(layout.bank, layout.branch, 14);
  const std::pair<int16_t, std::string> properties[] = {
      {VEK_PROP_OUTPUT_FOLDER, folder},
      {VEK_PROP_BANK_OWN_LAYOUT, layout.own_layout},
      {VEK_PROP_CREATE_NEW_FILE, new_file ? "T" : "F"},
      {VEK_PROP_ORIGINATOR_ACCOUNT, originator},
      {VEK_PROP_PROCESS_DATE, "20991230"},
      {VEK_PROP_DUE_DATE, "20991231"},
      {VEK_PROP_ORIGINATOR_NAME, "Acme Payroll Services Limited"},
      {VEK_PROP_ORIGINATOR_PARTICULARS, "Wages"},
      {VEK_PROP_ORIGINATOR_CODE, "PAY2099"},
      {VEK_PROP_ORIGINATOR_REFERENCE, "Week 52"},
      {VEK_PROP_BATCH_DESCRIPTION, "Wages week 52"},
      {VEK_PROP_CUSTOMER_NUMBER, "4821"},
      {VEK_PROP_TRANSACTION_CODE, "50"},
      {VEK_PROP_FILE_NAME, name},
  };
  for (const auto& property : properties) {
    const int16_t status = VekSetProperty(property.first, property.second.c_str());
    if (status != VEK_OK) return status;
  }
  return VEK_OK;
}

BatchResult WriteBatch(const Layout& layout, long payments, const std::string& folder,
                       bool one_file) {
  const PaymentPools& pools = Pools();
  BatchResult result;
  const long per_file = layout.max_per_file > 0 ? layout.max_per_file : payments;
  PoolCursor cursor;
  long written = 0;
  auto fail = [&](int16_t status, const char* call) {
    result.status = status;
    result.failed_call = call;
    VekResetAllProperties();
    return result;
  };
  // The test on file lets a batch of 0 payments still write one file with its header and trailer.
  // With 500 payments and a limit of 200, the rounds take payments 0 to 199, 200 to 399 and 400 to
  // 499.
  for (int file = 0; written < payments || file == 0; ++file) {
    VekResetAllProperties();
    // The index goes before the extension, which chooses two of the layouts.
    std::string name = layout.file_name;
    // The first file keeps the plain name; the next turns pay into pay1, or pay.txt into pay1.txt.
    // Without a dot find gives npos, which min brings back to the end of the name.
    if (file > 0 && !one_file)
      name.insert(std::min(name.find('.'), name.size()), std::to_string(file));
    // With one_file the later rounds pass false for a new file and keep the name, so they continue
    // the file of the first round.
    int16_t status = SetBatchProperties(layout, folder, name, file == 0 || !one_file);
    if (status != VEK_OK) return fail(status, "VekSetProperty (batch)");
    status = VekAddHeader();
    if (status != VEK_OK) return fail(status, "VekAddHeader");
    const long last = std::min(payments, written + per_file);
    for (long i = written; i < last; ++i) {
      // Clears the previous payment's values, so that none carries over into this one.
      VekResetDetailProperties();
      const std::string& name_text = pools.names[cursor.name];
      const std::string& code = pools.codes[cursor.code];
      const std::string& reference = pools.references[cursor.reference];
      status = VEK_OK;
      // Does nothing once a call has failed, so status keeps the first failure and a single check
      // after the last field is enough.
      auto set = [&status](int16_t property, const char* text) {
        if (status == VEK_OK) status = VekSetProperty(property, text);
      };
      set(VEK_PROP_OTHER_PARTY_ACCOUNT, pools.accounts[cursor.account].c_str());
      set(VEK_PROP_AMOUNT, pools.amounts[cursor.amount].c_str());
      set(VEK_PROP_OTHER_PARTY_NAME, name_text.c_str());
      set(VEK_PROP_OTHER_PARTY_CODE, code.c_str());
      set(VEK_PROP_OTHER_PARTY_PARTICULARS, pools.particulars[cursor.particulars].c_str());
      set(VEK_PROP_OTHER_PARTY_REFERENCE, reference.c_str());
      if (layout.payment_texts) {
        set(VEK_PROP_DETAIL_OTHER_PARTY_NAME, name_text.c_str());
        set(VEK_PROP_DETAIL_TRANSACTION_CODE, "50");
        set(VEK_PROP_DETAIL_ORIGINATOR_NAME, "Acme Payroll");
        set(VEK_PROP_DETAIL_ORIGINATOR_CODE, code.c_str());
        set(VEK_PROP_DETAIL_ORIGINATOR_REFERENCE, reference.c_str());
      }
      if (status != VEK_OK) return fail(status, "VekSetProperty (payment)");
      status = VekAddDetail();
      if (status != VEK_OK) return fail(status, "VekAddDetail");
      // The cursor runs on from file to file, so splitting a batch does not change its payments.
      cursor.Advance(pools);
    }
    written = last;
    // The folder reads back Windows-style, with a backslash at its end.
    if (file == 0 || !one_file)
      result.files.push_back(folder + "/" + VekGetProperty(VEK_PROP_FILE_NAME));
    // The file is already in the list here, so a caller can delete it even when its trailer fails.
    status = VekAddTrailer();
    if (status != VEK_OK) return fail(status, "VekAddTrailer");
  }
  VekResetAllProperties();
  return result;
}

std::vector<ValidationCase> ValidationPool() {
  Lcg random(2020);
  std::vector<ValidationCase> pool;
  // Keeps a candidate when the library gives it the status it was made for,
  // so the pool holds exactly the mix it claims.
  auto add = [&pool](const std::string& text, int16_t intended) {
    const int16_t status = VekSetProperty(VEK_PROP_OTHER_PARTY_ACCOUNT, text.c_str());
    if (status != intended) return false;
    pool.push_back({text, status});
    return true;
  };
  for (const BankBranches& bank : PayeeBanks()) {
    // Counts only the numbers that add keeps, so a refused candidate costs another draw and each
    // bank ends with 6 valid ones.
    for (int valid = 0; valid < 6;) {
      const char* branch = bank.branches[random.Below(static_cast<uint32_t>(bank.branches.size()))];
      valid += add(Candidate(random, bank.bank, branch, bank.three_digit_suffix), VEK_OK);
    }
    for (int wrong = 0; wrong < 3;) {
      wrong += add(Candidate(random, bank.bank, bank.branches[0], bank.three_digit_suffix),
                   VEK_BAD_CHECK_DIGIT);
    }
    const std::string base = Digits(random, 7);
    add(std::string(bank.bank) + "-9990-" + base + "-00" + (bank.three_digit_suffix ? "1" : ""),
        VEK_BRANCH_NOT_VALID);
    // The suffix breaks the bank's own form: two digits where three are wanted, otherwise three
    // without the leading 0 that Candidate gives them.
    add(std::string(bank.bank) + "-" + bank.branches[0] + "-" + base +
            (bank.three_digit_suffix ? "-01" : "-123"),
        VEK_SUFFIX_NOT_VALID);
  }
  for (int i = 0; i < 10; ++i) {
    add("01-0902-" + Digits(random, 6) + "-00", VEK_ACCOUNT_TOO_SHORT);
    add("12-3140-" + Digits(random, 8) + "-001", VEK_ACCOUNT_TOO_LONG);
    add("01 0902 " + Digits(random, 7) + " 000", VEK_ACCOUNT_TOO_LONG);
    add((i % 2 ? "26-2500-" : "99-0001-") + Digits(random, 7) + "-001", VEK_BANK_NOT_LISTED);
    // The letter takes the place of one of the seven digits, so the length stays right and cannot
    // be what the library objects to.
    add("01-0902-" + Digits(random, 3) + "X" + Digits(random, 3) + "-00", VEK_BAD_CHECK_DIGIT);
  }
  for (const char* special : {"9999999", "0998907", "0999993"}) {
    add(std::string("11-5000-") + special + "-00", VEK_OK);
  }
  VekResetAllProperties();
  // Shuffled, so that no status follows a pattern a branch predictor learns.
  for (std::size_t i = pool.size(); i > 1; --i) {
    // A Fisher-Yates shuffle: each place, from the last down, swaps with a random one at or before
    // it. The fixed seed gives the same order in every run.
    std::swap(pool[i - 1], pool[random.Below(static_cast<uint32_t>(i))]);
  }
  return pool;
}

}  // namespace vekbench
