# The README's first command, with dates fixed: the example payments for a
# bank 12 account.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${EXAMPLES}/payments.csv)

run_vekbatch(write --from-account 12-3140-0123452-00 --particulars Kowhai
  --code Payroll --reference "Mar 2049" --process-date 2049-03-14
  --due-date 2049-03-15 --file pay --folder out payments.csv)
expect_exit(0)
expect_stdout("Wrote out${SEP}pay.csv (layout 12): 7 payments, total 19036.94\n")
expect_stderr("")
expect_file(out/pay.csv ${GOLDEN}/payments_bank12.csv)
expect_folder(out pay.csv)
