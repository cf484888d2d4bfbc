# A file or folder name holding a control character is a wrong command line:
# "a<LF>b" would be reported as a name that is not the one on the disk, and
# an escape could steer the terminal that shows the report.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/first_half.csv)
set(batch write --from-account 01-1840-0219931-00 --process-date 20490314 --due-date 20490315)

string(ASCII 10 lf)
string(ASCII 9 tab)
string(ASCII 13 cr)
string(ASCII 27 escape)
string(ASCII 127 delete)
set(rejected
  "--file|a${lf}b|\"a\\nb\""
  "--file|pay${cr}|\"pay\\r\""
  "--file|${escape}cpay|\"\\x1bcpay\""
  "--file|pay${delete}|\"pay\\x7f\""
  "--folder|out${tab}2|\"out\\t2\""
  "--folder|out${lf}x|\"out\\nx\"")
foreach(row IN LISTS rejected)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 option)
  list(GET row 1 value)
  list(GET row 2 shown)
  if(option STREQUAL "--file")
    run_vekbatch(${batch} --folder out --file "${value}" first_half.csv)
  else()
    run_vekbatch(${batch} --folder "${value}" --file pay first_half.csv)
  endif()
  expect_exit(2)
  expect_stdout("")
  expect_stderr("${option}: ${shown} holds a control character (a line break, a tab or the like), which a name here may not hold\nRun with --help for more information.\n")
  expect_folder(. first_half.csv)
endforeach()

# Blanks and letters outside ASCII are no control characters. ("ā" in UTF-8
# holds the byte 0x81, which is no C1 control either.)
if(NOT WINDOWS)
  run_vekbatch(${batch} --folder "out put" --file "pāy 1" first_half.csv)
  expect_exit(0)
  expect_folder("out put" "pāy 1.txt")
  return()
endif()
# The Windows tool gives names to the library in the ANSI code page (1252
# under Wine here): a name the code page holds is written as given; one with
# a letter it cannot hold ("ā") is refused, not written as a near letter
# that would name another file.
run_vekbatch(${batch} --folder "out put" --file "pé 1" first_half.csv)
expect_exit(0)
expect_folder("out put" "pé 1.txt")
run_vekbatch(${batch} --folder out --file "pāy 1" first_half.csv)
expect_exit(2)
expect_stdout("")
expect_stderr("vekbatch: argument \"p?y 1\": holds a character that the Windows code page 1252 cannot hold (shown as \"?\"); names and texts reach the library in that code page, and a near letter in its place would name another file: give it in the code page's characters\n")
expect_folder(out)
