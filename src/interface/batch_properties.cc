// The numbered properties of the interface, dispatched to the context itself
// (1-4, 30-33), the batch header (5-14) and the payment (15-29), and the
// checks a payment passes before its writer sees it.
#include <string>
#include <string_view>

#include "interface/batch_context.h"
#include "interface/status_meaning.h"
#include "records/calendar_date.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// Shared by PropertyRule and AddDetail, so a missing file name is told in the same words whichever
// call meets it.
constexpr const char* kNeedsFileName = "the batch needs a file name";

// Why a date was refused: not a date at all, or earlier than it may be.
std::string DateRule(BatchContext& context, int16_t property, std::string_view text) {
  CalendarDate date;
  // Both causes arrive as VEK_BAD_DATE, so the text is parsed a second time: if it parses, the
  // refusal is put down to the date being too early.
  if (!date.Parse(std::string(text))) return "a date is YYYYMMDD, a day of the calendar";
  // Each date has its own lower bound: the process date is held against today, the due date
  // against the process date the header holds at this moment. The temporary CalendarDate lives
  // until the whole expression ends, so Print's text is copied into the message in time.
  if (property == VEK_PROP_PROCESS_DATE)
    return "the date is before today, " + std::string(CalendarDate().Print());
  return "the date is before the process date, " +
         std::string(context.Header().ProcessDate().Print());
}

// The default case stands for the originator account, so `property` must already lie between the
// process date and the originator account, as AssignProperty checks. A number outside that range
// would be written into the account.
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
  if (property == VEK_PROP_AMOUNT) return detail.SetAmount(text);
  if (property == VEK_PROP_OTHER_PARTY_ACCOUNT) return detail.SetOtherPartyAccount(text);
  // One setter serves the remaining payment texts, so it needs the number to know which is meant.
  // SetProperty sends only 15 to 29 this way.
  return detail.SetText(property, text);
}

// The rule a refused value of `property` broke, for the problem record.
std::string PropertyRule(BatchContext& context, int16_t property, std::string_view text,
                         int16_t status) {
  // Called right after a setter refused, because some rules are worked out from what the context
  // holds then, such as its process date or its accounts.
  switch (status) {
    case VEK_UNKNOWN_PROPERTY:
      // AssignProperty gives the same status for a number that can only be read and for one that
      // does not exist; the range from the layout up tells the two apart.
      return property >= VEK_PROP_LAYOUT && property <= VEK_HIGHEST_PROPERTY
                 ? "the property is read-only"
                 : "there is no property of this number to set";
    case VEK_BAD_CHECK_DIGIT:
    case VEK_ACCOUNT_TOO_SHORT:
    case VEK_ACCOUNT_TOO_LONG:
    case VEK_BANK_NOT_LISTED:
    case VEK_BRANCH_NOT_VALID:
    case VEK_SUFFIX_NOT_VALID: {
      // The originator account and the other party's account share these statuses, so the property
      // decides which of the two is asked for its rule.
      const BankAccount* account = property == VEK_PROP_ORIGINATOR_ACCOUNT
                                       ? context.Header().OriginatorAccount()
                                       : context.Detail().OtherPartyAccount();
      return account->RefusalRule(status);
    }
    case VEK_BAD_OWN_LAYOUT_SWITCH:
    case VEK_BAD_NEW_FILE_SWITCH:
      return "the switch is \"T\" or \"F\"";
    case VEK_NO_EXTENSION:
      return "the file name has no extension and no layout is chosen to give it one";
    case VEK_BAD_DATE:
      return DateRule(context, property, text);
    case VEK_NO_FILE_NAME:
      return kNeedsFileName;
    case VEK_BAD_AMOUNT:
      return "an amount is digits, a point and exactly two digits";
    case VEK_NEGATIVE_AMOUNT:
      return "the amount is below zero";
    case VEK_BAD_TRANSACTION_CODE:
      return "the transaction code is 0, 50 or 52";
    // A status with no rule of its own here still gets a text: its general meaning.
    default:
      return StatusMeaning(status);
  }
}

}  // namespace

// Numbers 15 to 29 take the short path without BeginCall and EndCall. Everything else, numbers
// that do not exist included, goes to SetBatchProperty: 20 is a payment property, while 99 ends as
// VEK_UNKNOWN_PROPERTY in AssignProperty.
int16_t BatchContext::SetProperty(int16_t property, std::string_view text) {
  if (property >= VEK_PROP_OTHER_PARTY_NAME && property <= VEK_PROP_DETAIL_TRANSACTION_CODE) {
    return SetPaymentProperty(property, text);
  }
  return SetBatchProperty(property, text);
}

int16_t BatchContext::SetBatchProperty(int16_t property, std::string_view text) {
  BeginCall();
  const int16_t status = AssignProperty(property, text);
  // A setter that recorded a problem itself keeps it; the rule is filled in only while the record
  // is still empty.
  if (status != VEK_OK && problem_.Empty()) {
    problem_.Blame(status, property, text, PropertyRule(*this, property, text, status));
  }
  return EndCall(status);
}

// A payment's property is set several times for every payment and touches
// no file: its call begins and ends with the problem record alone (no system
// error can decide its refusal, which is always told with its rule), and its
// setter takes the caller's text as it is, without a copy on the way.
int16_t BatchContext::SetPaymentProperty(int16_t property, std::string_view text) {
  // Cleared first, so that a value accepted now does not leave the problem of an earlier call to
  // be read.
  problem_.Clear();
  const int16_t status = SetDetailProperty(Detail(), property, text);
  if (status != VEK_OK) return BlamePaymentProperty(status, property, text);
  return VEK_OK;
}

// The rule's text is built only here, after a refusal, so an accepted value does not pay for it.
int16_t BatchContext::BlamePaymentProperty(int16_t status, int16_t property,
                                           std::string_view text) {
  return problem_.Blame(status, property, text, PropertyRule(*this, property, text, status));
}

int16_t BatchContext::AssignProperty(int16_t property, std::string_view text) {
  BatchContext& context = *this;
  switch (property) {
    case VEK_PROP_FILE_NAME:
      return context.SetFileName(std::string(text));
    case VEK_PROP_OUTPUT_FOLDER:
      return context.SetFolder(std::string(text));
    case VEK_PROP_BANK_OWN_LAYOUT:
      // An empty text chooses "T" for this switch only; the new file switch below gets an empty
      // text as it is.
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

// Reading does not clear the problem record, so a caller can ask for several properties after a
// refusal and still find the reason. A number not handed out gives "", which looks the same as an
// empty value.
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
      return context.Header().OriginatorName().CString();
    case VEK_PROP_ORIGINATOR_PARTICULARS:
      return context.Header().OriginatorParticulars().CString();
    case VEK_PROP_ORIGINATOR_CODE:
      return context.Header().OriginatorCode().CString();
    case VEK_PROP_ORIGINATOR_REFERENCE:
      return context.Header().OriginatorReference().CString();
    case VEK_PROP_BATCH_DESCRIPTION:
      return context.Header().BatchDescription().CString();
    case VEK_PROP_CUSTOMER_NUMBER:
      return context.Header().CustomerNumber().c_str();
    case VEK_PROP_TRANSACTION_CODE:
      return context.Header().TransactionCode().c_str();
    case VEK_PROP_ORIGINATOR_ACCOUNT:
      return context.Header().OriginatorAccount()->Text().c_str();
    case VEK_PROP_OTHER_PARTY_NAME:
      return context.Detail().OtherPartyName().CString();
    case VEK_PROP_AMOUNT:
      return context.Detail().Amount().c_str();
    case VEK_PROP_OTHER_PARTY_CODE:
      return context.Detail().OtherPartyCode().CString();
    case VEK_PROP_OTHER_PARTY_PARTICULARS:
      return context.Detail().OtherPartyParticulars().CString();
    case VEK_PROP_OTHER_PARTY_REFERENCE:
      return context.Detail().OtherPartyReference().CString();
    case VEK_PROP_OTHER_PARTY_ACCOUNT:
      return context.Detail().OtherPartyAccount()->Text().c_str();
    case VEK_PROP_LAYOUT:
    case VEK_PROP_TRAILER_COUNT:
    case VEK_PROP_TRAILER_TOTAL:
    case VEK_PROP_TRAILER_HASH:
      return context.ReadOnlyProperty(property);
    case VEK_PROP_PROBLEM:
      // The caller receives a bare pointer, so the text is kept in a member that outlives the
      // call. The problem and its property have a slot each: reading one leaves the other's
      // pointer good, but reading the same one again may replace its text.
      problem_texts_[0] = problem_.Text();
      return problem_texts_[0].c_str();
    case VEK_PROP_PROBLEM_PROPERTY:
      // Property 0 means the problem belongs to no property and is handed out as "", not "0"; a
      // problem with property 16 gives "16".
      problem_texts_[1] =
          problem_.Property() == 0 ? std::string() : std::to_string(problem_.Property());
      return problem_texts_[1].c_str();
    default:
      // 21-29 are kept for the layouts but not handed out.
      return "";
  }
}

// StartFile refuses a batch without a file name itself, after closing a file
// still open, as every refusal does.
int16_t BatchContext::AddHeader() {
  BeginCall();
  return EndCall(StartFile());
}

// The checks run in a fixed order and the first that fails is the one told: a payment with neither
// amount nor account is refused with VEK_NO_AMOUNT. Each way out passes through EndCall, to match
// BeginCall.
int16_t BatchContext::AddDetail() {
  BeginCall();
  if (file_name_.empty()) {
    return EndCall(problem_.Blame(VEK_NO_FILE_NAME, VEK_PROP_FILE_NAME, "", kNeedsFileName));
  }
  if (Detail().Amount().empty()) {
    return EndCall(problem_.Blame(VEK_NO_AMOUNT, VEK_PROP_AMOUNT, "", "a payment needs an amount"));
  }
  const BankAccount* account = Detail().OtherPartyAccount();
  // An empty Text counts as no account to pay. The problem record is given the Dashed form, since
  // Text has nothing to show here.
  if (account->Text().empty()) {
    return EndCall(problem_.Blame(VEK_NO_OTHER_PARTY_ACCOUNT, VEK_PROP_OTHER_PARTY_ACCOUNT,
                                  account->Dashed(), "a payment needs a valid account to pay"));
  }
  return EndCall(AddDetailRecord());
}

int16_t BatchContext::AddTrailer() {
  BeginCall();
  // Nothing is checked beforehand; whether the file can be finished is for FinishFile to say, and
  // its status goes through EndCall like the others.
  return EndCall(FinishFile());
}

}  // namespace vekturo
