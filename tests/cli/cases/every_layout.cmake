# One batch written in every layout: each option and each column reaches the
# fields its layout writes (the batch's name, code, reference and transaction
# code and the payee's name also where a layout writes a payment's own copy of
# them). Each golden file is built by hand from the layout's record table.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/layouts.csv)

# layout | originating account | layout switch | --file | file written |
# hash total as its trailer writes it ("" for none) | bytes the layout fills
# with the time of writing (offset:length, digits only; the golden holds
# letters there). Every layout of the library's table needs a row here (a
# unit test checks it).
set(layouts
  "01|01-0902-0123456-00||pay|pay.txt|14031121100|"
  "02csv|02-0123-0123457-00||pay|pay.afi|14031121100|"
  "02fixed|02-0123-0123457-00|--alternative-layout|pay|ptmd0012.dat|0000|"
  "03|03-0123-0123457-00||pay|pay.dbk||"
  "03-1353|03-1353-0123457-00||pay|pay.aba||"
  "06|06-0501-0123455-00||pay|pay.blk||"
  "12|12-3140-0123452-00||pay|pay.csv||"
  "15|15-3901-0123458-00||pay|pay.tsb|0010|"
  "30|30-2900-0123451-00||pay|pay.txt|1100|10:14"
  "31|31-2800-0123454-00||pay|pay.txt||"
  "38|38-9000-0123458-00||pay|pay.kbb|14031121100|26:6,33:6"
  "imp|30-2900-0123451-00||pay.imp|pay.imp||"
  "mt9|12-3140-0123452-00||pay.mt9|pay.mt9|14031121100|"
  "pc1|01-0902-0123456-00|--alternative-layout|pay|pay.pc1|14031121100|")

foreach(row IN LISTS layouts)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 layout)
  list(GET fields 1 account)
  list(GET fields 2 switch)
  list(GET fields 3 file)
  list(GET fields 4 written)
  list(GET fields 5 hash)
  list(GET fields 6 masked)
  string(REPLACE "," ";" masked "${masked}")
  get_filename_component(extension "${written}" EXT)
  run_vekbatch(write --from-account ${account} ${switch} --name "Kowhai Ltd"
    --particulars Payroll --code C1 --reference "Mar 2049" --description "March wages"
    --customer-number 12 --transaction-code 52 --process-date 2049-03-14
    --due-date 2049-03-15 --file ${file} --folder ${layout} layouts.csv)
  expect_exit(0)
  expect_stderr("")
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
