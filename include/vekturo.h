/*
 * vekturo.h: write New Zealand bank direct-credit batch files.
 *
 * Conventions of this interface:
 *   1. Every function that can fail returns a 16-bit status; 0 (VEK_OK) is success.
 *   2. Nothing is thrown across this interface and no function ends the process.
 *   3. There is one batch per process; call from one thread, one call at a time.
 *   4. Texts are 8-bit, NUL-terminated, in the caller's code page. Texts given to
 *      the library are copied; a null text pointer counts as "". They are written
 *      as given; field widths count bytes, and a text that is valid UTF-8 is cut
 *      only between characters.
 *   5. Texts returned point into library storage: a property's text stays valid
 *      until the property is set again (setting property 3, 12 or 14 can rename
 *      property 1), its record is reset, or VekResetAllProperties runs; the texts
 *      of VekGetVersion, VekGetLayoutInfo and VekGetStatusText never change. Do
 *      not change or free them.
 *
 * Calling order of one batch: set properties 1-14 in any order, VekAddHeader,
 * then for each payment VekResetDetailProperties (optional), properties 15-29
 * and VekAddDetail; finally VekAddTrailer, and VekResetAllProperties before the
 * next batch.
 *
 * Reading a batch file back: VekReadFile, then VekGetReadCount and
 * VekGetReadProperty for the batch (payment 0) and each payment (1 to the
 * count). A text VekGetReadProperty returns is never null and stays valid
 * until the same property number is asked for again or VekReadFile is called.
 */
#ifndef VEKTURO_H
#define VEKTURO_H

#include <stdint.h>

#if defined(_WIN32)
#define VEK_CALL __stdcall
#else
#define VEK_CALL
#endif

#if defined(VEK_STATIC)
#define VEK_API
#elif defined(_WIN32)
#if defined(VEK_BUILDING_LIBRARY)
#define VEK_API /* the DLL's exports are listed in src/interface/vekturo.def */
#else
#define VEK_API __declspec(dllimport)
#endif
#else
#define VEK_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Statuses. The values are part of the interface and never change. */
enum {
  VEK_OK = 0,                     /* success */
  VEK_UNKNOWN_PROPERTY = 1,       /* VekSetProperty: no property 1-29 of that number (30-39 can
                                     only be read) */
  VEK_BAD_CHECK_DIGIT = 2,        /* account fails its bank's check-digit test, holds a
                                     character other than 0-9, or its base number does
                                     not suit the layout (banks 15 and 30) */
  VEK_ACCOUNT_TOO_SHORT = 3,      /* fewer than 15 characters once trimmed and "-" removed */
  VEK_ACCOUNT_TOO_LONG = 4,       /* more than 16 characters once trimmed and "-" removed */
  VEK_BANK_NOT_LISTED = 5,        /* bank number not in the bank table */
  VEK_BRANCH_NOT_VALID = 6,       /* branch outside the ranges of its bank */
  VEK_SUFFIX_NOT_VALID = 7,       /* suffix does not suit the bank's check method */
  VEK_BAD_OWN_LAYOUT_SWITCH = 8,  /* property 3 is not "T" or "F" */
  VEK_BAD_NEW_FILE_SWITCH = 9,    /* property 4 is not "T" or "F" */
  VEK_NO_EXTENSION = 10,          /* no file extension can be chosen for the file name */
  VEK_NO_LAYOUT = 11,             /* no layout for the originating bank */
  VEK_CANNOT_CREATE_FILE = 12,    /* the file cannot be created or opened for writing */
  VEK_WRITE_FAILED = 13,          /* a file write failed, or an existing file cannot be continued */
  VEK_BAD_DATE = 14,              /* not a valid YYYYMMDD date, or a date too early */
  VEK_NO_ORIGINATOR_ACCOUNT = 15, /* the layout needs the originating account (property 14) */
  VEK_NO_FILE_NAME = 16,          /* no file name (property 1) */
  VEK_NO_OPEN_FILE = 17,          /* no file open: VekAddHeader has not succeeded */
  VEK_BAD_AMOUNT = 18,            /* amount is not digits, a point and exactly two digits */
  VEK_NEGATIVE_AMOUNT = 19,       /* amount below zero (property 16) */
  VEK_NO_OTHER_PARTY_ACCOUNT = 19,  /* VekAddDetail: no valid other-party account (property 20) */
  VEK_NO_AMOUNT = 20,               /* VekAddDetail: no amount (property 16) */
  VEK_BAD_TRANSACTION_CODE = 21,    /* transaction code not accepted (property 13, mt9 header) */
  VEK_VALUE_DOES_NOT_FIT = 22,      /* an amount, total, count, text or account suffix does not
                                       fit the layout */
  VEK_FILE_OF_ANOTHER_ACCOUNT = 23, /* continuing a file begun for another originating account */
  VEK_TOTALS_DISAGREE = 24,         /* VekReadFile: every record reads but the trailer disagrees
                                       with the payments */
  VEK_HIGHEST_STATUS = 24
};

/* Property numbers. */
enum {
  VEK_PROP_FILE_NAME = 1,       /* output file name; its extension follows the layout */
  VEK_PROP_OUTPUT_FOLDER = 2,   /* folder; ends with a backslash once set */
  VEK_PROP_BANK_OWN_LAYOUT = 3, /* "T" (default) the bank's own layout, "F" the alternative */
  VEK_PROP_CREATE_NEW_FILE = 4, /* "T" (default) a new file, "F" continue an existing one */
  VEK_PROP_PROCESS_DATE = 5,    /* YYYYMMDD, not before today */
  VEK_PROP_DUE_DATE = 6,        /* YYYYMMDD, not before the process date */
  VEK_PROP_ORIGINATOR_NAME = 7,
  VEK_PROP_ORIGINATOR_PARTICULARS = 8,
  VEK_PROP_ORIGINATOR_CODE = 9,
  VEK_PROP_ORIGINATOR_REFERENCE = 10,
  VEK_PROP_BATCH_DESCRIPTION = 11,
  VEK_PROP_CUSTOMER_NUMBER = 12,
  VEK_PROP_TRANSACTION_CODE = 13,   /* "00", "50" (default) or "52" */
  VEK_PROP_ORIGINATOR_ACCOUNT = 14, /* the paying account; reads back as 16 digits */
  VEK_PROP_OTHER_PARTY_NAME = 15,
  VEK_PROP_AMOUNT = 16, /* dollars with two decimals, e.g. "1234.56" */
  VEK_PROP_OTHER_PARTY_CODE = 17,
  VEK_PROP_OTHER_PARTY_PARTICULARS = 18,
  VEK_PROP_OTHER_PARTY_REFERENCE = 19,
  VEK_PROP_OTHER_PARTY_ACCOUNT = 20,    /* the account paid; reads back as 16 digits */
  VEK_PROP_DETAIL_ORIGINATOR_NAME = 21, /* 21-29 are write-only */
  VEK_PROP_DETAIL_ORIGINATOR_CODE = 22,
  VEK_PROP_DETAIL_ORIGINATOR_REFERENCE = 23,
  VEK_PROP_DETAIL_TEXT24 = 24,
  VEK_PROP_DETAIL_OTHER_PARTY_NAME = 25,
  VEK_PROP_DETAIL_TEXT26 = 26,
  VEK_PROP_DETAIL_TEXT27 = 27,
  VEK_PROP_DETAIL_TEXT28 = 28,
  VEK_PROP_DETAIL_TRANSACTION_CODE = 29,
  VEK_PROP_LAYOUT = 30,        /* read-only: the layout the settings choose, "" for none */
  VEK_PROP_TRAILER_COUNT = 31, /* read-only: the count as the trailer writes it */
  VEK_PROP_TRAILER_TOTAL = 32, /* read-only: the amount total, dollars with two decimals */
  VEK_PROP_TRAILER_HASH = 33,  /* read-only: the hash total as the trailer writes it */
  VEK_HIGHEST_PROPERTY = 33    /* the highest of this list; 34-39 follow below */
};

/* What VekGetLayoutInfo tells of a layout. */
enum {
  VEK_LAYOUT_NAME = 1,              /* "01", "02csv", ..., "pc1" */
  VEK_LAYOUT_EXTENSION = 2,         /* the file extension it gives, "txt" */
  VEK_LAYOUT_OWN_BANKS = 3,         /* banks choosing it with property 3 "T", "01,03" */
  VEK_LAYOUT_ALTERNATIVE_BANKS = 4, /* banks choosing it with property 3 "F" */
  VEK_LAYOUT_CONDITION = 5,         /* what else decides it, "" for nothing */
  VEK_LAYOUT_MAX_PAYMENTS = 6,      /* most payments in one file, "" for no limit */
  VEK_LAYOUT_MAX_AMOUNT = 7,        /* largest payment, dollars, "" for no limit */
  VEK_LAYOUT_MAX_TOTAL = 8,         /* largest file total, dollars, "" when none is written */
  VEK_LAYOUT_TEXTS = 9              /* the text properties it writes, "7,8,15" */
};

/* Read-only properties of a file read (VekGetReadProperty): 34-37 of the
   batch (payment 0), 38 of a payment. 30-33 give there the layout and the
   trailer's count, total and hash as the file writes them. 37 and 39 are
   VekGetProperty's too: why the last VekSetProperty, VekAddHeader,
   VekAddDetail or VekAddTrailer was refused, "" after one that succeeded. */
enum {
  VEK_PROP_PAYMENTS_COUNT = 34,  /* the count of the payments read, as the trailer would write it */
  VEK_PROP_PAYMENTS_TOTAL = 35,  /* the amount total of the payments read */
  VEK_PROP_PAYMENTS_HASH = 36,   /* the hash total of the payments read, as the trailer would
                                    write it */
  VEK_PROP_PROBLEM = 37,         /* the problem that decided the status: of a read with its line
                                    number, of a write naming the property, the rule and the
                                    value, or the system's reason for a file failure;
                                    "" for status 0 */
  VEK_PROP_LINE = 38,            /* of a payment: the line of the file it was read from */
  VEK_PROP_PROBLEM_PROPERTY = 39 /* VekGetProperty: the number of the property the last refusal
                                    blames, "20"; "" when none is to blame (a file failure) */
};

/* Sets a property; the status says whether the value was accepted. */
VEK_API int16_t VEK_CALL VekSetProperty(int16_t property, const char* text);
/* Reads a property back; "" for 21-29, 34-36, 38 and unknown numbers. 30-33,
   37 and 39 are worked out at each call and stay valid until the next call
   that reads the same one. */
VEK_API const char* VEK_CALL VekGetProperty(int16_t property);
/* Creates (or, with property 4 "F", continues) the file and writes its header. */
VEK_API int16_t VEK_CALL VekAddHeader(void);
/* Writes one payment from properties 15-29 and adds it to the totals. */
VEK_API int16_t VEK_CALL VekAddDetail(void);
/* Writes the trailer and closes the file. */
VEK_API int16_t VEK_CALL VekAddTrailer(void);
/* Empties properties 15-29 for the next payment. */
VEK_API void VEK_CALL VekResetDetailProperties(void);
/* Returns every property to its initial value and the totals to zero. */
VEK_API void VEK_CALL VekResetAllProperties(void);
/* Reads the batch file at `path` (relative to the current folder), deciding its
   layout from its content, and checks it whole: 0 for a complete batch whose
   trailer (where it has one) agrees with its payments, 12 when it cannot be
   opened, 13 when it is no batch file of any layout or is damaged or
   unfinished, 24 when every record reads but the trailer disagrees. What could
   be read stays available. */
VEK_API int16_t VEK_CALL VekReadFile(const char* path);
/* The number of payments the last VekReadFile read. */
VEK_API int32_t VEK_CALL VekGetReadCount(void);
/* Payment 0: the batch's properties 5-14 and 30-37; payments 1 to the count:
   properties 15-29 and 38. "" for what the file does not hold and for numbers out of
   range. Amounts are dollars with two decimals, accounts 16 digits. */
VEK_API const char* VEK_CALL VekGetReadProperty(int32_t payment, int16_t property);
/* The library's version, "major.minor.patch.build": a constant text, valid for
   as long as the library is loaded. */
VEK_API const char* VEK_CALL VekGetVersion(void);
/* An item of the library's table of layouts, rows from 1; "" for a row or
   item outside the table. The text stays valid while the library is loaded. */
VEK_API const char* VEK_CALL VekGetLayoutInfo(int16_t row, int16_t item);
/* The short English meaning of a status ("account number too short"); "" for a
   number that is no status. A constant text, valid while the library is loaded. */
VEK_API const char* VEK_CALL VekGetStatusText(int16_t status);

#ifdef __cplusplus
}
#endif

#endif /* VEKTURO_H */
