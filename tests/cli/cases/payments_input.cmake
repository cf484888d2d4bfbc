# The payments file is read twice (checked, then written) and never held
# whole: the standard input, "-", is copied once to a temporary file; a NUL
# byte ends the reading, and a line longer than its limit is refused.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/layouts.csv)
set(batch --from-account 01-0902-0123456-00 --name "Kowhai Ltd" --particulars Payroll --code C1
  --reference "Mar 2049" --transaction-code 52 --process-date 2049-03-14
  --due-date 2049-03-15)

set(RUN_INPUT ${WORK}/layouts.csv)
run_vekbatch(write ${batch} --file pay --folder out -)
set(RUN_INPUT "")
expect_exit(0)
expect_stderr("")
expect_stdout("Wrote out${SEP}pay.txt (layout 01): 2 payments, total 2825.60, hash total 14031121100\n")
expect_file(out/pay.txt ${GOLDEN}/layouts/01.txt)

# A refused row read from the standard input is named by its line.
file(WRITE ${WORK}/refused.csv "account,amount\n01-0902-0260186-00,1.00\n01-0902-0260186-00,\"1,0\"\n")
set(RUN_INPUT ${WORK}/refused.csv)
run_vekbatch(write ${batch} --file refused --folder out -)
set(RUN_INPUT "")
expect_exit(1)
expect_stderr("-:3: column amount: \"1,0\": not an amount: write dollars with a point and one or \
two digits of cents (1845.20 or 1845.2), with a leading $ and commas between groups of three digits \
if you like ($1,845.20), or whole cents with --amounts-in-cents (184520), never with a comma as \
the decimal point
No file written: 1 of 2 payments refused.
")

# An endless line is refused at its limit, not read to its end.
file(WRITE ${WORK}/long.csv "account,amount\n")
string(REPEAT "x" 65537 long_line)
file(APPEND ${WORK}/long.csv "${long_line}\n")
run_vekbatch(write ${batch} --file long --folder out long.csv)
expect_exit(1)
expect_stderr("long.csv:2: the line is longer than 65,536 bytes, the most a line may hold\n")
expect_folder(out pay.txt)

if(WINDOWS)
  return()
endif()
# A device that never ends stops at its first NUL byte.
run_vekbatch(write ${batch} --file zero --folder out /dev/zero)
expect_exit(1)
expect_stderr("/dev/zero:1: holds a NUL byte, which no text may hold: it is not a CSV text file\n")
expect_folder(out pay.txt)
