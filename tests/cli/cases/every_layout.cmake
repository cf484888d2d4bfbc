# One batch written in every layout: each option and each column reaches the
# fields its layout writes (the batch's name, code, reference and transaction
# code and the payee's name also where a layout writes a payment's own copy of
# them). Each golden file is built by hand from the layout's record table.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/layouts.csv)

# layout | originating account | layout switch | --file | file written |
# hash total as its trailer writes it ("" for none) | bytes the layout fills
# with the time of writing (offset:length, digits only; the golden holds
# letters there) | the options and columns given that the layout writes
# nowhere (from its record table: bank 38's header, for one, carries the day
# it is written, not the due date), each warned of. Every layout of the
# library's table needs a row here (a unit test checks it).
set(layouts
  "01|01-0902-0123456-00||pay|pay.txt|14031121100||--description,--customer-number"
  "02csv|02-0123-0123457-00||pay|pay.afi|14031121100||--description,--customer-number"
  "02fixed|02-0123-0123457-00|--alternative-layout|pay|ptmd0012.dat|0000||--particulars,--code,--reference,--description,--transaction-code"
  "03|03-0123-0123457-00||pay|pay.dbk|||--process-date,--due-date,--particulars,--code,--reference,--description,--customer-number"
  "03-1353|03-1353-0123457-00||pay|pay.aba|||--process-date,--particulars,--code,--reference,--description,--customer-number"
  "06|06-0501-0123455-00||pay|pay.blk|||--process-date,--due-date,--name,--description,--customer-number,--transaction-code"
  "12|12-3140-0123452-00||pay|pay.csv|||--process-date,--name,--customer-number,--transaction-code"
  "15|15-3901-0123458-00||pay|pay.tsb|0010||--process-date,--particulars,--code,--reference,--description,--customer-number,--transaction-code"
  "30|30-2900-0123451-00||pay|pay.txt|1100|10:14|--process-date,--name,--code,--reference,--description,--customer-number"
  "31|31-2800-0123454-00||pay|pay.txt|||--process-date,--name,--description,--customer-number"
  "38|38-9000-0123458-00||pay|pay.kbb|14031121100|26:6,33:6|--process-date,--due-date,--particulars,--description,particulars,code,reference"
  "imp|30-2900-0123451-00||pay.imp|pay.imp|||--process-date,--code,--description,--customer-number,--transaction-code,particulars,code"
  "mt9|12-3140-0123452-00||pay.mt9|pay.mt9|14031121100||--process-date,--description,--customer-number"
  "pc1|01-0902-0123456-00|--alternative-layout|pay|pay.pc1|14031121100||--process-date,--description")

foreach(row IN LISTS layouts)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 layout)
  list(GET fields 1 account)
  list(GET fields 2 switch)
  list(GET fields 3 file)
  list(GET fields 4 written)
  list(GET fields 5 hash)
  list(GET fields 6 masked)
  list(GET fields 7 unwritten)
  string(REPLACE "," ";" unwritten "${unwritten}")
  set(warnings "")
  set(count 0)
  foreach(item IN LISTS unwritten)
    if(item MATCHES "^--")
      string(APPEND warnings "warning: option ${item}: layout ${layout} does not write it\n")
    else()
      string(APPEND warnings "warning: column ${item}: layout ${layout} does not write it\n")
    endif()
    math(EXPR count "${count} + 1")
  endforeach()
  if(count EQUAL 1)
    string(APPEND warnings "1 warning.\n")
  else()
    string(APPEND warnings "${count} warnings.\n")
  endif()
  string(REPLACE "," ";" masked "${masked}")
  get_filename_component(extension "${written}" EXT)
  run_vekbatch(write --from-account ${account} ${switch} --name "Kowhai Ltd"
    --particulars Payroll --code C1 --reference "Mar 2049" --description "March wages"
    --customer-number 12 --transaction-code 52 --process-date 2049-03-14
    --due-date 2049-03-15 --file ${file} --folder ${layout} layouts.csv)
  expect_exit(0)
  expect_stderr("${warnings}")
  set(summary "Wrote ${layout}${SEP}${written} (layout ${layout}): 2 payments, total 2825.60")
  if(NOT hash STREQUAL "")
    string(APPEND summary ", hash total ${hash}")
  endif()
  expect_stdout("${summary}\n")
  if(masked STREQUAL "")
    expect_file(${layout}/${written} ${GOLDEN}/layouts/${layout}${extension})
  else()
    expect_file_masked(${layout}/${written} ${GOLDEN}/layouts/${layout}${extension} "${masked}")
  endif()
  expect_folder(${layout} ${written})
endforeach()
