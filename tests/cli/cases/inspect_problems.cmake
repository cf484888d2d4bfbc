# What inspect says of a file that is not a complete, consistent batch, of a
# consistent but suspicious one, and of a wrong command line.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/suspicious.csv)
case_input(${DATA}/disagreeing.tsb)
case_input(${DATA}/cut.txt)

# Bank 12 records: a due date long past, a payment twice, a zero amount, an
# account failing its check digits with a name outside ASCII. Warnings change
# the exit status only with --strict.
run_vekbatch(inspect suspicious.csv)
expect_exit(0)
expect_stdout_contains("  totals as computed: count 4, total 11.00, hash 03221604920
  warning: the due date 20200102 is already past
  warning: line 2: the same account and amount as an earlier payment: 12-3140-0123452-000 5.00
  warning: line 3: the amount is zero
  warning: line 4: the account 12-3140-0123456-000 fails its check digits
  warning: line 4: a text holds bytes outside ASCII
")
run_vekbatch(inspect --strict suspicious.csv)
expect_exit(1)
run_vekbatch(inspect --json suspicious.csv)
expect_stdout_contains("\"name\":\"Caf\\u00e9\"")
expect_stdout_contains("{\"line\":null,\"text\":\"the due date 20200102 is already past\"}")

# A bank 38 file written elsewhere, complete and consistent, whose payments
# lack the transaction code or the payee's name that the library always
# writes.
file(WRITE ${WORK}/bare.kbb "1,,0,,3890001234560000,7,900615,900615,,\r
2,0109020260186000,,1000,,,,,,,,,,\r
2,1231400123452000,50,500,J Smith,,,,,,,,,\r
2,0865231954520001,52,10000,,,,,,,,,,\r
3,11500,3,05652338158\r
")
run_vekbatch(inspect bare.kbb)
expect_exit(0)
expect_stdout_contains("  warning: line 2: the payment has no transaction code and no payee name
  warning: line 4: the payment has no payee name
")

# The bank 15 trailer states 1334.86; its payments add up to 1334.85.
run_vekbatch(inspect disagreeing.tsb)
expect_exit(1)
expect_stdout_contains("disagreeing.tsb: every record reads, but the trailer disagrees with the payments
  layout 15
")
expect_stdout_contains("  totals as written:  count 0004, total 1334.86, hash 0002
  totals as computed: count 0004, total 1334.85, hash 0002
  problem: line 6: the trailer's total is 1334.86; the payments' is 1334.85
")

# A bank 01 file cut after its second payment; with a sound file beside it,
# the exit status is still 1.
run_vekbatch(inspect --csv cut.txt suspicious.csv)
expect_exit(1)
expect_stderr("cut.txt: line 4: the trailer is missing: the file is unfinished\n")
expect_stdout_contains("account,amount,name,particulars,code,reference
1231400123452000,1234.56,\"Smith  John\",\"Wages\",\"EMP001\",\"June week 26\"
0109021234560000,0.29,")

run_vekbatch(inspect missing.txt)
expect_exit(1)
expect_stdout("missing.txt: the file cannot be opened\n  problem: the file cannot be opened\n")

run_vekbatch(inspect)
expect_exit(2)
run_vekbatch(inspect --json --csv cut.txt)
expect_exit(2)
