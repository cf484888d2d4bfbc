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
expect_stdout("Wrote out${SEP}pay.txt (layout 01): 7 payments, total 19036.94, hash total 77782650171\n")
# What the layout cuts (names to 20, particulars and the originator code to
# 12) and the comma it writes as a space are warned of, each with its line.
expect_stderr("\
warning: option --code: \"KJ-PAYROLL-2049\": cut to \"KJ-PAYROLL-2\", all the layout writes of it
warning: payments.csv:6: column name: \"Smith, Jones & Partners\": cut to \"Smith  Jones & Partn\", all the layout writes of it, with a separator or line break, which is written as a space
warning: payments.csv:7: column name: \"Canterbury Plumbing and Gasfitting Services Limited\": cut to \"Canterbury Plumbing\", all the layout writes of it
warning: payments.csv:7: column particulars: \"Invoice 2049-0913\": cut to \"Invoice 2049\", all the layout writes of it
warning: payments.csv:8: column name: \"Southern Timber Supplies\": cut to \"Southern Timber Supp\", all the layout writes of it
5 warnings.
")
expect_file(out/pay.txt ${GOLDEN}/payments_bank01.txt)
expect_folder(out pay.txt)

# An existing file is not replaced without --replace; the refusal names the
# file the layout's extension made of --file.
remember(out/pay.txt)
run_vekbatch(write --from-account 01-1840-0219931-00 --process-date 2049-03-14
  --due-date 2049-03-15 --file pay.2049-03-14 --folder out payments.csv)
expect_exit(1)
expect_stdout("")
string(CONCAT refusal "out${SEP}pay.txt: exists already (--file \"pay.2049-03-14\" becomes "
  "\"pay.txt\" with the layout's extension): give --replace to replace it, or --append to "
  "continue it\nout${SEP}pay.txt was left as it was.\n")
expect_stderr("${refusal}")
expect_unchanged(out/pay.txt)
expect_folder(out pay.txt)

# With --replace, the batch replaces the file of the same name whole.
file(WRITE ${WORK}/out/pay.txt "an older batch, much longer than the new one would be if it were only overwritten in place ................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................")
run_vekbatch(write --from-account 01-1840-0219931-00 --name "Kowhai Joinery Ltd"
  --particulars Kowhai --code KJ-PAYROLL-2049 --reference "Mar 2049"
  --transaction-code 52 --process-date 20490314 --due-date 2049-03-15
  --file pay.csv --folder out --quiet --replace payments.csv)
expect_exit(0)
expect_stdout("")
expect_file(out/pay.txt ${GOLDEN}/payments_bank01.txt)
expect_folder(out pay.txt)
