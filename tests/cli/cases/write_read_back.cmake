# write reads the whole of a file it is asked to continue (the check of the
# file it staged, before moving it into place, is a unit test of its own).
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/first_half.csv)
case_input(${DATA}/second_half.csv)
set(batch --from-account 01-1840-0219931-00 --process-date 20490314 --due-date 20490315
  --folder out)

# The first half, whose trailer still ends the file but no longer agrees with
# its first payment (100.01, where the trailer's total counts 100.00): the
# library's continuation, which reads the tail only, would take it.
file(MAKE_DIRECTORY ${WORK}/out)
file(COPY ${DATA}/disagreeing_first_half.txt DESTINATION ${WORK}/out)
file(RENAME ${WORK}/out/disagreeing_first_half.txt ${WORK}/out/batch.txt)
remember(out/batch.txt)
run_vekbatch(write ${batch} --file batch --append second_half.csv)
expect_exit(1)
expect_stderr("\
option --file: \"batch\": the existing file cannot be continued: it does not end with a complete batch of this layout
out${SEP}batch.txt was left as it was.
")
expect_unchanged(out/batch.txt)

# Bank 38 writes the payee's name and the transaction code from the payment's
# own properties: they are in the file, as reading it back shows.
run_vekbatch(write --from-account 38-9000-1234560-00 --process-date 20490314
  --due-date 20490315 --name "Acme Ltd" --folder out --file wages first_half.csv)
expect_exit(0)
expect_stdout("Wrote out${SEP}wages.kbb (layout 38): 2 payments, total 350.50, hash total 40420383638\n")
run_vekbatch(inspect --csv out/wages.kbb)
expect_exit(0)
expect_stdout("account,amount,name,particulars,code,reference
1231400123452000,100.00,\"First Payee\",\"\",\"\",\"\"
0109020260186000,250.50,\"Second Payee\",\"\",\"\",\"\"
")
run_vekbatch(inspect out/wages.kbb)
expect_stdout_contains("\"First Payee\", \"\", \"\", \"\"; originator name \"Acme Ltd\"; transaction code \"50\"\n")
