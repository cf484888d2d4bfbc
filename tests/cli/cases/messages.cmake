# Refusals that name their cause: a layout's payment count, an alternative
# layout a bank does not have, a date that is no day against one too early,
# a non-digit against wrong check digits, a misspelt command.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/layouts.csv)
set(dates --process-date 2049-03-14 --due-date 2049-03-15)

# Bank 15 writes at most 9,999 payments in a file (its count has 4 digits).
string(REPEAT "12-3140-0123452-00,1.00\n" 10000 rows)
file(WRITE ${WORK}/many.csv "account,amount\n${rows}")
run_vekbatch(write --from-account 15-3901-0123458-00 ${dates} --file pay --folder out many.csv)
expect_exit(1)
expect_stderr("\
the batch holds 10,000 payments, but layout 15 holds at most 9,999 payments in a file: write it as several files (--split)
No file written: the batch too large for one file.
")
expect_folder(out)

# With --split it is written as two files, each within the limits, and each
# is listed. The second file's golden is made from bank 15's record table.
run_vekbatch(write --from-account 15-3901-0123458-00 ${dates} --file pay --folder split --split
  many.csv)
expect_exit(0)
# Every payment after the first pays the same account the same amount: the
# first ten warnings are shown, the rest counted (with them the process date,
# which bank 15 does not write).
set(repeats "")
foreach(line RANGE 3 12)
  string(APPEND repeats "warning: many.csv:${line}: the account 1231400123452000 is paid 1.00 a second time\n")
endforeach()
expect_stderr("${repeats}... and 9990 more warnings (--dry-run shows up to 1,000)\n10000 warnings.\n")
expect_stdout("\
Wrote split${SEP}pay-1.tsb (layout 15): 9999 payments, total 9999.00, hash total 9998
Wrote split${SEP}pay-2.tsb (layout 15): 1 payment, total 1.00, hash total 0002
")
expect_folder(split pay-1.tsb pay-2.tsb)
expect_file(split/pay-2.tsb ${GOLDEN}/split_second_file.tsb)
file(SIZE ${WORK}/split/pay-1.tsb size)
if(NOT size EQUAL 1620162)  # 162 bytes a record: header, 9,999 payments, trailer
  case_fail("split/pay-1.tsb has ${size} bytes")
endif()

# Bank 03 branch 1353 totals at most 99,999,999.99 in a file: three payments
# of 60,000,000.00 need a file each, and then the total is the limit.
file(WRITE ${WORK}/large.csv "account,amount\n12-3140-0123452-00,60000000.00\n12-3140-0123452-00,60000000.00\n01-0902-0260186-00,39999999.99\n01-0902-0260186-00,60000000.00\n")
run_vekbatch(write --from-account 03-1353-0123457-00 ${dates} --file large --folder large --split
  --quiet large.csv)
expect_exit(0)
expect_folder(large large-1.aba large-2.aba large-3.aba)
run_vekbatch(write --from-account 03-1353-0123457-00 ${dates} --file large --folder large --split
  --dry-run large.csv)
expect_exit(1)
run_vekbatch(write --from-account 03-1353-0123457-00 ${dates} --file large --folder dry-large
  --split --dry-run large.csv)
expect_exit(0)
expect_stdout("\
Dry run, nothing written: dry-large${SEP}large-1.aba (layout 03-1353) would hold 1 payment, total 60000000.00
Dry run, nothing written: dry-large${SEP}large-2.aba (layout 03-1353) would hold 2 payments, total 99999999.99
Dry run, nothing written: dry-large${SEP}large-3.aba (layout 03-1353) would hold 1 payment, total 60000000.00
")

# All or none: when the second file cannot be written, neither is.
file(MAKE_DIRECTORY ${WORK}/blocked/pay-2.tsb)
run_vekbatch(write --from-account 15-3901-0123458-00 ${dates} --file pay --folder blocked --split
  --quiet many.csv)
expect_exit(1)
expect_stderr("blocked${SEP}pay-2.tsb: is a folder, not a batch file\n")
expect_folder(blocked pay-2.tsb)

# option | value | the refusal
set(refusals
  "--alternative-layout||option --alternative-layout: bank 12 has no alternative layout: it writes layout 12 either way (banks 01, 02, 03 and 06 have one)"
  "--due-date|2049-02-30|option --due-date: \"2049-02-30\": not a day of the calendar"
  "--due-date|2049-03-13|option --due-date: \"2049-03-13\": before the process date, 2049-03-14: the payments cannot be due before the bank processes them"
  "--from-account|12-3140-01234X2-00|option --from-account: \"12-3140-01234X2-00\": not a valid account number: it holds \"X\", which is not a digit"
  "--from-account|12-3140-0123456-00|option --from-account: \"12-3140-0123456-00\": not a valid account number: its check digits do not match (a digit may be mistyped)")
foreach(row IN LISTS refusals)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 option)
  list(GET fields 1 value)
  list(GET fields 2 refusal)
  set(account --from-account 12-3140-0123452-00)
  if(option STREQUAL "--from-account")
    set(account)
  endif()
  if(value STREQUAL "")
    run_vekbatch(write ${account} --process-date 2049-03-14 ${option} --file pay --folder out
      layouts.csv)
  else()
    run_vekbatch(write ${account} --process-date 2049-03-14 ${option} ${value} --file pay
      --folder out layouts.csv)
  endif()
  expect_exit(1)
  expect_stderr("${refusal}\nNo file written: 1 option refused.\n")
endforeach()
expect_folder(out)

# Bank 03's branch 1353 has one layout whichever is asked for.
run_vekbatch(write --from-account 03-1353-0123457-00 --alternative-layout --file pay --folder out
  layouts.csv)
expect_exit(1)
expect_stderr("option --alternative-layout: bank 03 has no alternative layout for branch 1353: it writes layout 03-1353 either way (banks 01, 02, 03 and 06 have one)\nNo file written: 1 option refused.\n")

# An account written with blanks between its parts is read as with "-".
run_vekbatch(write --from-account "01 0902 0123456 00" --name "Kowhai Ltd" --particulars Payroll
  --code C1 --reference "Mar 2049" --transaction-code 52 ${dates} --file pay --folder blanks
  layouts.csv)
expect_exit(0)
expect_file(blanks/pay.txt ${GOLDEN}/layouts/01.txt)

# A dry run checks everything and writes nothing.
run_vekbatch(write --from-account 01-0902-0123456-00 ${dates} --file pay --folder dry --dry-run
  layouts.csv)
expect_exit(0)
expect_stdout("Dry run, nothing written: dry${SEP}pay.txt (layout 01) would hold 2 payments, total 2825.60\n")
expect_folder(dry)
# It meets the checks of the file too: an existing one needs --replace.
file(WRITE ${WORK}/dry/pay.txt "last week's batch\r\n")
run_vekbatch(write --from-account 01-0902-0123456-00 ${dates} --file pay --folder dry --dry-run
  layouts.csv)
expect_exit(1)
expect_stdout("")
expect_stderr("dry${SEP}pay.txt: exists already (--file \"pay\" becomes \"pay.txt\" with the layout's extension): give --replace to replace it, or --append to continue it\ndry${SEP}pay.txt was left as it was.\n")
expect_folder(dry pay.txt)

run_vekbatch(writ --from-account 01-0902-0123456-00 --file pay layouts.csv)
expect_exit(2)
expect_stdout("")
expect_stderr("vekbatch: no command \"writ\": did you mean write? The commands are write, check-account, banks, inspect, convert and help.\nRun with --help for more information.\n")
run_vekbatch(chek-account 12-3140-0123452-00)
expect_exit(2)
string(FIND "${RUN_STDERR}" "did you mean check-account?" at)
if(at EQUAL -1)
  case_fail("no suggestion of check-account")
endif()

# Warnings: accepted, but most likely not meant. A dry run shows them all,
# those of the file it stages and reads back too (bank 12 writes no process
# date), and leaves nothing behind.
string(TIMESTAMP today "%Y-%m-%d")
file(WRITE ${WORK}/odd.csv "account,amount,name\n12-3140-0123452-00,0.00,Zero\n01-0902-0260186-00,5.00,Māori Trust\n")
run_vekbatch(write --from-account 12-3140-0123452-00 --process-date ${today} --due-date ${today}
  --file odd --folder odd --dry-run odd.csv)
expect_exit(0)
expect_stderr("\
warning: the due date, ${today}, is today: a bank may pay a batch due today only a day later
warning: odd.csv:2: column amount: \"0.00\": a payment of nothing
warning: odd.csv:3: column name: \"Māori Trust\": bytes outside ASCII, which the bank's system may not read as meant (--plain-letters writes letters with marks as their plain letters)
warning: option --process-date: layout 12 does not write it
4 warnings.
")
expect_stdout("Dry run, nothing written: odd${SEP}odd.csv (layout 12) would hold 2 payments, total 5.00\n")
expect_folder(odd)
