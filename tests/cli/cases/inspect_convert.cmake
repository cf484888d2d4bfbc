# A bank 02 batch moved to bank 12's layout: inspect --csv gives the payments
# in the columns write reads, and write makes the bank 12 file of them.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${GOLDEN}/../../golden/bank02/small_batch.afi)

run_vekbatch(inspect --csv small_batch.afi)
expect_exit(0)
expect_stderr("")
file(WRITE ${WORK}/payments.csv "${RUN_STDOUT}")

run_vekbatch(write --from-account 12-3140-0123452-00 --process-date 2049-03-14
  --due-date 2049-03-15 --file moved --folder out payments.csv)
expect_exit(0)
expect_stdout("Wrote out${SEP}moved.csv (layout 12): 4 payments, total 1334.85\n")
expect_file(out/moved.csv ${GOLDEN}/converted_bank12.csv)
