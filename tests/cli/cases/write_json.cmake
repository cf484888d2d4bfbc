# vekbatch write --json: one JSON document on the standard output in place
# of the summary (every file as read back, every refusal with its line,
# column or option, value and problem, the warnings, the exit status), the
# text messages unchanged on the standard error.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/accounting_export.csv)
case_input(${DATA}/first_half.csv)
set(batch --process-date 2049-03-14 --due-date 2049-03-15 --description "March wages")
set(export --column name=Payee --column "account=Account Number" --amounts-in-cents
  --ignore-column Invoice)

# Written, for two layouts: the summary's figures as each writes them.
run_vekbatch(write --json --from-account 01-0902-0123456-00 ${batch} ${export} --file pay
  --folder out accounting_export.csv)
expect_exit(0)
expect_stderr("warning: option --description: layout 01 does not write it\n1 warning.\n")
expect_stdout("{\"status\":0,\"dry_run\":false,\"files\":[{\"file\":\"out${JSON_SEP}pay.txt\",\"layout\":\"01\",\"continued\":false,\"payments_added\":2,\"total_added\":\"2825.60\",\"count\":2,\"total\":\"2825.60\",\"hash\":\"14031121100\"}],\"empty_rows\":2,\"refused\":[],\"warnings\":[{\"line\":null,\"column\":null,\"option\":\"--description\",\"what\":\"layout 01 does not write it\"}],\"warnings_count\":1,\"messages\":[\"warning: option --description: layout 01 does not write it\",\"1 warning.\"]}\n")

run_vekbatch(write --json --from-account 12-3140-0123452-00 ${batch} --file pay --folder out
  first_half.csv)
expect_exit(0)
expect_stderr("warning: option --process-date: layout 12 does not write it\n1 warning.\n")
expect_stdout("{\"status\":0,\"dry_run\":false,\"files\":[{\"file\":\"out${JSON_SEP}pay.csv\",\"layout\":\"12\",\"continued\":false,\"payments_added\":2,\"total_added\":\"350.50\",\"count\":2,\"total\":\"350.50\",\"hash\":\"\"}],\"empty_rows\":0,\"refused\":[],\"warnings\":[{\"line\":null,\"column\":null,\"option\":\"--process-date\",\"what\":\"layout 12 does not write it\"}],\"warnings_count\":1,\"messages\":[\"warning: option --process-date: layout 12 does not write it\",\"1 warning.\"]}\n")

# Continued, then refused: an option, a row's two columns; nothing written.
run_vekbatch(write --json --from-account 01-0902-0123456-00 --file pay --folder out --append
  --quiet first_half.csv)
expect_exit(0)
expect_stdout("{\"status\":0,\"dry_run\":false,\"files\":[{\"file\":\"out${JSON_SEP}pay.txt\",\"layout\":\"01\",\"continued\":true,\"payments_added\":2,\"total_added\":\"350.50\",\"count\":4,\"total\":\"3176.10\",\"hash\":\"54451504738\"}],\"empty_rows\":0,\"refused\":[],\"warnings\":[],\"warnings_count\":0,\"messages\":[]}\n")
file(WRITE ${WORK}/refused.csv "account,amount,name\n12-3140-0123456-00,5,\"Tab\tName\"\n")
run_vekbatch(write --json --from-account 01-0902-0123456-00 --due-date 2049-02-30 --file none
  --folder out refused.csv)
expect_exit(1)
set(messages "\
option --due-date: \"2049-02-30\": not a day of the calendar
refused.csv:2: column account: \"12-3140-0123456-00\": not a valid account number: its check digits do not match (a digit may be mistyped)
refused.csv:2: column amount: \"5\": a whole number, which could be dollars or cents: write dollars with their cents (5.00), or give --amounts-in-cents if the column holds cents
No file written: 1 of 1 payment refused, 1 option refused.
")
expect_stderr("${messages}")
expect_stdout("{\"status\":1,\"dry_run\":false,\"files\":[],\"empty_rows\":0,\"refused\":[{\"line\":null,\"column\":null,\"option\":\"--due-date\",\"value\":\"2049-02-30\",\"problem\":\"not a day of the calendar\"},{\"line\":2,\"column\":\"account\",\"option\":null,\"value\":\"12-3140-0123456-00\",\"problem\":\"not a valid account number: its check digits do not match (a digit may be mistyped)\"},{\"line\":2,\"column\":\"amount\",\"option\":null,\"value\":\"5\",\"problem\":\"a whole number, which could be dollars or cents: write dollars with their cents (5.00), or give --amounts-in-cents if the column holds cents\"}],\"warnings\":[],\"warnings_count\":0,\"messages\":[\"option --due-date: \\\"2049-02-30\\\": not a day of the calendar\",\"refused.csv:2: column account: \\\"12-3140-0123456-00\\\": not a valid account number: its check digits do not match (a digit may be mistyped)\",\"refused.csv:2: column amount: \\\"5\\\": a whole number, which could be dollars or cents: write dollars with their cents (5.00), or give --amounts-in-cents if the column holds cents\",\"No file written: 1 of 1 payment refused, 1 option refused.\"]}\n")
expect_folder(out pay.csv pay.txt)
