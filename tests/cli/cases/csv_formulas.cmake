# inspect --csv writes a cell a spreadsheet would run as a formula (a payee
# named "=HYPERLINK(...)", "@SUM(...)", a text starting with "+" or "-") with a
# leading apostrophe, so that the clerk who opens it sees text; the account
# and amount stay numbers. write reads such a CSV back to the same batch.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/formulas.csv)
set(batch write --from-account 01-1840-0219931-00 --process-date 20490314 --due-date 20490315)

# "'=Own quote" in the payments file is the text "'=Own quote" as inspect
# --csv writes it: the payee is "=Own quote".
run_vekbatch(${batch} --file first formulas.csv)
expect_exit(0)
file(READ ${WORK}/first.txt written)
string(REPLACE "\r\n" "\n" written "${written}")
if(NOT written STREQUAL "1,,,,,,20490315,20490314,
2,1231400123452000,50,10000,=HYPERLINK(x),@SUM(A1),-Kowhai,,+6421555,,,,
2,0109020260186000,50,25050,=Own quote,-,'Tis,,Wages,,,,
3,35050,2,40420383638
")
  case_fail("first.txt does not hold the texts as given:\n${written}")
endif()

run_vekbatch(inspect --csv first.txt)
expect_exit(0)
expect_stderr("")
expect_stdout("\
account,amount,name,particulars,code,reference
1231400123452000,100.00,\"'=HYPERLINK(x)\",\"'+6421555\",\"'-Kowhai\",\"'@SUM(A1)\"
0109020260186000,250.50,\"'=Own quote\",\"Wages\",\"'Tis\",\"'-\"
")
file(WRITE ${WORK}/moved.csv "${RUN_STDOUT}")

# Back through write: every text as the first file holds it.
run_vekbatch(${batch} --file second moved.csv)
expect_exit(0)
expect_stderr("")
expect_file(second.txt ${WORK}/first.txt)

run_vekbatch(inspect --csv --keep-formulas first.txt)
expect_exit(0)
expect_stdout("\
account,amount,name,particulars,code,reference
1231400123452000,100.00,\"=HYPERLINK(x)\",\"+6421555\",\"-Kowhai\",\"@SUM(A1)\"
0109020260186000,250.50,\"=Own quote\",\"Wages\",\"'Tis\",\"-\"
")

run_vekbatch(inspect --keep-formulas first.txt)
expect_exit(2)
expect_stderr("--keep-formulas requires --csv\nRun with --help for more information.\n")

run_vekbatch(inspect --help)
expect_stdout_contains("--keep-formulas")
expect_stdout_contains("'=HYPERLINK(...)")
