# A refusal that only the layout can make, while the file is being written,
# still leaves no half file, and an appended file as it was. The batch never
# replaces the payments file it reads.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/too_large.csv)
case_input(${DATA}/first_half.csv)
set(batch --from-account 01-1840-0219931-00 --process-date 20490314
  --due-date 20490315)
# Bank 01 writes at most 11 digits of cents: 1000000000.00 has 12. The check
# pass knows the layout's limits from the library's table.
set(too_large "too large for layout 01, whose largest payment is 999,999,999.99")
run_vekbatch(write ${batch} --file pay --folder out too_large.csv)
expect_exit(1)
expect_stdout("")
expect_stderr("\
too_large.csv:3: column amount: \"1000000000.00\": ${too_large}
No file written: 1 of 3 payments refused.
")
expect_folder(out)

# A file's total, or its count, with the payments added to it, is known only
# when the file is continued: the refusal comes while it is written.
file(WRITE ${WORK}/largest.csv "account,amount\n")
foreach(i RANGE 1 10)
  file(APPEND ${WORK}/largest.csv "12-3140-0123452-00,999999999.99\n")
endforeach()
run_vekbatch(write ${batch} --file batch --folder kept largest.csv)
expect_exit(0)
remember(kept/batch.txt)
run_vekbatch(write ${batch} --file batch --folder kept --append first_half.csv)
expect_exit(1)
expect_stderr("\
first_half.csv:2: column amount: \"100.00\": with this payment the file total, 10000000099.90, does not fit layout 01, which holds 9999999999.99 at the most: write the rest into another file
kept${SEP}batch.txt was left as it was.
")
expect_unchanged(kept/batch.txt)
expect_folder(kept batch.txt)

# pay.txt is both the payments file and the name bank 01 gives the batch.
configure_file(${WORK}/first_half.csv ${WORK}/pay.txt COPYONLY)
remember(pay.txt)
run_vekbatch(write ${batch} --file pay pay.txt)
expect_exit(1)
expect_stderr("option --file: \"pay\": the batch file pay.txt would replace the payments file\n")
expect_unchanged(pay.txt)

# A "\" in the folder is a separator, as the library takes it.
run_vekbatch(write ${batch} --file pay --folder "nested\\deeper" first_half.csv)
expect_exit(0)
expect_folder(nested/deeper pay.txt)

# Bank 11 is a bank, but no layout writes for it: with no extension to go by
# the name is refused, with one the library finds no writer. Neither leaves a
# file or a folder.
run_vekbatch(write --from-account 11-5000-0123468-00 --file pay --folder none first_half.csv)
expect_exit(1)
expect_stderr("\
option --file: \"pay\": the originating bank has no layout of its own, so no file extension can be chosen
No file written: 1 option refused.
")
run_vekbatch(write --from-account 11-5000-0123468-00 --process-date 20490314 --due-date 20490315
  --file pay.txt --folder none first_half.csv)
expect_exit(1)
expect_stderr("\
option --from-account: \"11-5000-0123468-00\": bank 11 has no layout of its own
none${SEP}pay.txt: no file written.
")
expect_folder(none)

# Every folder made for a batch that is not written goes again, not only the
# innermost one.
run_vekbatch(write --from-account 11-5000-0123468-00 --file pay.txt --folder made/of/three
  first_half.csv)
expect_exit(1)
expect_folder(made)

# Bank 02's fixed-width layout names the file from the customer number's last
# four characters; a separator among them is the customer number's fault.
run_vekbatch(write --from-account 02-0123-0456788-012 --alternative-layout --customer-number 1/..
  --file pay --folder sub first_half.csv)
expect_exit(1)
expect_stderr("\
option --customer-number: \"1/..\": this layout names the file \"ptmd1/..dat\" from the customer number, and a file name cannot hold / or \\
No file written: 1 option refused.
")
expect_folder(sub)
