# --append continues an existing batch file: the second half written onto the
# first gives the file of the whole batch. A file that does not end with a
# trailer of the layout is refused and keeps its bytes.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/first_half.csv)
case_input(${DATA}/second_half.csv)
set(batch --from-account 01-1840-0219931-00 --process-date 20490314
  --due-date 20490315 --folder out)

# Appending to a file that does not exist yet starts it.
run_vekbatch(write ${batch} --file batch --append first_half.csv)
expect_exit(0)
expect_stdout("Wrote out/batch.txt (layout bank 01): 2 payments, total 350.50, hash total 40420383638\n")

run_vekbatch(write ${batch} --file batch --append second_half.csv)
expect_exit(0)
expect_stdout("Added 2 payments, total 1075.25, to out/batch.txt (layout bank 01)\n")
expect_stderr("")
expect_file(out/batch.txt ${GOLDEN}/appended_bank01.txt)
expect_folder(out batch.txt)

file(WRITE ${WORK}/out/damaged.txt "not a batch file\r\n")
remember(out/damaged.txt)
run_vekbatch(write ${batch} --file damaged --append second_half.csv)
expect_exit(1)
expect_stdout("")
expect_stderr("\
option --file: \"damaged\": the existing file cannot be continued: it does not end with a complete batch of this layout
out/damaged.txt was left as it was.
")
expect_unchanged(out/damaged.txt)
expect_folder(out batch.txt damaged.txt)
