# vekbatch inspect on every layout's golden file: each reads whole, in the
# text, JSON and CSV forms, with its layout, its four payments' accounts and
# amounts and its payee names where the layout holds them.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
set(library_goldens ${GOLDEN}/../../golden)
set(layouts
  bank01/small_batch.txt 01 bank02/small_batch.afi 02csv bank02/small_batch.dat 02fixed
  bank03/small_batch.dbk 03 bank03_branch1353/small_batch.aba 03-1353 bank06/small_batch.blk 06
  bank12/small_batch.csv 12 bank15/small_batch.tsb 15 bank30/small_batch.txt 30
  bank31/small_batch.txt 31 bank38/small_batch.kbb 38 bank38/continued_after_two.kbb 38
  imp/small_batch.imp imp mt9/small_batch.mt9 mt9 pc1/small_batch.pc1 pc1)
set(payments "1231400123452000,1234.56," "0109021234560000,0.29," "0865231954520001,100.00,"
  "2525001234590001,0.00,")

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
  expect_contains("account,amount,name,particulars,code,reference\n")
  foreach(payment ${payments})
    expect_contains("\n${payment}\"")
  endforeach()
  if(layout STREQUAL "03")
    expect_contains("1234.56,\"  SMITH, JOHN\",")
  elseif(layout MATCHES "^(01|02csv|06|12)$")
    expect_contains("1234.56,\"Smith  John\",")
  elseif(layout STREQUAL "38")
    expect_contains("1234.56,\"  Smith  John  \",")
  else()
    expect_contains("1234.56,\"Smith, John\",")
  endif()
endforeach()
