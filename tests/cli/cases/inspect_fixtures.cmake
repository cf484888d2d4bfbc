# vekbatch inspect on every layout's golden file, in the text and JSON forms:
# the exact output, each fixture checked field by field against the record
# table and the golden file it inspects (the batch values the layout holds,
# each payment's line, account, amount and texts as the layout holds them,
# the totals as written and as computed, the warnings).
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
set(library_goldens ${GOLDEN}/../../golden)

# fixture | golden file below tests/golden
set(cases
  "01|bank01/small_batch.txt"
  "02csv|bank02/small_batch.afi"
  "02fixed|bank02/small_batch.dat"
  "03|bank03/small_batch.dbk"
  "03-1353|bank03_branch1353/small_batch.aba"
  "06|bank06/small_batch.blk"
  "12|bank12/small_batch.csv"
  "15|bank15/small_batch.tsb"
  "30|bank30/small_batch.txt"
  "31|bank31/small_batch.txt"
  "38|bank38/small_batch.kbb"
  "38-continued|bank38/continued_after_two.kbb"
  "imp|imp/small_batch.imp"
  "mt9|mt9/small_batch.mt9"
  "pc1|pc1/small_batch.pc1")

foreach(row IN LISTS cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 fixture)
  list(GET fields 1 golden)
  file(COPY ${library_goldens}/${golden} DESTINATION ${WORK}/${fixture})
  get_filename_component(name ${golden} NAME)
  foreach(form txt json)
    file(READ ${GOLDEN}/inspect/${fixture}.${form} expected)
    if(form STREQUAL "json")
      run_vekbatch(inspect --json ${fixture}/${name})
    else()
      run_vekbatch(inspect ${fixture}/${name})
    endif()
    expect_exit(0)
    expect_stdout("${expected}")
    expect_stderr("")
  endforeach()
endforeach()
