# Appends that could lose or mix batches. Two runs of write --append on one
# batch file at the same moment: both batches end up in the file, one after
# the other, or the second is refused with a message and adds nothing; neither
# is ever lost unreported. A file begun for another originating account is
# not continued.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/first_half.csv)
case_input(${DATA}/second_half.csv)
set(batch --from-account 01-1840-0219931-00 --process-date 20490314 --due-date 20490315
  --folder out --file batch --append)

# The file that starts every trial: the first half on its own.
set(begin ${batch})
list(REMOVE_ITEM begin --append)
function(start_file)
  file(REMOVE ${WORK}/out/batch.txt)
  run_vekbatch(write ${begin} first_half.csv)
  expect_exit(0)
endfunction()

# The file the start becomes with these runs, made one after the other.
function(sequential out)
  start_file()
  foreach(payments ${ARGN})
    run_vekbatch(write ${batch} ${payments})
    expect_exit(0)
  endforeach()
  file(READ ${WORK}/out/batch.txt hex HEX)
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

sequential(only_first first_half.csv)
sequential(only_second second_half.csv)
sequential(second_after_first first_half.csv second_half.csv)
sequential(first_after_second second_half.csv first_half.csv)

set(trials 20)
set(refused 0)
set(not_started 0)
set(trial 0)
while(trial LESS trials)
  start_file()
  # Two commands of one execute_process run at the same time, the first's
  # output piped to the second: --quiet, so that neither writes to the pipe.
  execute_process(
    COMMAND ${WINE_ENV} ${EMULATOR} "${VEKBATCH}" write ${batch} --quiet first_half.csv
    COMMAND ${WINE_ENV} ${EMULATOR} "${VEKBATCH}" write ${batch} --quiet second_half.csv
    WORKING_DIRECTORY "${WORK}"
    RESULTS_VARIABLE exits
    OUTPUT_VARIABLE RUN_STDOUT
    ERROR_VARIABLE RUN_STDERR)
  # A run Wine could not start makes no trial of two at once: it is made again.
  if(WINE_ENV AND RUN_STDERR MATCHES "${WINE_NOT_STARTED}")
    math(EXPR not_started "${not_started} + 1")
    if(not_started GREATER trials)
      case_fail("Wine could not start a run ${not_started} times")
    endif()
    continue()
  endif()
  math(EXPR trial "${trial} + 1")
  set(RUN_ARGS "two runs at once, trial ${trial}")
  file(READ ${WORK}/out/batch.txt after HEX)
  if(exits STREQUAL "0;0")
    if(NOT after STREQUAL second_after_first AND NOT after STREQUAL first_after_second)
      case_fail("both runs said they succeeded, but the file does not hold both batches")
    endif()
  elseif(exits STREQUAL "0;1" OR exits STREQUAL "1;0")
    math(EXPR refused "${refused} + 1")
    if(exits STREQUAL "0;1")
      set(expected "${only_first}")
    else()
      set(expected "${only_second}")
    endif()
    if(NOT after STREQUAL expected)
      case_fail("one run was refused, but the file is not the other's batch")
    endif()
    if(NOT RUN_STDERR MATCHES "another run")
      case_fail("the refused run does not say why")
    endif()
  else()
    case_fail("exit statuses ${exits}")
  endif()
  expect_folder(out batch.txt)
endwhile()
message(STATUS "${trials} trials of two runs at once: ${refused} with one refused; "
  "${not_started} made again because Wine could not start a run")

# pc1 holds the originating account in its header: another account is refused
# with the option that names it, and the file keeps its bytes.
run_vekbatch(write --from-account 01-1840-0219931-00 --process-date 20490314 --due-date 20490315
  --folder out --file other --alternative-layout first_half.csv)
expect_exit(0)
remember(out/other.pc1)
run_vekbatch(write --from-account 01-0902-0260186-00 --process-date 20490314 --due-date 20490315
  --folder out --file other --alternative-layout --append second_half.csv)
expect_exit(1)
expect_stdout("")
expect_stderr("\
option --from-account: \"01-0902-0260186-00\": the file to continue was begun for another originating account
out${SEP}other.pc1 was left as it was.
")
expect_unchanged(out/other.pc1)
expect_folder(out batch.txt other.pc1)
