# All or nothing: when any option or row is refused, every refusal is listed
# with its line (a record with a line break counts from its first line), no
# file and no folder is made, and the exit status is 1.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/refused_rows.csv)
case_input(${EXAMPLES}/bad_payments.csv)

set(not_valid "not a valid account number: its check digits do not match (a digit may be mistyped)")
set(not_amount "not an amount: write dollars with a point and one or two digits of cents (1845.20 or 1845.2), with a leading $ and commas between groups of three digits if you like ($1,845.20), or whole cents with --amounts-in-cents (184520), never with a comma as the decimal point")

run_vekbatch(write --from-account 01-1840-0219931-00 --process-date 2049-03-14
  --due-date 2049-03-13 --transaction-code 99 --file pay --folder out
  refused_rows.csv)
expect_exit(1)
expect_stdout("")
expect_stderr("\
option --due-date: \"2049-03-13\": before the process date, 2049-03-14: the payments cannot be due before the bank processes them
option --transaction-code: \"99\": the transaction code must be 00, 50 or 52
refused_rows.csv:3: column account: \"12-3140-0123456-00\": ${not_valid}
refused_rows.csv:4: column amount: \"1.234,56\": ${not_amount}
refused_rows.csv:5: column amount: \"-5.00\": a negative amount: a direct credit pays zero or more
refused_rows.csv:6: column amount: \"\": no amount given
refused_rows.csv:7: column account: \"\": no valid account number to pay
refused_rows.csv:8: column amount: \"12.505\": ${not_amount}
refused_rows.csv:10: column account: \"26-2500-1234590-001\": no New Zealand bank has this bank number
refused_rows.csv:11: the row has 5 fields, but the header row names 4 columns
refused_rows.csv:12: column account: \"01-0902-0260186\": the account number is too short: it needs 15 or 16 digits (bank, branch, base number, suffix)
refused_rows.csv:13: column account: \"12-3140-0123456-00\": ${not_valid}
refused_rows.csv:13: column amount: \"abc\": ${not_amount}
No file written: 10 of 12 payments refused, 2 options refused.
")
expect_folder(out)
expect_folder(. bad_payments.csv refused_rows.csv)

# The second example: one mistyped account stops the whole batch, also when
# the folder exists and holds an earlier file of the same name.
file(WRITE ${WORK}/out/pay.txt "earlier batch\r\n")
remember(out/pay.txt)
run_vekbatch(write --from-account 01-1840-0219931-00 --file pay --folder out
  bad_payments.csv)
expect_exit(1)
expect_stdout("")
expect_stderr("\
bad_payments.csv:4: column account: \"38-9012-0281974-00\": ${not_valid}
No file written: 1 of 7 payments refused.
")
expect_folder(out pay.txt)
expect_unchanged(out/pay.txt)
