#include "interface/file_naming.h"

#include "formats/layout_table.h"
#include "helpers/formatting.h"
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

  const std::string::size_type dot = ExtensionPoint(name);
  std::string extension =
      dot == std::string::npos ? std::string() : LowerAsciiLetters(name.substr(dot + 1));
  if (const LayoutRow* row = ChooseLayout(bank, branch, own_layout, extension)) {
    context.StoreLayout(row);
    extension = row->extension;
  }
  if (extension.empty()) return VEK_NO_EXTENSION;
  context.StoreFileName(name.substr(0, dot) + "." + extension);
  return VEK_OK;
}

int16_t RenameForCustomerNumber(BatchContext& context) {
  const LayoutRow* layout = context.Layout();
  if (layout == nullptr || layout->customer_number_prefix == nullptr) return VEK_OK;
  const std::string& number = context.Header().CustomerNumber();
  const std::string four = PadLeft(Right(number, 4), 4, '0');
  return AssignFileName(context, layout->customer_number_prefix + four);
}

}  // namespace vekturo
