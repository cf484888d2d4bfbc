#include "status_text.h"

#include <cstdio>

#include "export_values.h"
#include "vekturo.h"

namespace vekbatch {

std::string UnknownStatusText(int16_t status) {
  return "the library answered with status " + std::to_string(status) +
         ", which this version of vekbatch does not know";
}

namespace {

// What inspect says of a file VekReadFile gave `status` for.
std::string ReadStatusText(int16_t status) {
  switch (status) {
    case VEK_OK:
      return "a complete batch, consistent with its trailer";
    case VEK_CANNOT_CREATE_FILE:
      return "the file cannot be opened";
    case VEK_TOTALS_DISAGREE:
      return "every record reads, but the trailer disagrees with the payments";
    default:
      return "not a complete batch file of any layout";
  }
}

}  // namespace

// The library's meaning of each status (VekGetStatusText) is the text;
// where the tool knows more (the option or column to blame, the form a
// value takes, what to do) its own wording takes the place of it. Why
// VekAddHeader or VekAddDetail refused is the library's to tell
// (write_refusals.cc); these texts stand in only where it tells nothing.
std::string StatusText(int16_t status, const StatusOrigin& origin) {
  const StatusSource source = origin.source;
  if (source == StatusSource::kReadFile) return ReadStatusText(status);
  switch (status) {
    case VEK_BAD_CHECK_DIGIT:
      return "not a valid account number: the check digits do not match, or "
             "it holds a character other than a digit";
    case VEK_ACCOUNT_TOO_SHORT:
      return "the account number is too short: it needs 15 or 16 digits "
             "(bank, branch, base number, suffix)";
    case VEK_ACCOUNT_TOO_LONG:
      return "the account number is too long: it needs 15 or 16 digits "
             "(bank, branch, base number, suffix)";
    case VEK_BANK_NOT_LISTED:
      return "no New Zealand bank has this bank number";
    case VEK_BRANCH_NOT_VALID:
      return "the bank has no branch of this number";
    case VEK_SUFFIX_NOT_VALID:
      return "the suffix does not suit this bank's account numbers";
    case VEK_NO_EXTENSION:
      return "the originating bank has no layout of its own, so no file "
             "extension can be chosen";
    case VEK_CANNOT_CREATE_FILE:
      return "the batch file cannot be created: check that the folder exists "
             "and may be written";
    case VEK_WRITE_FAILED:
      switch (source) {
        case StatusSource::kAddHeader:
          if (origin.appending)
            return "the existing file cannot be continued: it does not end "
                   "with a complete batch of this layout";
          return "writing the start of the batch file failed";
        case StatusSource::kAddDetail:
          return "writing this payment to the batch file failed";
        case StatusSource::kAddTrailer:
          return "writing the end of the batch file failed";
        case StatusSource::kSetProperty:
        case StatusSource::kReadFile:
          break;
      }
      return "a file write failed";
    case VEK_BAD_DATE:
      if (source == StatusSource::kSetProperty && origin.property == VEK_PROP_DUE_DATE)
        return "not a valid date, or a date before the process date";
      return "not a valid date, or a date before today";
    case VEK_BAD_AMOUNT:
      return kNotAnAmount;
    case VEK_NEGATIVE_AMOUNT:  // the same number as VEK_NO_OTHER_PARTY_ACCOUNT
      if (source == StatusSource::kAddDetail) return "no valid account number to pay";
      return "a negative amount: a direct credit pays zero or more";
    case VEK_NO_AMOUNT:
      return "no amount given";
    case VEK_BAD_TRANSACTION_CODE:
      return "the transaction code must be 00, 50 or 52";
    default:
      if (const char* meaning = VekGetStatusText(status); *meaning != '\0') return meaning;
      return UnknownStatusText(status);
  }
}

// SetPayment calls this for whichever column was refused, so other statuses go straight to
// StatusText. For a bad check digit the text is searched for the first character that cannot
// belong to an account: in "12-34O6" that is the letter O.
std::string AccountStatusText(int16_t status, const std::string& text, const StatusOrigin& origin) {
  if (status != VEK_BAD_CHECK_DIGIT || origin.source != StatusSource::kSetProperty)
    return StatusText(status, origin);
  // The library removes blanks at both ends and every "-" before it checks.
  for (char c : text) {
    if (c == '-' || c == ' ' || c == '\t' || (c >= '0' && c <= '9')) continue;
    const unsigned char byte = static_cast<unsigned char>(c);
    char shown[8];
    std::snprintf(shown, sizeof shown, byte > ' ' && byte < 0x7F ? "\"%c\"" : "byte 0x%02X", byte);
    return std::string("not a valid account number: it holds ") + shown + ", which is not a digit";
  }
  // Only digits, hyphens, spaces and tabs were found, which leaves the check digits as the reason
  // to give.
  return "not a valid account number: its check digits do not match (a digit may be mistyped)";
}

}  // namespace vekbatch
