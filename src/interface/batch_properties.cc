// The numbered properties of the interface, dispatched to the context itself
// (1-4, 30-33), the batch header (5-14) and the payment (15-29), and the
// checks a payment passes before its writer sees it.
#include <string>
#include <string_view>

#include "interface/batch_context.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// Callers must range-check first. There is no refusal here, because whatever the switch does not
// name is taken as the originator account. SetProperty keeps this sound by passing only numbers
// from VEK_PROP_PROCESS_DATE to VEK_PROP_ORIGINATOR_ACCOUNT. A header property added to that range
// needs its own case, or its text would overwrite the account.
int16_t SetHeaderProperty(BatchHeader& header, int16_t property, const std::string& text) {
  switch (property) {
    case VEK_PROP_PROCESS_DATE:
      return header.SetProcessDate(text);
    case VEK_PROP_DUE_DATE:
      return header.SetDueDate(text);
    case VEK_PROP_ORIGINATOR_NAME:
      return header.SetOriginatorName(text);
    case VEK_PROP_ORIGINATOR_PARTICULARS:
      return header.SetOriginatorParticulars(text);
    case VEK_PROP_ORIGINATOR_CODE:
      return header.SetOriginatorCode(text);
    case VEK_PROP_ORIGINATOR_REFERENCE:
      return header.SetOriginatorReference(text);
    case VEK_PROP_BATCH_DESCRIPTION:
      return header.SetBatchDescription(text);
    case VEK_PROP_CUSTOMER_NUMBER:
      return header.SetCustomerNumber(text);
    case VEK_PROP_TRANSACTION_CODE:
      return header.SetTransactionCode(text);
    default:
      return header.SetOriginatorAccount(text);
  }
}

int16_t SetDetailProperty(TransactionDetail& detail, int16_t property, std::string_view text) {
  switch (property) {
    case VEK_PROP_OTHER_PARTY_NAME:
      return detail.SetOtherPartyName(text);
    case VEK_PROP_AMOUNT:
      return detail.SetAmount(text);
    case VEK_PROP_OTHER_PARTY_CODE:
      return detail.SetOtherPartyCode(text);
    case VEK_PROP_OTHER_PARTY_PARTICULARS:
      return detail.SetOtherPartyParticulars(text);
    case VEK_PROP_OTHER_PARTY_REFERENCE:
      return detail.SetOtherPartyReference(text);
    case VEK_PROP_OTHER_PARTY_ACCOUNT:
      return detail.SetOtherPartyAccount(text);
    // The numbers without a setter of their own, 21-29, share one call that takes the number along
    // with the text: 29 arrives as SetPaymentText(29, text).
    default:
      return detail.SetPaymentText(property, text);
  }
}

}  // namespace

// The payment's properties take the caller's text as it is, without a copy
// on the way: they are set several times for every payment.
int16_t BatchContext::SetProperty(int16_t property, std::string_view text) {
  BatchContext& context = *this;
  // Payment properties leave here, ahead of the switch, so their text stays a view; the branches
  // below build a std::string from it.
  if (property >= VEK_PROP_OTHER_PARTY_NAME && property <= VEK_PROP_DETAIL_TRANSACTION_CODE) {
    return SetDetailProperty(context.Detail(), property, text);
  }
  switch (property) {
    case VEK_PROP_FILE_NAME:
      return context.SetFileName(std::string(text));
    case VEK_PROP_OUTPUT_FOLDER:
      return context.SetFolder(std::string(text));
    // Empty text is passed on as "T", the value AssignFileName compares with, so clearing this
    // property asks for the bank's own layout. VekSetProperty turns a null pointer into empty
    // text, so null does the same.
    case VEK_PROP_BANK_OWN_LAYOUT:
      return context.SetOwnLayoutSwitch(text.empty() ? "T" : std::string(text));
    case VEK_PROP_CREATE_NEW_FILE:
      return context.SetNewFileSwitch(std::string(text));
    default:
      break;
  }
  if (property >= VEK_PROP_PROCESS_DATE && property <= VEK_PROP_ORIGINATOR_ACCOUNT) {
    return SetHeaderProperty(context.Header(), property, std::string(text));
  }
  // The layout and trailer properties end here too: GetProperty answers them, but they have no
  // case above, so setting one is refused like an unknown number.
  return VEK_UNKNOWN_PROPERTY;
}

namespace {

// Without an account the result is a null pointer, not "", so code that reads an account property
// must test for null before using the text.
const char* AccountText(const BankAccount* account) {
  return account == nullptr ? nullptr : account->Text().c_str();
}

}  // namespace

// The pointers handed out are borrowed: the caller must not free them, and should copy the text
// before a call that changes or discards the value behind it.
const char* BatchContext::GetProperty(int16_t property) {
  BatchContext& context = *this;
  switch (property) {
    case VEK_PROP_FILE_NAME:
      return context.FileName().c_str();
    case VEK_PROP_OUTPUT_FOLDER:
      return context.Folder().c_str();
    case VEK_PROP_BANK_OWN_LAYOUT:
      return context.OwnLayoutSwitch().c_str();
    case VEK_PROP_CREATE_NEW_FILE:
      return context.NewFileSwitch().c_str();
    case VEK_PROP_PROCESS_DATE:
      return context.Header().ProcessDate().Print();
    case VEK_PROP_DUE_DATE:
      return context.Header().DueDate().Print();
    case VEK_PROP_ORIGINATOR_NAME:
      return context.Header().OriginatorName().c_str();
    case VEK_PROP_ORIGINATOR_PARTICULARS:
      return context.Header().OriginatorParticulars().c_str();
    case VEK_PROP_ORIGINATOR_CODE:
      return context.Header().OriginatorCode().c_str();
    case VEK_PROP_ORIGINATOR_REFERENCE:
      return context.Header().OriginatorReference().c_str();
    case VEK_PROP_BATCH_DESCRIPTION:
      return context.Header().BatchDescription().c_str();
    case VEK_PROP_CUSTOMER_NUMBER:
      return context.Header().CustomerNumber().c_str();
    case VEK_PROP_TRANSACTION_CODE:
      return context.Header().TransactionCode().c_str();
    case VEK_PROP_ORIGINATOR_ACCOUNT:
      return AccountText(context.Header().OriginatorAccount());
    case VEK_PROP_OTHER_PARTY_NAME:
      return context.Detail().OtherPartyName().c_str();
    case VEK_PROP_AMOUNT:
      return context.Detail().Amount().c_str();
    case VEK_PROP_OTHER_PARTY_CODE:
      return context.Detail().OtherPartyCode().c_str();
    case VEK_PROP_OTHER_PARTY_PARTICULARS:
      return context.Detail().OtherPartyParticulars().c_str();
    case VEK_PROP_OTHER_PARTY_REFERENCE:
      return context.Detail().OtherPartyReference().c_str();
    case VEK_PROP_OTHER_PARTY_ACCOUNT:
      return AccountText(context.Detail().OtherPartyAccount());
    case VEK_PROP_LAYOUT:
    case VEK_PROP_TRAILER_COUNT:
    case VEK_PROP_TRAILER_TOTAL:
    case VEK_PROP_TRAILER_HASH:
      return context.ReadOnlyProperty(property);
    default:
      // 21-29 are kept for the layouts but not handed out.
      if (property > VEK_PROP_OTHER_PARTY_ACCOUNT && property <= VEK_PROP_DETAIL_TRANSACTION_CODE)
        context.Detail();
      // An unknown number reads as "", the same as a value that is empty; only SetProperty tells
      // the two apart, through its status.
      return "";
  }
}

// StartFile refuses a batch without a file name itself, after closing a file
// still open, as every refusal does.
int16_t BatchContext::AddHeader() { return StartFile(); }

// The first check that fails decides the status: with both amount and account missing, the caller
// gets VEK_NO_AMOUNT. AddDetailRecord comes last, so a payment refused here never reaches it.
int16_t BatchContext::AddDetail() {
  if (file_name_.empty()) return VEK_NO_FILE_NAME;
  if (Detail().Amount().empty()) return VEK_NO_AMOUNT;
  const BankAccount* account = Detail().OtherPartyAccount();
  // An account never set and one with empty text get the same status. The null test has to come
  // first, since Text() is called through the pointer.
  if (account == nullptr || account->Text().empty()) return VEK_NO_OTHER_PARTY_ACCOUNT;
  return AddDetailRecord();
}

}  // namespace vekturo
