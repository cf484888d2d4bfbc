# check-account prints each number's 16 digits or the reason it is refused,
# and exits 1 when any is refused.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${EXAMPLES}/bad_payments.csv)

run_vekbatch(check-account 12-3140-0123452-00 " 01-0902-1234560-00 " 0605010860914000 08-6523-1954520-001)
expect_exit(0)
expect_stdout("\
12-3140-0123452-00: 1231400123452000
 01-0902-1234560-00 : 0109021234560000
0605010860914000: 0605010860914000
08-6523-1954520-001: 0865231954520001
4 checked: 4 valid, 0 refused
")

run_vekbatch(check-account 12-3140-0123456-00 12-3140-0123452-00 12-3140-012345 26-2500-1234590-001 01-0000-0000000-000 25-2500-1234590-01 12-3140-01234S2-00)
expect_exit(1)
expect_stdout("\
12-3140-0123456-00: refused: not a valid account number: its check digits do not match (a digit may be mistyped)
12-3140-0123452-00: 1231400123452000
12-3140-012345: refused: the account number is too short: it needs 15 or 16 digits (bank, branch, base number, suffix)
26-2500-1234590-001: refused: no New Zealand bank has this bank number
01-0000-0000000-000: refused: the bank has no branch of this number
25-2500-1234590-01: refused: the suffix does not suit this bank's account numbers
12-3140-01234S2-00: refused: not a valid account number: it holds \"S\", which is not a digit
7 checked: 1 valid, 6 refused (2 not a valid account number; 1 the account number is too short; 1 no New Zealand bank has this bank number; 1 the bank has no branch of this number; 1 the suffix does not suit this bank's account numbers)
")
expect_stderr("")

# A column of a CSV, found by name in any case; blank rows are skipped.
file(WRITE ${WORK}/accounts.csv "Name,Bank Account\nA,12-3140-0123452-00\n\nB,\"12-3140-0123456-00\"\nC,\n")
run_vekbatch(check-account --csv accounts.csv --column "bank account")
expect_exit(1)
expect_stdout("\
accounts.csv:2: \"12-3140-0123452-00\": 1231400123452000
accounts.csv:4: \"12-3140-0123456-00\": refused: not a valid account number: its check digits do not match (a digit may be mistyped)
accounts.csv:5: \"\": refused: no account number
3 checked: 1 valid, 2 refused (1 not a valid account number; 1 no account number)
")

run_vekbatch(check-account --csv bad_payments.csv)
expect_exit(1)
expect_stdout_contains("bad_payments.csv:3: \"12-3052-0308246-002\": 1230520308246002\n")
expect_stdout_contains("bad_payments.csv:4: \"38-9012-0281974-00\": refused: not a valid account number")

run_vekbatch(check-account --csv accounts.csv --column iban)
expect_exit(1)
expect_stdout("")
expect_stderr("accounts.csv:1: the header row names no column \"iban\"\n")

# --refused-only leaves out the valid numbers, not the closing line; "-"
# reads the CSV from the standard input; blanks between the parts of a
# number are taken as "-".
set(RUN_INPUT ${WORK}/accounts.csv)
run_vekbatch(check-account --refused-only --csv - --column "bank account" "12 3140 0123452 00")
set(RUN_INPUT "")
expect_exit(1)
expect_stdout("\
-:4: \"12-3140-0123456-00\": refused: not a valid account number: its check digits do not match (a digit may be mistyped)
-:5: \"\": refused: no account number
4 checked: 2 valid, 2 refused (1 not a valid account number; 1 no account number)
")
expect_stderr("")
