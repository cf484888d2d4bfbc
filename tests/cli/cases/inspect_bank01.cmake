# vekbatch inspect on the bank 01 golden file, in its three forms: every field
# of the record table where the report puts it.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${GOLDEN}/../../golden/bank01/small_batch.txt)

run_vekbatch(inspect small_batch.txt)
expect_exit(0)
expect_stdout("small_batch.txt: a complete batch, consistent with its trailer
  layout 01
  process date: \"20900701\"
  due date: \"20900702\"
  originator name: \"Acme Payroll Service\"
  originator particulars: \"Wages June\"
  originator code: \"  JUN90 \"
  originator reference: \"Week 26  pay\"
  transaction code: \"50\"
  payments:
      line  account                        amount  name, particulars, code, reference
         2  12-3140-0123452-000           1234.56  \"Smith  John\", \"Wages\", \"EMP001\", \"June week 26\"
         3  01-0902-1234560-000              0.29  \"A very long payee na\", \"\", \"\", \"\"
         4  08-6523-1954520-001            100.00  \"Line  Break Ltd\", \"Inv 4471\", \"C3\", \"PO-88\"
         5  25-2500-1234590-001              0.00  \"Zero Test\", \"\", \"\", \"\"
  totals as written:  count 4, total 1334.85, hash 30654547122
  totals as computed: count 4, total 1334.85, hash 30654547122
  warning: line 5: the amount is zero
")
expect_stderr("")

run_vekbatch(inspect --strict small_batch.txt)
expect_exit(1)

run_vekbatch(inspect --json small_batch.txt)
expect_exit(0)
expect_stdout("{\"file\":\"small_batch.txt\",\"status\":0,\"layout\":\"01\",\"batch\":{\"process_date\":\"20900701\",\"due_date\":\"20900702\",\"originator_name\":\"Acme Payroll Service\",\"originator_particulars\":\"Wages June\",\"originator_code\":\"  JUN90 \",\"originator_reference\":\"Week 26  pay\",\"transaction_code\":\"50\"},\"payments\":[\
{\"line\":2,\"account\":\"1231400123452000\",\"account_shown\":\"12-3140-0123452-000\",\"amount\":\"1234.56\",\"name\":\"Smith  John\",\"particulars\":\"Wages\",\"code\":\"EMP001\",\"reference\":\"June week 26\"},\
{\"line\":3,\"account\":\"0109021234560000\",\"account_shown\":\"01-0902-1234560-000\",\"amount\":\"0.29\",\"name\":\"A very long payee na\",\"particulars\":\"\",\"code\":\"\",\"reference\":\"\"},\
{\"line\":4,\"account\":\"0865231954520001\",\"account_shown\":\"08-6523-1954520-001\",\"amount\":\"100.00\",\"name\":\"Line  Break Ltd\",\"particulars\":\"Inv 4471\",\"code\":\"C3\",\"reference\":\"PO-88\"},\
{\"line\":5,\"account\":\"2525001234590001\",\"account_shown\":\"25-2500-1234590-001\",\"amount\":\"0.00\",\"name\":\"Zero Test\",\"particulars\":\"\",\"code\":\"\",\"reference\":\"\"}],\
\"written\":{\"count\":\"4\",\"total\":\"1334.85\",\"hash\":\"30654547122\"},\
\"computed\":{\"count\":\"4\",\"total\":\"1334.85\",\"hash\":\"30654547122\"},\
\"problem\":\"\",\"warnings\":[{\"line\":5,\"text\":\"the amount is zero\"}]}
")

run_vekbatch(inspect --csv small_batch.txt)
expect_exit(0)
expect_stdout("account,amount,name,particulars,code,reference
1231400123452000,1234.56,\"Smith  John\",\"Wages\",\"EMP001\",\"June week 26\"
0109021234560000,0.29,\"A very long payee na\",\"\",\"\",\"\"
0865231954520001,100.00,\"Line  Break Ltd\",\"Inv 4471\",\"C3\",\"PO-88\"
2525001234590001,0.00,\"Zero Test\",\"\",\"\",\"\"
")
