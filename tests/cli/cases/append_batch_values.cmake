# A continued file's batch values are the file's: a continuation that gives
# none of the options writes the file that one run of the whole batch writes
# (a wages file stays a wages file, its dates and texts stay its own), and
# an option that contradicts a value the file holds is refused, naming it,
# before anything is written. Each layout holds its own set of them.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/first_half.csv)
case_input(${DATA}/second_half.csv)
file(READ ${WORK}/first_half.csv first)
file(READ ${WORK}/second_half.csv second)
string(FIND "${second}" "\n" header_end)
math(EXPR header_end "${header_end} + 1")
string(SUBSTRING "${second}" ${header_end} -1 second_rows)
file(WRITE ${WORK}/whole.csv "${first}${second_rows}")
set(batch --name Kowhai --transaction-code 52 --process-date 2049-03-14 --due-date 2049-03-15
  --customer-number 12)
set(other --transaction-code 50 --name Other --due-date 2049-03-16 --process-date 2049-03-14
  --customer-number 13)

# layout | originating account | file | the continuation's summary after
# "to DIR/FILE (layout L)" | the options of `other` refused, as
# option=the file's value, in the order reported | the continuation's
# warnings
# (TRAILER and NO-ACCOUNT stand for texts that hold ";", which a list cannot.)
set(layouts
  "01|01-0902-0123456-00|w.txt|TRAILER NO-ACCOUNT|--due-date=2049-03-15,--name=Kowhai,--transaction-code=52|"
  "02csv|02-0123-0123457-00|w.afi|TRAILER|--due-date=2049-03-15,--name=Kowhai,--transaction-code=52|"
  "12|12-3140-0123452-00|w.csv||--due-date=2049-03-15|"
  "15|15-3901-0123458-00|w.tsb|TRAILER-15|--due-date=2049-03-15,--name=Kowhai|"
  "31|31-2800-0123454-00|w.txt|NO-ACCOUNT|--due-date=2049-03-15,--transaction-code=52|"
  "38|38-9000-0123458-00|w.kbb|TRAILER|--name=Kowhai,--customer-number=12,--transaction-code=52|column particulars")

foreach(row IN LISTS layouts)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 layout)
  list(GET fields 1 account)
  list(GET fields 2 written)
  list(GET fields 3 tail)
  list(GET fields 4 refused)
  list(GET fields 5 warned)
  string(REPLACE "TRAILER-15" "; its trailer: count 0004, total 1425.75, hash total 0024" tail
    "${tail}")
  string(REPLACE "TRAILER" "; its trailer: count 4, total 1425.75, hash total 70130847494" tail
    "${tail}")
  string(REPLACE " NO-ACCOUNT" "NO-ACCOUNT" tail "${tail}")
  string(REPLACE "NO-ACCOUNT" "; layout ${layout} writes no originating account, so the file cannot show which account it was begun for" tail "${tail}")
  set(dir begun-${layout})
  run_vekbatch(write --from-account ${account} ${batch} --file w --folder ${dir} --quiet
    first_half.csv)
  expect_exit(0)
  run_vekbatch(write --from-account ${account} ${batch} --file w --folder whole-${layout} --quiet
    whole.csv)
  expect_exit(0)
  remember(${dir}/${written})

  # Every option the file's header holds, contradicted.
  run_vekbatch(write --from-account ${account} ${other} --file w --folder ${dir} --append
    second_half.csv)
  expect_exit(1)
  string(REPLACE "," ";" refused "${refused}")
  set(expected "")
  list(LENGTH refused count)
  foreach(item IN LISTS refused)
    string(REGEX REPLACE "=.*" "" option "${item}")
    string(REGEX REPLACE ".*=" "" held "${item}")
    list(FIND other ${option} at)
    math(EXPR at "${at} + 1")
    list(GET other ${at} given)
    string(APPEND expected "option ${option}: \"${given}\": the file continued, ${dir}${SEP}${written}, holds \"${held}\": leave ${option} out to continue with the file's, or write a new file\n")
  endforeach()
  if(count EQUAL 1)
    string(APPEND expected "No file written: 1 option refused.\n")
  else()
    string(APPEND expected "No file written: ${count} options refused.\n")
  endif()
  expect_stderr("${expected}")
  expect_unchanged(${dir}/${written})

  # None of them given: the file's own.
  run_vekbatch(write --from-account ${account} --file w --folder ${dir} --append second_half.csv)
  expect_exit(0)
  expect_stdout("Added 2 payments, total 1075.25, to ${dir}${SEP}${written} (layout ${layout})${tail}\n")
  if(warned STREQUAL "")
    expect_stderr("")
  else()
    expect_stderr("warning: ${warned}: layout ${layout} does not write it\n1 warning.\n")
  endif()
  if(layout STREQUAL "38")
    # Bank 38 writes each run as a batch of its own in the file; its
    # payments carry the batch's name and code.
    run_vekbatch(inspect ${dir}/${written})
    expect_stdout_contains("\"Fourth Payee\", \"\", \"\", \"\"; originator name \"Kowhai\"; transaction code \"52\"\n")
  else()
    expect_file(${dir}/${written} ${WORK}/whole-${layout}/${written})
  endif()
endforeach()
