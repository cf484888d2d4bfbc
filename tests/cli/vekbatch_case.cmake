# Helpers for vekbatch's end-to-end cases, run as `cmake -P` scripts by CTest.
# Each case runs the built tool in its own fresh folder WORK and checks its
# exit status, its exact output and the files it leaves. Given by CTest:
#   VEKBATCH  the tool; EMULATOR  what runs it on a cross build (or empty)
#   CONTINUE  a program that continues a batch file through the library
#   HOLD_LOCK  on Windows, a program that holds a lock file while a command runs
#   WINDOWS  1 when the tool is built for Windows
#   DATA, GOLDEN, EXAMPLES  input folders; WORK  the case's own folder
cmake_minimum_required(VERSION 3.20)

# The separator the tool puts between a folder and a file name in what it
# prints: a Windows build shows paths the Windows way.
if(WINDOWS)
  set(SEP "\\")
else()
  set(SEP "/")
endif()
# The same inside a JSON string, where a backslash is written twice.
string(REPLACE "\\" "\\\\" JSON_SEP "${SEP}")

# Wine as Debian ships it starts a program without its preloader, and now and
# then (about once in several thousand starts of a 64-bit program, several at
# once) it finds the place of its shared user data taken and ends with status
# 1 before the program has run a line. Such a run is started again, by
# run_vekbatch and by the cases that start several runs at once: WINE_ENV
# lets Wine say why (its other messages stay off), WINE_NOT_STARTED is what
# it says.
set(WINE_NOT_STARTED "failed to map the shared user data")
set(WINE_ENV "")
if(WINDOWS AND EMULATOR)
  set(WINE_ENV env WINEDEBUG=-all,err+virtual)
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Copies an input into WORK, so that reports name it by its short name.
function(case_input source)
  file(COPY "${source}" DESTINATION "${WORK}")
endfunction()

# Shows the details unwrapped, then stops the case.
function(case_fail)
  string(JOIN "" text ${ARGN})
  string(REPLACE ";" " " command "${RUN_ARGS}")
  message("${text}\n--- command: vekbatch ${command}\n"
          "--- stdout:\n${RUN_STDOUT}--- stderr:\n${RUN_STDERR}---")
  message(FATAL_ERROR "vekbatch case failed")
endfunction()

# Runs vekbatch with the given arguments in WORK; sets RUN_EXIT, RUN_STDOUT
# and RUN_STDERR (with CR LF turned into LF, as a Windows build writes them).
# With RUN_INPUT set, its file is the tool's standard input.
function(run_vekbatch)
  set(input "")
  if(RUN_INPUT)
    set(input INPUT_FILE "${RUN_INPUT}")
  endif()
  foreach(start RANGE 1 5)
    execute_process(
      COMMAND ${WINE_ENV} ${EMULATOR} "${VEKBATCH}" ${ARGN}
      WORKING_DIRECTORY "${WORK}"
      ${input}
      RESULT_VARIABLE exit
      OUTPUT_VARIABLE stdout
      ERROR_VARIABLE stderr)
    if(NOT WINE_ENV OR NOT stderr MATCHES "${WINE_NOT_STARTED}")
      break()
    endif()
  endforeach()
  string(REPLACE "\r\n" "\n" stdout "${stdout}")
  string(REPLACE "\r\n" "\n" stderr "${stderr}")
  set(RUN_ARGS "${ARGN}" PARENT_SCOPE)
  set(RUN_EXIT "${exit}" PARENT_SCOPE)
  set(RUN_STDOUT "${stdout}" PARENT_SCOPE)
  set(RUN_STDERR "${stderr}" PARENT_SCOPE)
endfunction()

function(expect_exit expected)
  if(NOT "${RUN_EXIT}" STREQUAL "${expected}")
    case_fail("exit status ${RUN_EXIT}, expected ${expected}")
  endif()
endfunction()

function(expect_stdout expected)
  if(NOT "${RUN_STDOUT}" STREQUAL "${expected}")
    case_fail("stdout differs; expected:\n${expected}")
  endif()
endfunction()

function(expect_stderr expected)
  if(NOT "${RUN_STDERR}" STREQUAL "${expected}")
    case_fail("stderr differs; expected:\n${expected}")
  endif()
endfunction()

# Passes when the text appears in stdout (for help texts, whose layout is
# CLI11's).
function(expect_stdout_contains expected)
  string(FIND "${RUN_STDOUT}" "${expected}" at)
  if(at EQUAL -1)
    case_fail("stdout lacks: ${expected}")
  endif()
endfunction()

# The file's bytes as text with CR and LF shown as \r and \n (a line break
# follows each \n). file(READ) without HEX would drop the CR of each CR LF.
function(show_bytes file out)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" length)
  set(text "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 2 pair)
    math(EXPR code "0x${pair}")
    if(code EQUAL 13)
      string(APPEND text "\\r")
    elseif(code EQUAL 10)
      string(APPEND text "\\n\n")
    elseif(code LESS 32 OR code GREATER 126)
      string(APPEND text "\\x${pair}")
    else()
      string(ASCII ${code} char)
      string(APPEND text "${char}")
    endif()
    math(EXPR at "${at} + 2")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# remember(file) and expect_unchanged(file): the file in WORK keeps its bytes.
function(remember relative)
  file(READ "${WORK}/${relative}" hex HEX)
  set_property(GLOBAL PROPERTY "remembered:${relative}" "${hex}")
endfunction()

function(expect_unchanged relative)
  get_property(before GLOBAL PROPERTY "remembered:${relative}")
  if(NOT EXISTS "${WORK}/${relative}")
    case_fail("${relative} is gone")
  endif()
  file(READ "${WORK}/${relative}" after HEX)
  if(NOT before STREQUAL after)
    case_fail("${relative} was changed")
  endif()
endfunction()

# The file in WORK equals the golden byte for byte.
function(expect_file relative golden)
  set(actual "${WORK}/${relative}")
  if(NOT EXISTS "${actual}")
    case_fail("${relative} was not written")
  endif()
  file(READ "${actual}" actual_hex HEX)
  file(READ "${golden}" golden_hex HEX)
  if(NOT actual_hex STREQUAL golden_hex)
    show_bytes("${actual}" actual_text)
    show_bytes("${golden}" golden_text)
    case_fail("${relative} differs from ${golden}\n--- written:\n${actual_text}\n"
              "--- expected:\n${golden_text}")
  endif()
endfunction()

# The folder in WORK holds exactly these names (hidden ones included), so a
# staging folder or half file left behind is caught. No names: the folder
# must not exist at all.
function(expect_folder relative)
  set(folder "${WORK}/${relative}")
  if(ARGC EQUAL 1)
    if(EXISTS "${folder}")
      case_fail("${relative} should not exist")
    endif()
    return()
  endif()
  file(GLOB names RELATIVE "${folder}" "${folder}/*" "${folder}/.*")
  list(SORT names)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT "${names}" STREQUAL "${expected}")
    case_fail("${relative} holds [${names}], expected [${expected}]")
  endif()
endfunction()

# As expect_file, for a layout that writes the time of writing: each
# "offset:length" of the masks (bytes of the file) must hold digits only, and
# is compared as if it held the golden's bytes there.
function(expect_file_masked relative golden masks)
  set(actual "${WORK}/${relative}")
  if(NOT EXISTS "${actual}")
    case_fail("${relative} was not written")
  endif()
  file(READ "${actual}" actual_hex HEX)
  file(READ "${golden}" golden_hex HEX)
  foreach(mask IN LISTS masks)
    string(REPLACE ":" ";" mask "${mask}")
    list(GET mask 0 offset)
    list(GET mask 1 length)
    math(EXPR at "${offset} * 2")
    math(EXPR hex_length "${length} * 2")
    string(SUBSTRING "${actual_hex}" ${at} ${hex_length} written)
    string(LENGTH "${written}" written_length)
    if(NOT written MATCHES "^(3[0-9])+$" OR NOT written_length EQUAL hex_length)
      case_fail("${relative}: bytes ${offset}-${length} are not ${length} digits")
    endif()
    string(SUBSTRING "${golden_hex}" ${at} ${hex_length} expected)
    string(SUBSTRING "${actual_hex}" 0 ${at} before)
    math(EXPR after "${at} + ${hex_length}")
    string(SUBSTRING "${actual_hex}" ${after} -1 rest)
    set(actual_hex "${before}${expected}${rest}")
  endforeach()
  if(NOT actual_hex STREQUAL golden_hex)
    show_bytes("${actual}" actual_text)
    show_bytes("${golden}" golden_text)
    case_fail("${relative} differs from ${golden} (outside its time of writing)\n"
              "--- written:\n${actual_text}\n--- expected:\n${golden_text}")
  endif()
endfunction()
