# A run killed while it wrote leaves its staging folder (".vekbatch-" and a
# number) beside the target; the next run that writes into that folder
# removes every one whose run is gone: its lock is held by no process, or it
# never got its lock and is older than any run. A folder in use, names not of
# this form and a folder no run of the tool made (one others may enter, which
# in a shared folder may be another user's or planted) stay.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/layouts.csv)
# A POSIX run holds its lock with flock(2), as flock(1) does; a Windows run
# keeps its lock file open with no sharing, as HOLD_LOCK does.
set(programs touch)
if(NOT WINDOWS)
  list(APPEND programs flock)
endif()
foreach(program ${programs})
  find_program(${program}_program ${program})
  if(NOT ${program}_program)
    case_fail("${program} is needed to make the leftovers of killed runs")
  endif()
endforeach()

# 666 is open to others, as no run makes its folder. A Windows folder has no
# such mode to tell it from one the tool made: it is made on POSIX only.
set(open_folder .vekbatch-666)
if(WINDOWS)
  set(open_folder "")
endif()
file(MAKE_DIRECTORY ${WORK}/out)
foreach(name .vekbatch-111 .vekbatch-222 .vekbatch-333 .vekbatch-444 .vekbatch-55x ${open_folder})
  file(WRITE ${WORK}/out/${name}/pay.txt "1,,,,,,20490315,20490314,\r\n2,0109020260186000,")
  if(NOT name STREQUAL ".vekbatch-666")
    file(CHMOD ${WORK}/out/${name} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endif()
endforeach()
# 111, 333 and 666 hold a lock file; only 333's run is still running.
foreach(name .vekbatch-111 .vekbatch-333 ${open_folder})
  file(WRITE ${WORK}/out/${name}/lock "")
endforeach()
# 222 and 444 never got their lock; 222 is an hour old.
execute_process(COMMAND ${touch_program} -d "1 hour ago" ${WORK}/out/.vekbatch-222
  ${WORK}/out/.vekbatch-55x)

if(WINDOWS)
  set(EMULATOR ${EMULATOR} ${HOLD_LOCK} ${WORK}/out/.vekbatch-333/lock)
else()
  set(EMULATOR ${flock_program} ${WORK}/out/.vekbatch-333/lock ${EMULATOR})
endif()
run_vekbatch(write --from-account 01-0902-0123456-00 --process-date 2049-03-14
  --due-date 2049-03-15 --file pay --folder out layouts.csv)
expect_exit(0)
expect_stderr("")
expect_folder(out pay.txt .vekbatch-333 .vekbatch-444 .vekbatch-55x ${open_folder})
