# Two runs of write --append and a payroll program continuing the file
# through the library, all on one batch file at the same moment, 200 times:
# every batch ends up in the file, each whole and once, whatever order the
# three take. A writer that finds the file held is refused at once, saying
# "another run", and tries again, as its user would; any other refusal, a
# lost or doubled batch, a file that is no complete batch, a journal or a
# staging folder left behind fails the case.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
find_program(sh_program sh)
if(NOT sh_program)
  case_fail("sh is needed to run a writer again when it is refused")
endif()
set(options --from-account 01-1840-0219931-00 --process-date 20490314 --due-date 20490315
  --folder out --file batch)
file(WRITE ${WORK}/start.csv "account,amount\n12-3140-0123452-00,1.00\n")
file(WRITE ${WORK}/a.csv "account,amount\n12-3140-0123452-00,10.00\n01-0902-0260186-00,11.00\n")
file(WRITE ${WORK}/b.csv "account,amount\n12-3140-0123452-00,20.00\n01-0902-0260186-00,21.00\n")

# A tool run that tries again for as long as it is refused because another
# writer holds the file, after a moment's pause that leaves the processor
# to the holder; its last refusal is kept in NAME.err, and each refusal adds
# a line to the file "tries". A run Wine could not start is started again
# and adds a line to "not_started".
string(REPLACE ";" " " emulator "${WINE_ENV};${EMULATOR}")
function(tool_writer payments out)
  string(REPLACE ";" " " args "${options}")
  # Lines, not ";", since the command is a CMake list.
  set(${out} ${sh_program} -c "
n=0
until ${emulator} \"${VEKBATCH}\" write ${args} --append --quiet ${payments}.csv 2> ${payments}.err
do
  if grep -q '${WINE_NOT_STARTED}' ${payments}.err
  then
    echo ${payments} >> not_started
  else
    grep -q 'another run' ${payments}.err || exit 1
    echo refused >> tries
  fi
  sleep 0.01
  n=$((n + 1))
  test $n -lt 2000 || exit 1
done" PARENT_SCOPE)
endfunction()
tool_writer(a run_a)
tool_writer(b run_b)
# The payroll program, which tries again itself while the file is held; its
# message, when it fails, on the standard error.
set(run_library ${sh_program} -c "
n=0
until ${emulator} \"${CONTINUE}\" out batch.txt 1 7.00 retry 2> library.err
do
  status=$?
  if ! grep -q '${WINE_NOT_STARTED}' library.err || test $n -ge 100
  then
    cat library.err >&2
    exit $status
  fi
  echo library >> not_started
  n=$((n + 1))
done")

# The file every trial starts from, made once and copied in (the copy of a
# file removed first: file(COPY) keeps a file of the same time).
run_vekbatch(write ${options} --quiet start.csv)
expect_exit(0)
file(MAKE_DIRECTORY ${WORK}/start)
file(RENAME ${WORK}/out/batch.txt ${WORK}/start/batch.txt)
function(start_file)
  file(REMOVE ${WORK}/out/batch.txt)
  file(COPY ${WORK}/start/batch.txt DESTINATION ${WORK}/out)
endfunction()

# The files the start may become: the three batches one after the other, in
# each of the six orders, each checked once to be a complete batch holding
# the start and then the three batches' amounts in that order.
set(files "")
foreach(order "a;b;lib" "a;lib;b" "b;a;lib" "b;lib;a" "lib;a;b" "lib;b;a")
  start_file()
  set(amounts "1.00")
  foreach(batch ${order})
    if(batch STREQUAL "lib")
      execute_process(COMMAND ${EMULATOR} ${CONTINUE} out batch.txt 1 7.00
        WORKING_DIRECTORY ${WORK} RESULT_VARIABLE exit)
      string(APPEND amounts ",7.00")
    else()
      run_vekbatch(write ${options} --append --quiet ${batch}.csv)
      set(exit ${RUN_EXIT})
      if(batch STREQUAL "a")
        string(APPEND amounts ",10.00,11.00")
      else()
        string(APPEND amounts ",20.00,21.00")
      endif()
    endif()
    if(NOT exit EQUAL 0)
      case_fail("writing ${batch} after the others ended with ${exit}")
    endif()
  endforeach()
  run_vekbatch(inspect --csv out/batch.txt)
  expect_exit(0)
  string(REGEX MATCHALL "\n[0-9]+,[0-9.]+" rows "${RUN_STDOUT}")
  string(REGEX REPLACE "\n[0-9]+," "" held "${rows}")
  string(REPLACE ";" "," held "${held}")
  if(NOT held STREQUAL amounts)
    case_fail("${order} one after the other gave the amounts ${held}")
  endif()
  file(READ ${WORK}/out/batch.txt bytes HEX)
  list(APPEND files "${bytes}")
endforeach()

set(trials 200)
file(WRITE ${WORK}/tries "")
file(WRITE ${WORK}/not_started "")
foreach(trial RANGE 1 ${trials})
  start_file()
  execute_process(
    COMMAND ${run_a}
    COMMAND ${run_b}
    COMMAND ${run_library}
    WORKING_DIRECTORY ${WORK}
    RESULTS_VARIABLE exits
    OUTPUT_VARIABLE RUN_STDOUT
    ERROR_VARIABLE RUN_STDERR)
  set(RUN_ARGS "trial ${trial}: two write --append and a library continuation at once")
  if(NOT exits STREQUAL "0;0;0")
    file(READ ${WORK}/a.err a_err)
    file(READ ${WORK}/b.err b_err)
    case_fail("exit statuses ${exits}\n--- a: ${a_err}--- b: ${b_err}")
  endif()
  file(READ ${WORK}/out/batch.txt bytes HEX)
  if(NOT bytes IN_LIST files)
    run_vekbatch(inspect out/batch.txt)
    case_fail("the file is not the three batches one after the other:\n${RUN_STDOUT}")
  endif()
  expect_folder(out batch.txt)
endforeach()
file(STRINGS ${WORK}/tries refusals)
list(LENGTH refusals tool_retries)
file(STRINGS ${WORK}/not_started not_started)
list(LENGTH not_started restarts)
message(STATUS "${trials} trials: the tool's runs were refused and tried again ${tool_retries} "
  "times; ${restarts} runs that Wine could not start were started again")
