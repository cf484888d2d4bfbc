# The example payments written for a bank 01 account: every option reaches
# its field, texts are trimmed and cut, a comma inside a name is no new field,
# and the summary's totals match the trailer.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${EXAMPLES}/payments.csv)

run_vekbatch(write --from-account 01-1840-0219931-00 --name "Kowhai Joinery Ltd"
  --particulars Kowhai --code KJ-PAYROLL-2049 --reference "Mar 2049"
  --transaction-code 52 --process-date 2049-03-14 --due-date 20490315
  --file pay --folder out payments.csv)
expect_exit(0)
expect_stdout("Wrote out/pay.txt (layout bank 01): 7 payments, total 19036.94, hash total 77782650171\n")
expect_stderr("")
expect_file(out/pay.txt ${GOLDEN}/payments_bank01.txt)
expect_folder(out pay.txt)

# Written again, the batch replaces the file of the same name whole.
file(WRITE ${WORK}/out/pay.txt "an older batch, much longer than the new one would be if it were only overwritten in place ................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................")
run_vekbatch(write --from-account 01-1840-0219931-00 --name "Kowhai Joinery Ltd"
  --particulars Kowhai --code KJ-PAYROLL-2049 --reference "Mar 2049"
  --transaction-code 52 --process-date 20490314 --due-date 2049-03-15
  --file pay.csv --folder out --quiet payments.csv)
expect_exit(0)
expect_stdout("")
expect_file(out/pay.txt ${GOLDEN}/payments_bank01.txt)
expect_folder(out pay.txt)
