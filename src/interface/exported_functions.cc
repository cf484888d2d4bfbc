// The exported functions. Each fetches the context, calls one operation
// and turns anything thrown (only running out of memory can throw) into a
// status at the boundary.
#include <exception>
#include <string>
#include <string_view>

#include "interface/batch_context.h"
#include "interface/status_meaning.h"
#include "vekturo.h"

namespace vekturo {
namespace {

constexpr const char* kVersion = "1.2.0.10";
constexpr const char* kEmpty = "";

// Status for an operation that could not complete for want of memory.
constexpr int16_t kFailed = VEK_WRITE_FAILED;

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
    default:
      return detail.SetPaymentText(property, text);
  }
}

// The payment's properties take the caller's text as it is, without a copy
// on the way: they are set several times for every payment.
int16_t SetProperty(int16_t property, std::string_view text) {
  BatchContext& context = BatchContext::Global();
  if (property >= VEK_PROP_OTHER_PARTY_NAME && property <= VEK_HIGHEST_PROPERTY) {
    return SetDetailProperty(context.Detail(), property, text);
  }
  switch (property) {
    case VEK_PROP_FILE_NAME:
      return context.SetFileName(std::string(text));
    case VEK_PROP_OUTPUT_FOLDER:
      return context.SetFolder(std::string(text));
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
  return VEK_UNKNOWN_PROPERTY;
}

const char* AccountText(const BankAccount* account) {
  return account == nullptr ? nullptr : account->Text().c_str();
}

const char* GetProperty(int16_t property) {
  BatchContext& context = BatchContext::Global();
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
    default:
      // 21-29 are kept for the layouts but not handed out.
      if (property > VEK_PROP_OTHER_PARTY_ACCOUNT && property <= VEK_HIGHEST_PROPERTY)
        context.Detail();
      return kEmpty;
  }
}

int16_t AddDetail() {
  BatchContext& context = BatchContext::Global();
  if (context.FileName().empty()) return VEK_NO_FILE_NAME;
  if (context.Detail().Amount().empty()) return VEK_NO_AMOUNT;
  const BankAccount* account = context.Detail().OtherPartyAccount();
  if (account == nullptr || account->Text().empty()) return VEK_NO_OTHER_PARTY_ACCOUNT;
  return context.AddDetailRecord();
}

}  // namespace
}  // namespace vekturo

using vekturo::BatchContext;

extern "C" {

VEK_API int16_t VEK_CALL VekSetProperty(int16_t property, const char* text) {
  try {
    return vekturo::SetProperty(property,
                                text == nullptr ? std::string_view() : std::string_view(text));
  } catch (...) {
    return vekturo::kFailed;
  }
}

VEK_API const char* VEK_CALL VekGetProperty(int16_t property) {
  try {
    return vekturo::GetProperty(property);
  } catch (...) {
    return vekturo::kEmpty;
  }
}

VEK_API int16_t VEK_CALL VekAddHeader(void) {
  try {
    BatchContext& context = BatchContext::Global();
    if (context.FileName().empty()) return VEK_NO_FILE_NAME;
    return context.StartFile();
  } catch (...) {
    return vekturo::kFailed;
  }
}

VEK_API int16_t VEK_CALL VekAddDetail(void) {
  try {
    return vekturo::AddDetail();
  } catch (...) {
    return vekturo::kFailed;
  }
}

VEK_API int16_t VEK_CALL VekAddTrailer(void) {
  try {
    return BatchContext::Global().FinishFile();
  } catch (...) {
    return vekturo::kFailed;
  }
}

VEK_API void VEK_CALL VekResetDetailProperties(void) {
  try {
    BatchContext::Global().ResetDetail();
  } catch (...) {
  }
}

VEK_API void VEK_CALL VekResetAllProperties(void) {
  try {
    BatchContext::Discard();
  } catch (...) {
  }
}

VEK_API const char* VEK_CALL VekGetVersion(void) { return vekturo::kVersion; }

VEK_API const char* VEK_CALL VekGetStatusText(int16_t status) {
  return vekturo::StatusMeaning(status);
}

}  // extern "C"
