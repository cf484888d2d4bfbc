# Three exports of the kind payroll and accounting programs and spreadsheets
# write, each holding the payments of layouts.csv: other column names and
# orders and columns of no use, "$" and thousands separators, cents, CR LF
# and a byte-order mark, macrons, quoted commas, empty rows. Each gives, in
# one command, the same file as layouts.csv gives (the golden files built by
# hand from the record tables) for banks 01, 02, 12 and 38.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/payroll_export.csv)
case_input(${DATA}/accounting_export.csv)
case_input(${DATA}/spreadsheet_export.csv)
set(batch --name "Kowhai Ltd" --particulars Payroll --code C1 --reference "Mar 2049"
  --description "March wages" --customer-number 12 --transaction-code 52
  --process-date 2049-03-14 --due-date 2049-03-15 --file pay)

# export | its options, "," between them | the summary's last line
set(exports
  "payroll_export.csv|--column,name=Employee,--column,account=Bank Account,--column,amount=Net Pay,--ignore-other-columns,--plain-letters|"
  "accounting_export.csv|--column,name=Payee,--column,account=Account Number,--amounts-in-cents,--ignore-column,Invoice|Skipped 2 empty rows of accounting_export.csv, the first on line 3\n"
  "spreadsheet_export.csv|--column,name=Payee Name,--column,account=Bank Account No,--ignore-other-columns|")
# layout | originating account | file written | hash total | bytes the
# layout fills with the time of writing | what it writes nowhere
set(layouts
  "01|01-0902-0123456-00|pay.txt|14031121100||--description,--customer-number"
  "02csv|02-0123-0123457-00|pay.afi|14031121100||--description,--customer-number"
  "12|12-3140-0123452-00|pay.csv|||--process-date,--name,--customer-number,--transaction-code"
  "38|38-9000-0123458-00|pay.kbb|14031121100|26:6,33:6|--process-date,--due-date,--particulars,--description,particulars,code,reference")

foreach(export_row IN LISTS exports)
  string(REPLACE "|" ";" export_fields "${export_row}")
  list(GET export_fields 0 export)
  list(GET export_fields 1 options)
  list(GET export_fields 2 skipped)
  string(REPLACE "," ";" options "${options}")
  string(REPLACE "\\n" "\n" skipped "${skipped}")
  get_filename_component(folder ${export} NAME_WE)
  foreach(row IN LISTS layouts)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 layout)
    list(GET fields 1 account)
    list(GET fields 2 written)
    list(GET fields 3 hash)
    list(GET fields 4 masked)
    list(GET fields 5 unwritten)
    string(REPLACE "," ";" unwritten "${unwritten}")
    set(warnings "")
    list(LENGTH unwritten count)
    foreach(item IN LISTS unwritten)
      if(item MATCHES "^--")
        string(APPEND warnings "warning: option ${item}: layout ${layout} does not write it\n")
      else()
        string(APPEND warnings "warning: column ${item}: layout ${layout} does not write it\n")
      endif()
    endforeach()
    string(APPEND warnings "${count} warnings.\n")
    run_vekbatch(write --from-account ${account} ${batch} --folder ${folder}-${layout} ${options}
      ${export})
    expect_exit(0)
    expect_stderr("${warnings}")
    set(summary "Wrote ${folder}-${layout}${SEP}${written} (layout ${layout}): 2 payments, total 2825.60")
    if(NOT hash STREQUAL "")
      string(APPEND summary ", hash total ${hash}")
    endif()
    expect_stdout("${summary}\n${skipped}")
    string(REPLACE "," ";" masked "${masked}")
    get_filename_component(extension "${written}" EXT)
    if(masked STREQUAL "")
      expect_file(${folder}-${layout}/${written} ${GOLDEN}/layouts/${layout}${extension})
    else()
      expect_file_masked(${folder}-${layout}/${written} ${GOLDEN}/layouts/${layout}${extension}
        "${masked}")
    endif()
  endforeach()
endforeach()

# What the clerk is told without the options that fit the export: the other
# columns named with the option that leaves them out, a whole number that
# could be dollars or cents, letters with macrons.
run_vekbatch(write --from-account 01-0902-0123456-00 ${batch} --folder none
  --column name=Employee --column "account=Bank Account" --column "amount=Net Pay"
  payroll_export.csv)
expect_exit(1)
expect_stderr("\
payroll_export.csv:1: unknown column \"Employee ID\": the columns are account, amount, name, particulars, code and reference (--column names a column of another name, --ignore-column leaves one out, --ignore-other-columns leaves out every other)
payroll_export.csv:1: unknown column \"Surname\": the columns are account, amount, name, particulars, code and reference (--column names a column of another name, --ignore-column leaves one out, --ignore-other-columns leaves out every other)
payroll_export.csv:1: unknown column \"First Name\": the columns are account, amount, name, particulars, code and reference (--column names a column of another name, --ignore-column leaves one out, --ignore-other-columns leaves out every other)
payroll_export.csv:1: unknown column \"Department\": the columns are account, amount, name, particulars, code and reference (--column names a column of another name, --ignore-column leaves one out, --ignore-other-columns leaves out every other)
payroll_export.csv:1: unknown column \"Gross Pay\": the columns are account, amount, name, particulars, code and reference (--column names a column of another name, --ignore-column leaves one out, --ignore-other-columns leaves out every other)
payroll_export.csv:1: unknown column \"PAYE\": the columns are account, amount, name, particulars, code and reference (--column names a column of another name, --ignore-column leaves one out, --ignore-other-columns leaves out every other)
payroll_export.csv:1: unknown column \"KiwiSaver\": the columns are account, amount, name, particulars, code and reference (--column names a column of another name, --ignore-column leaves one out, --ignore-other-columns leaves out every other)
payroll_export.csv:1: unknown column \"Pay Period\": the columns are account, amount, name, particulars, code and reference (--column names a column of another name, --ignore-column leaves one out, --ignore-other-columns leaves out every other)
payroll_export.csv:1: unknown column \"Notes\": the columns are account, amount, name, particulars, code and reference (--column names a column of another name, --ignore-column leaves one out, --ignore-other-columns leaves out every other)
")
expect_folder(none)

run_vekbatch(write --from-account 01-0902-0123456-00 ${batch} --folder none
  --column name=Payee --column "account=Account Number" --ignore-column Invoice
  accounting_export.csv)
expect_exit(1)
expect_stderr("\
accounting_export.csv:2: column amount: \"184520\": a whole number, which could be dollars or cents: write dollars with their cents (184520.00), or give --amounts-in-cents if the column holds cents
accounting_export.csv:4: column amount: \"98040\": a whole number, which could be dollars or cents: write dollars with their cents (98040.00), or give --amounts-in-cents if the column holds cents
No file written: 2 of 2 payments refused.
")

run_vekbatch(write --from-account 01-0902-0123456-00 ${batch} --folder letters
  --column name=Employee --column "account=Bank Account" --column "amount=Net Pay"
  --ignore-other-columns payroll_export.csv)
expect_exit(0)
expect_stderr("\
warning: payroll_export.csv:3: column name: \"Tāne Whāanga\": bytes outside ASCII, which the bank's system may not read as meant (--plain-letters writes letters with marks as their plain letters)
warning: option --description: layout 01 does not write it
warning: option --customer-number: layout 01 does not write it
3 warnings.
")

# A spreadsheet's damage, named: an account in scientific notation (its last
# digits lost), a number kept as text with its apostrophe, a formula; and an
# amount with a comma as its decimal point, or a point between thousands.
file(WRITE ${WORK}/damaged.csv "account,amount
1.09020E+15,1845.20
'01-0902-0260186-00,1845.20
01-0902-0260186-00,=1845.20
01-0902-0260186-00,\"1845,20\"
01-0902-0260186-00,\"1.845,20\"
01-0902-0260186-00,'980.40
")
run_vekbatch(write --from-account 01-0902-0123456-00 ${batch} --folder none damaged.csv)
expect_exit(1)
set(forms "not an amount: write dollars with a point and one or two digits of cents (1845.20 or 1845.2), with a leading $ and commas between groups of three digits if you like ($1,845.20), or whole cents with --amounts-in-cents (184520), never with a comma as the decimal point")
expect_stderr("\
damaged.csv:2: column account: \"1.09020E+15\": a spreadsheet wrote this number in scientific notation and lost its last digits: format the column as text in the spreadsheet and export it again
damaged.csv:3: column account: \"'01-0902-0260186-00\": starts with ', the mark a spreadsheet puts before a number kept as text: export the column's values without it
damaged.csv:4: column amount: \"=1845.20\": starts with =, a spreadsheet formula: export the column's values, not its formulas
damaged.csv:5: column amount: \"1845,20\": ${forms}
damaged.csv:6: column amount: \"1.845,20\": ${forms}
damaged.csv:7: column amount: \"'980.40\": starts with ', the mark a spreadsheet puts before a number kept as text: export the column's values without it
No file written: 6 of 6 payments refused.
")
expect_folder(none)
