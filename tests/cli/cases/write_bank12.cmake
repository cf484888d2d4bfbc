# The README's first command, with dates fixed: the example payments for a
# bank 12 account.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${EXAMPLES}/payments.csv)

run_vekbatch(write --from-account 12-3140-0123452-00 --particulars Kowhai
  --code Payroll --reference "Mar 2049" --process-date 2049-03-14
  --due-date 2049-03-15 --file pay --folder out payments.csv)
expect_exit(0)
expect_stdout("Wrote out${SEP}pay.csv (layout 12): 7 payments, total 19036.94\n")
# Bank 12 writes no process date, names cut to 32 and particulars to 12.
expect_stderr("\
warning: option --process-date: layout 12 does not write it
warning: payments.csv:6: column name: \"Smith, Jones & Partners\": a separator or line break, which is written as a space: \"Smith  Jones & Partners\"
warning: payments.csv:7: column name: \"Canterbury Plumbing and Gasfitting Services Limited\": cut to \"Canterbury Plumbing and Gasfitti\", all the layout writes of it
warning: payments.csv:7: column particulars: \"Invoice 2049-0913\": cut to \"Invoice 2049\", all the layout writes of it
4 warnings.
")
expect_file(out/pay.csv ${GOLDEN}/payments_bank12.csv)
expect_folder(out pay.csv)
