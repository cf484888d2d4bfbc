# Exit statuses and messages for the command line and the payments file as a
# whole: 0 done, 1 refused, 2 a wrong command line.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/first_half.csv)
set(batch write --from-account 01-1840-0219931-00 --file pay --folder out)

run_vekbatch(--version)
expect_exit(0)
expect_stdout("vekbatch 1.2.0.10\n")

foreach(help_args "--help" "help")
  run_vekbatch(${help_args})
  expect_exit(0)
  expect_stdout_contains("check-account")
  expect_stdout_contains("Example:\n  vekbatch write --from-account")
endforeach()
foreach(help_args "write;--help" "help;write")
  run_vekbatch(${help_args})
  expect_exit(0)
  expect_stdout_contains("Usage: vekbatch write [OPTIONS] PAYMENTS.csv")
  expect_stdout_contains("--alternative-layout")
  expect_stdout_contains("Example:")
endforeach()
run_vekbatch(help check-account)
expect_exit(0)
expect_stdout_contains("vekbatch check-account --csv payments.csv")

# Wrong command lines.
foreach(args
    "" "frobnicate" "help;frobnicate" "write;first_half.csv"
    "write;--from-account;01-1840-0219931-00;first_half.csv"
    "${batch};--frm-account;x;first_half.csv" "${batch}" "check-account")
  run_vekbatch(${args})
  expect_exit(2)
  expect_stdout("")
  if(RUN_STDERR STREQUAL "")
    case_fail("a wrong command line must say what is wrong")
  endif()
endforeach()

# Options the tool checks itself.
run_vekbatch(${batch} --process-date 14/03/2049 --due-date 2049-3-15 first_half.csv)
expect_exit(1)
expect_stderr("\
option --process-date: \"14/03/2049\": write the date as YYYYMMDD or YYYY-MM-DD
option --due-date: \"2049-3-15\": write the date as YYYYMMDD or YYYY-MM-DD
No file written: 2 options refused.
")
run_vekbatch(write --from-account 01-1840-0219931-00 --file out/pay first_half.csv)
expect_exit(1)
expect_stderr("\
option --file: \"out/pay\": a file name only: give its folder with --folder
No file written: 1 option refused.
")
run_vekbatch(write --from-account 26-2500-1234590-001 --file pay first_half.csv)
expect_exit(1)
expect_stderr("\
option --from-account: \"26-2500-1234590-001\": no New Zealand bank has this bank number
No file written: 1 option refused.
")

# The payments file as a whole.
run_vekbatch(${batch} missing.csv)
expect_exit(1)
expect_stderr("missing.csv: cannot be read: No such file or directory\n")

file(WRITE ${WORK}/empty.csv "")
run_vekbatch(${batch} empty.csv)
expect_exit(1)
expect_stderr("empty.csv: holds no header row naming the columns account, amount, name, particulars, code and reference\n")

file(WRITE ${WORK}/header_only.csv "account,amount\r\n\r\n")
run_vekbatch(${batch} header_only.csv)
expect_exit(1)
expect_stderr("header_only.csv: holds no payments\n")

file(WRITE ${WORK}/bad_header.csv "\n\nAccount,amount,payee,name,NAME\n12-3140-0123452-00,1.00,x,y,z\n")
run_vekbatch(${batch} bad_header.csv)
expect_exit(1)
expect_stderr("\
bad_header.csv:3: unknown column \"payee\": the columns are account, amount, name, particulars, code and reference (--column names a column of another name, --ignore-column leaves one out, --ignore-other-columns leaves out every other)
bad_header.csv:3: column \"NAME\" is named twice
")

file(WRITE ${WORK}/no_amount.csv "name,account\nx,12-3140-0123452-00\n")
run_vekbatch(${batch} no_amount.csv)
expect_exit(1)
expect_stderr("no_amount.csv:1: the header row names no column \"amount\"\n")
expect_folder(out)
