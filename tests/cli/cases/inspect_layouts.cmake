# vekbatch inspect on every layout's golden file: each reads whole in the
# text and JSON forms with its layout, and gives exactly its payments in the
# CSV form.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
set(library_goldens ${GOLDEN}/../../golden)
set(layouts
  bank01/small_batch.txt 01 bank02/small_batch.afi 02csv bank02/small_batch.dat 02fixed
  bank03/small_batch.dbk 03 bank03_branch1353/small_batch.aba 03-1353 bank06/small_batch.blk 06
  bank12/small_batch.csv 12 bank15/small_batch.tsb 15 bank30/small_batch.txt 30
  bank31/small_batch.txt 31 bank38/small_batch.kbb 38 bank38/continued_after_two.kbb 38
  imp/small_batch.imp imp mt9/small_batch.mt9 mt9 pc1/small_batch.pc1 pc1)

# The payments CSV of a layout's golden file, from its record table: the four
# accounts and amounts every golden file holds, and the texts as the layout
# holds them (cut to its widths, bank 03 in capitals, bank 38 only the name).
function(expected_csv layout out)
  set(q "\"")
  set(name1 "Smith, John")
  set(name2 "A very long payee na")
  set(name3 "Line  Break Ltd")
  set(name4 "Zero Test")
  set(texts1 "Wages${q},${q}EMP001${q},${q}June week 26")
  set(texts3 "Inv 4471${q},${q}C3${q},${q}PO-88")
  if(layout MATCHES "^(01|02csv|06|12)$")
    set(name1 "Smith  John")
  endif()
  if(layout MATCHES "^(03-1353|12)$")
    set(name2 "A very long payee name that runs")
  elseif(layout MATCHES "^(30|31)$")
    set(name2 "A very long payee name that runs on")
  endif()
  if(layout STREQUAL "31")
    set(texts1 "Wages${q},${q}EMP001${q},${q}June week 2")
  elseif(layout STREQUAL "03")
    set(name1 "  SMITH, JOHN")
    set(name2 "A VERY LONG PAYEE NA")
    set(name3 "LINE  BREAK LTD")
    set(name4 "ZERO TEST")
    set(texts1 "WAGES${q},${q}EMP001${q},${q}JUNE WEEK 26")
    set(texts3 "INV 4471${q},${q}C3${q},${q}PO-88")
  elseif(layout STREQUAL "38")
    set(name1 "  Smith  John  ")
    set(texts1 "${q},${q}${q},${q}")
    set(texts3 "${q},${q}${q},${q}")
  elseif(layout STREQUAL "imp")
    set(texts1 "${q},${q}${q},${q}June week 26")
    set(texts3 "${q},${q}${q},${q}PO-88")
  endif()
  set(none "${q},${q}${q},${q}")
  set(${out} "account,amount,name,particulars,code,reference
1231400123452000,1234.56,${q}${name1}${q},${q}${texts1}${q}
0109021234560000,0.29,${q}${name2}${q},${q}${none}${q}
0865231954520001,100.00,${q}${name3}${q},${q}${texts3}${q}
2525001234590001,0.00,${q}${name4}${q},${q}${none}${q}
" PARENT_SCOPE)
endfunction()

function(expect_contains text)
  string(FIND "${RUN_STDOUT}" "${text}" at)
  if(at EQUAL -1)
    case_fail("stdout lacks: ${text}")
  endif()
endfunction()

list(LENGTH layouts length)
math(EXPR last "${length} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET layouts ${i} golden)
  list(GET layouts ${j} layout)
  file(COPY ${library_goldens}/${golden} DESTINATION ${WORK}/${layout})
  get_filename_component(name ${golden} NAME)
  set(file ${layout}/${name})

  run_vekbatch(inspect ${file})
  expect_exit(0)
  expect_contains("${file}: a complete batch, consistent with its trailer\n  layout ${layout}\n")

  run_vekbatch(inspect --json ${file})
  expect_exit(0)
  expect_contains("\"status\":0,\"layout\":\"${layout}\",")
  expect_contains("\"problem\":\"\"")

  run_vekbatch(inspect --csv ${file})
  expect_exit(0)
  expected_csv(${layout} csv)
  expect_stdout("${csv}")
endforeach()
