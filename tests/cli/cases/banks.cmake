# vekbatch banks tells what the library's table holds; the lines expected
# here are written from the manual's tables of layouts and limits.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)

run_vekbatch(banks)
expect_exit(0)
expect_stderr("")
foreach(line
    "  01  01 (txt); --alternative-layout: pc1 (pc1)\n"
    "  02  02csv (afi); --alternative-layout: 02fixed (dat)\n"
    "  03  03 (dbk) for branches other than 1353, 03-1353 (aba) for branch 1353; --alternative-layout: pc1 (pc1)\n"
    "  06  06 (blk); --alternative-layout: pc1 (pc1)\n"
    "  12  12 (csv)\n"
    "  30  30 (txt), imp (imp) for file name ending .imp\n"
    "  38  38 (kbb)\n"
    "  any mt9 (mt9) for file name ending .mt9, any bank\n"
    "  01      txt  payments 32,767, payment 999,999,999.99, total 9,999,999,999.99\n"
    "  02fixed dat  payments 9,999, payment 999,999,999.99, total 999,999,999.99\n"
    "  03-1353 aba  payments 9,999, payment 99,999,999.99, total 99,999,999.99\n"
    "  12      csv  payments -, payment -, total -\n"
    "  pc1     pc1  payments -, payment 99,999,999.99, total 99,999,999.99\n"
    "              texts: --customer-number, --name (in each payment), --code (in each payment), --reference (in each payment), name (in each payment), --transaction-code (in each payment)\n")
  expect_stdout_contains("${line}")
endforeach()

run_vekbatch(banks --json)
expect_exit(0)
string(JSON layouts GET "${RUN_STDOUT}" layouts)
string(JSON last LENGTH "${layouts}")
math(EXPR last "${last} - 1")
set(seen "")
foreach(at RANGE ${last})
  string(JSON name GET "${layouts}" ${at} name)
  string(JSON max_payments GET "${layouts}" ${at} max_payments)
  string(JSON max_total GET "${layouts}" ${at} max_total)
  # (a JSON null reads as "")
  list(APPEND seen "${name}=${max_payments}/${max_total}")
endforeach()
foreach(expected "15=9999/999999999.99" "38=32767/9999999999999.99" "12=/"
                 "imp=32767/9999999999999.99")
  if(NOT expected IN_LIST seen)
    case_fail("banks --json: no layout ${expected} in ${seen}")
  endif()
endforeach()
# Every layout of the table, in its order: a layout added to the table and
# not to this case fails here, until its lines are expected above.
set(names "")
foreach(entry IN LISTS seen)
  string(REGEX REPLACE "=.*" "" name "${entry}")
  list(APPEND names "${name}")
endforeach()
set(layouts_expected 01 02csv 02fixed 03 03-1353 06 12 15 30 31 38 imp mt9 pc1)
if(NOT names STREQUAL layouts_expected)
  list(JOIN names " " names)
  list(JOIN layouts_expected " " layouts_expected)
  case_fail("banks --json: the layouts are ${names}; this case expects ${layouts_expected}")
endif()
string(JSON banks GET "${RUN_STDOUT}" banks 0 alternative_layouts)
if(NOT banks STREQUAL "[ \"pc1\" ]")
  case_fail("banks --json: bank 01's alternative layouts are ${banks}")
endif()
