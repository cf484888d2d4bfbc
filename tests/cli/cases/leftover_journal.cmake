# A continuation that did not finish (its process ended after some payments,
# before the trailer) leaves its journal beside the batch file. write lets the
# library put the file back from it before continuing or replacing the file,
# so that no later continuation undoes this run's batch; a journal the library
# will not apply stops the run, named with what to do. inspect says a journal
# is beside the file, naming it.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/first_half.csv)
case_input(${DATA}/second_half.csv)
set(options write --from-account 01-1840-0219931-00 --process-date 20490314 --due-date 20490315
  --folder out)
set(batch ${options} --file batch)
set(journal "out${SEP}batch.txt.vekjournal")
set(put_back "out${SEP}batch.txt: a continuation of it had not finished: the library put back the batch it continued from its journal \"${journal}\" before this run\n")

# The payroll program's run that ends unfinished: one payment over the trailer.
function(unfinished_continuation)
  execute_process(COMMAND ${EMULATOR} ${CONTINUE} out batch.txt 1 7.00 unfinished
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE exit)
  if(NOT exit EQUAL 0 OR NOT EXISTS ${WORK}/out/batch.txt.vekjournal)
    case_fail("the unfinished continuation left no journal (exit ${exit})")
  endif()
endfunction()

run_vekbatch(${batch} first_half.csv)
expect_exit(0)
file(COPY ${WORK}/out/batch.txt DESTINATION ${WORK}/first)
run_vekbatch(${options} --file whole first_half.csv)
run_vekbatch(${options} --file whole --append second_half.csv)
expect_exit(0)

unfinished_continuation()
run_vekbatch(inspect out/batch.txt)
expect_exit(1)
string(FIND "${RUN_STDOUT}" "  problem: line 5: the trailer is missing: the file is unfinished; a continuation of this file did not finish (out/batch.txt.vekjournal is beside it): the next continuation of the file, by the library or vekbatch write, puts back the batch it continued\n" at)
if(at EQUAL -1)
  case_fail("inspect does not name the journal")
endif()

# --append: the file put back, then continued: the unfinished run's payment is
# gone, as it would be after the library's own next continuation. So too
# when the run ended after its trailer was written, before its journal was
# removed: the file reads whole, but the journal would undo this run's batch.
foreach(ended "before its trailer" "after its trailer")
  if(ended STREQUAL "after its trailer")
    file(REMOVE ${WORK}/out/batch.txt)  # file(COPY) keeps a file of the same time
    file(COPY ${WORK}/first/batch.txt DESTINATION ${WORK}/out)
    unfinished_continuation()
    file(APPEND ${WORK}/out/batch.txt "3,35750,3,71820507090\r\n")
    run_vekbatch(inspect out/batch.txt)
    expect_exit(1)
    string(FIND "${RUN_STDOUT}" "out/batch.txt.vekjournal" at)
    if(at EQUAL -1)
      case_fail("inspect of a whole file with a journal beside it does not name the journal")
    endif()
  endif()
  run_vekbatch(${batch} --append second_half.csv)
  expect_exit(0)
  expect_stderr("${put_back}")
  expect_stdout("Added 2 payments, total 1075.25, to out${SEP}batch.txt (layout 01); its trailer: count 4, total 1425.75, hash total 70130847494; layout 01 writes no originating account, so the file cannot show which account it was begun for\n")
  expect_file(out/batch.txt ${WORK}/out/whole.txt)
  expect_folder(out batch.txt whole.txt)
endforeach()

# --replace: no journal is left beside the new file.
file(REMOVE ${WORK}/out/batch.txt)
file(COPY ${WORK}/first/batch.txt DESTINATION ${WORK}/out)
unfinished_continuation()
run_vekbatch(${batch} --replace first_half.csv)
expect_exit(0)
expect_stderr("${put_back}")
expect_file(out/batch.txt ${WORK}/first/batch.txt)
expect_folder(out batch.txt whole.txt)

# A journal the library does not apply (damaged, or one that users other than
# its owner may write) stays, and so does the file.
foreach(mode --append --replace)
  file(WRITE ${WORK}/out/batch.txt.vekjournal "not a journal")
  remember(out/batch.txt)
  run_vekbatch(${batch} ${mode} second_half.csv)
  expect_exit(1)
  expect_stdout("")
  if(NOT RUN_STDERR MATCHES "^out[/\\]batch\\.txt: the journal beside the file \\([^)]*batch\\.txt\\.vekjournal\\) cannot be applied: it is damaged; the file and the journal are left as they are: look at the journal's owner and the file \\(vekbatch inspect\\), move the journal into a folder of your own \\(the manual's section 10 says what to do\\), then run again\nout[/\\]batch\\.txt was left as it was\\.\n$")
    case_fail("the journal the library refused is not named with what to do")
  endif()
  expect_unchanged(out/batch.txt)
  expect_folder(out batch.txt batch.txt.vekjournal whole.txt)
endforeach()

# In the current folder (no --folder) too.
file(COPY ${WORK}/first/batch.txt DESTINATION ${WORK}/here)
file(WRITE ${WORK}/here/batch.txt.vekjournal "not a journal")
file(REMOVE ${WORK}/here/first_half.csv)
execute_process(COMMAND ${EMULATOR} ${VEKBATCH} write --from-account 01-1840-0219931-00
    --process-date 20490314 --due-date 20490315 --file batch --append ../first_half.csv
  WORKING_DIRECTORY ${WORK}/here RESULT_VARIABLE RUN_EXIT ERROR_VARIABLE RUN_STDERR)
expect_exit(1)
if(NOT RUN_STDERR MATCHES "^batch\\.txt: the journal beside the file \\([^)]*batch\\.txt\\.vekjournal\\) cannot be applied: it is damaged;")
  case_fail("the journal in the current folder is not the one the library was asked about")
endif()
expect_folder(here batch.txt batch.txt.vekjournal)

# A dry run changes no file: it says what the real run will do.
run_vekbatch(${batch} --append --dry-run second_half.csv)
expect_exit(1)
expect_stderr("\
out${SEP}batch.txt: a continuation's journal, \"${journal}\", is beside it: a run without --dry-run lets the library put the file back first
out${SEP}batch.txt was left as it was.
")
expect_unchanged(out/batch.txt)

# A journal beside no file puts back nothing.
file(REMOVE ${WORK}/out/batch.txt)
run_vekbatch(${batch} first_half.csv)
expect_exit(1)
expect_stderr("\
out${SEP}batch.txt: a continuation's journal, \"${journal}\", is beside no file: it puts back nothing; move it into a folder of your own, then run again
out${SEP}batch.txt: no file written.
")
expect_folder(out batch.txt.vekjournal whole.txt)

# A journal beside the file that a link at the name leads to (POSIX links).
if(WINDOWS)
  return()
endif()
file(REMOVE ${WORK}/out/batch.txt.vekjournal)
file(MAKE_DIRECTORY ${WORK}/elsewhere)
file(COPY ${WORK}/first/batch.txt DESTINATION ${WORK}/elsewhere)
file(WRITE ${WORK}/elsewhere/batch.txt.vekjournal "not a journal")
file(CREATE_LINK ../elsewhere/batch.txt ${WORK}/out/batch.txt SYMBOLIC)
run_vekbatch(${batch} --replace first_half.csv)
expect_exit(1)
expect_stderr("\
out${SEP}batch.txt: a continuation's journal, \"${WORK}/elsewhere/batch.txt.vekjournal\", is beside the file it leads to: look at the journal's owner and the file (vekbatch inspect), move the journal into a folder of your own (the manual's section 10 says what to do), then run again
out${SEP}batch.txt was left as it was.
")
