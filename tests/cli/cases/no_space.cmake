# A full disk is named as such at every step that meets it: the payments, the
# trailer, the journal of a continued file and its staged copy (written by the
# library), and the staging folder and the copy of a file to continue (made
# by the tool). Each case fills a small file system of its own, mounted in a
# user namespace (unshare -rm), so that its sizes are the same on every
# machine; where none can be mounted the case is reported as not run.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)

if(NOT INSIDE)
  find_program(unshare_program unshare)
  if(unshare_program)
    execute_process(COMMAND ${unshare_program} -rm sh -c "mount -t tmpfs -o size=8k tmpfs '${WORK}'"
      RESULT_VARIABLE mountable OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(NOT unshare_program OR NOT mountable EQUAL 0)
    message("no small file system can be made here: unshare -rm and a tmpfs mount are needed")
    return()
  endif()
  execute_process(
    COMMAND ${unshare_program} -rm ${CMAKE_COMMAND} -DINSIDE=1 -DVEKBATCH=${VEKBATCH}
      -DCONTINUE=${CONTINUE} -DEMULATOR=${EMULATOR} -DWINDOWS=${WINDOWS} -DDATA=${DATA}
      -DGOLDEN=${GOLDEN} -DEXAMPLES=${EXAMPLES} -DWORK=${WORK} -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE inside)
  if(NOT inside EQUAL 0)
    message(FATAL_ERROR "vekbatch case failed")
  endif()
  return()
endif()

# Under Wine the files are opened by the Wine server, which must so run in
# this namespace, where the small file systems are mounted. The Wine prefix is
# covered here by an overlay: another device, so Wine starts a server of its
# own for it, and what that server writes into the prefix goes to the
# overlay's upper folder in WORK. The server stays up between the runs and its
# processes are started on no pipe of a run, which would wait for them.
if(WINDOWS)
  set(prefix "$ENV{WINEPREFIX}")
  if(prefix STREQUAL "")
    set(prefix "$ENV{HOME}/.wine")
  endif()
  set(overlay ${WORK}/wine-overlay)
  file(MAKE_DIRECTORY ${overlay}/upper ${overlay}/work)
  execute_process(COMMAND mount -t overlay overlay
    -o lowerdir=${prefix},upperdir=${overlay}/upper,workdir=${overlay}/work ${prefix}
    RESULT_VARIABLE covered)
  if(NOT covered EQUAL 0)
    case_fail("the Wine prefix ${prefix} cannot be covered by an overlay here")
  endif()
  execute_process(COMMAND wineserver -p10 INPUT_FILE /dev/null OUTPUT_FILE /dev/null
    ERROR_FILE /dev/null)
  execute_process(COMMAND ${EMULATOR} cmd /c exit INPUT_FILE /dev/null OUTPUT_FILE /dev/null
    ERROR_FILE /dev/null)
endif()

set(options write --from-account 01-1840-0219931-00 --process-date 20490314
  --due-date 20490315 --folder small --file batch --quiet)
set(target "small${SEP}batch.txt")

# `count` payments of 1.00 to one account, the payee's name `name`.
function(payments file count name)
  set(text "account,amount,name\n")
  foreach(n RANGE 1 ${count})
    string(APPEND text "12-3140-0123452-00,1.00,${name}\n")
  endforeach()
  file(WRITE ${WORK}/${file} "${text}")
endfunction()

# A fresh file system of `size` (and at most `inodes` files, if given).
function(small_file_system size)
  execute_process(COMMAND umount ${WORK}/small ERROR_QUIET)
  file(MAKE_DIRECTORY ${WORK}/small)
  set(mount_options "size=${size}")
  if(ARGC GREATER 1)
    string(APPEND mount_options ",nr_inodes=${ARGV1}")
  endif()
  execute_process(COMMAND mount -t tmpfs -o ${mount_options} tmpfs ${WORK}/small
    RESULT_VARIABLE mounted)
  if(NOT mounted EQUAL 0)
    case_fail("the small file system cannot be mounted")
  endif()
endfunction()

# A file of `kib` KiB that takes the space a step is to find missing.
function(fill kib)
  string(REPEAT "x" 1024 block)
  string(REPEAT "${block}" ${kib} bytes)
  file(WRITE ${WORK}/small/filler "${bytes}")
endfunction()

# A new file: a payment, then the trailer, that finds the disk full. 8 KiB
# hold the header, 198 payments of 42 bytes and their trailer.
small_file_system(8k)
payments(many.csv 240 PPPPP)
run_vekbatch(${options} many.csv)
expect_exit(1)
if(NOT RUN_STDERR MATCHES "^many.csv:[0-9]+: the payment cannot be written to the file \"small[/\\]batch.txt\": no space left on device\nsmall[/\\]batch.txt: no file written.\n$")
  case_fail("the payment that found the disk full does not say so")
endif()
payments(trailer.csv 199 PPPPP)
run_vekbatch(${options} trailer.csv)
expect_exit(1)
expect_stderr("\
${target}: the trailer cannot be written to the file \"${target}\": no space left on device
${target}: no file written.
")
file(GLOB left RELATIVE ${WORK}/small ${WORK}/small/* ${WORK}/small/.*)
if(left)
  case_fail("small holds [${left}] after two refused runs")
endif()

# A file continued: 64 KiB hold the file of 420 payments (about 15.6 KB) and,
# as the space left shrinks, its copy in the staging folder without all the
# new payments, its copy without its journal, or not even its copy.
small_file_system(64k)
payments(start.csv 420 P)
run_vekbatch(${options} --replace start.csv)
expect_exit(0)
payments(more.csv 420 P)
foreach(row
    "26|more.csv:24: the payment cannot be written to the file \"${target}\": no space left on device\n${target} was left as it was.\n"
    "30|the journal beside the file (${target}.vekjournal) cannot be written: no space left on device\n${target} was left as it was.\n"
    "35|${target}: cannot be copied to continue it: no space left on device\n")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 kib)
  list(GET row 1 expected)
  file(REMOVE ${WORK}/small/filler)
  run_vekbatch(${options} --replace start.csv)
  expect_exit(0)
  fill(${kib})
  remember(small/batch.txt)
  run_vekbatch(${options} --append more.csv)
  expect_exit(1)
  expect_stderr("${expected}")
  expect_unchanged(small/batch.txt)
  expect_folder(small batch.txt filler)
endforeach()

# No file left to make: the staging folder cannot be made.
small_file_system(64k 3)
file(WRITE ${WORK}/small/one "")
file(WRITE ${WORK}/small/two "")
run_vekbatch(${options} start.csv)
expect_exit(1)
expect_stderr("\
${target}: cannot write in its folder: no space left on device
")
expect_folder(small one two)
if(WINDOWS)
  execute_process(COMMAND wineserver -k)
endif()
