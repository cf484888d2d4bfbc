# An account whose suffix is 100 or more, in a layout whose field holds only
# the suffix's last two digits, would be written as another account: the
# library refuses it naming its layout, the tool names the account (the
# payment's row, or --from-account) and writes no file. The same originating account in a layout that holds all three suffix
# digits is written whole.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
file(WRITE ${WORK}/pay.csv "account,amount\n12-3140-0123452-00,1.00\n08-6523-1954520-125,2.00\n")

set(dates --process-date 2049-03-14 --due-date 2049-03-15)
set(suffix "the suffix, 100 or more, does not fit layout")
set(two_digits "which holds two suffix digits")

run_vekbatch(write --from-account 06-0501-1234560-00 ${dates} --file pay --folder out pay.csv)
expect_exit(1)
expect_stdout("")
expect_stderr("\
pay.csv:3: column account: \"08-6523-1954520-125\": ${suffix} 06, ${two_digits}
out${SEP}pay.blk: no file written.
")
expect_folder(out)

run_vekbatch(write --from-account 08-6523-1954520-125 ${dates} --file pay.mt9 --folder out pay.csv)
expect_exit(1)
expect_stdout("")
expect_stderr("\
option --from-account: \"08-6523-1954520-125\": ${suffix} mt9, ${two_digits}
out${SEP}pay.mt9: no file written.
")
expect_folder(out)

run_vekbatch(write --from-account 02-0123-9999999-125 ${dates} --file pay --folder out pay.csv)
expect_exit(1)
expect_stderr("\
option --from-account: \"02-0123-9999999-125\": ${suffix} 02csv, ${two_digits}
out${SEP}pay.afi: no file written.
")
expect_folder(out)

run_vekbatch(write --from-account 02-0123-9999999-125 --alternative-layout ${dates} --file pay
  --folder out --quiet pay.csv)
expect_exit(0)
expect_folder(out pay.dat)
file(READ ${WORK}/out/pay.dat written)
string(FIND "${written}" "0020123099999990125N" at)
if(at EQUAL -1)
  case_fail("pay.dat does not hold the originating account's 18-digit form, suffix 125")
endif()
