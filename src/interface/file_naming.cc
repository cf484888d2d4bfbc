#include "interface/file_naming.h"

#include "interface/batch_context.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// "Pay.TXT" -> "txt": only A-Z are lowered.
std::string LowerAsciiLetters(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

struct Choice {
  const char* format_code;
  const char* extension;
};

// The layout of the originating bank; null when the bank has none of its own.
const Choice* ChooseByBank(const std::string& bank, const std::string& branch, bool own_layout) {
  static const Choice k01{"01", "txt"}, k02afi{"02", "afi"}, k02dat{"02", "dat"},
      k03aba{"03", "aba"}, k03dbk{"03", "dbk"}, k06{"06", "blk"}, k12{"12", "csv"},
      k15{"15", "tsb"}, k30{"30", "txt"}, k31{"31", "txt"}, k38{"38", "kbb"}, kPc1{"pc1", "pc1"};
  if (bank == "01") return own_layout ? &k01 : &kPc1;
  if (bank == "02") return own_layout ? &k02afi : &k02dat;
  if (bank == "03" && branch == "1353") return &k03aba;
  if (bank == "03") return own_layout ? &k03dbk : &kPc1;
  if (bank == "06") return own_layout ? &k06 : &kPc1;
  if (bank == "12") return &k12;
  if (bank == "15") return &k15;
  if (bank == "30") return &k30;
  if (bank == "31") return &k31;
  if (bank == "38") return &k38;
  return nullptr;
}

// Where the extension starts: the last "." of the name's last part. The name
// may be a whole path, and a point in a folder's name ("batches.2024\pay") is
// no extension: cutting there would write another file than the one named.
std::string::size_type ExtensionPoint(const std::string& name) {
  const std::string::size_type dot = name.rfind('.');
  const std::string::size_type separator = name.find_last_of("\\/");
  if (dot == std::string::npos || (separator != std::string::npos && separator > dot)) {
    return std::string::npos;
  }
  return dot;
}

}  // namespace

int16_t AssignFileName(BatchContext& context, const std::string& name) {
  context.StoreFileName(name);
  const BankAccount* account = context.Header().OriginatorAccount();
  const std::string bank = account ? account->Bank() : std::string();
  const std::string branch = account ? account->Branch() : std::string();
  const bool own_layout = context.OwnLayoutSwitch() == "T";

  std::string extension;
  const std::string::size_type dot = ExtensionPoint(name);
  bool chosen = false;
  if (dot != std::string::npos) {
    extension = LowerAsciiLetters(name.substr(dot + 1));
    // Two import layouts are chosen by the extension the caller gave.
    if (extension == "mt9" && own_layout) {
      context.StoreFormatCode("mt9");
      chosen = true;
    } else if (extension == "imp" && own_layout && bank == "30") {
      context.StoreFormatCode("imp");
      chosen = true;
    }
  }
  if (!chosen) {
    if (const Choice* choice = ChooseByBank(bank, branch, own_layout)) {
      context.StoreFormatCode(choice->format_code);
      extension = choice->extension;
    }
  }
  if (extension.empty()) return VEK_NO_EXTENSION;
  context.StoreFileName(name.substr(0, dot) + "." + extension);
  return VEK_OK;
}

}  // namespace vekturo
