# A real payroll export: its own column names mapped with --column, columns
# of no use left out with --ignore-column, ";" between fields with
# --delimiter, and a hint when a header row holds ";" or tabs and no comma.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
set(batch --from-account 01-0902-0123456-00 --name "Kowhai Ltd" --particulars Payroll --code C1
  --reference "Mar 2049" --transaction-code 52 --process-date 2049-03-14 --due-date 2049-03-15)
# The payments of layouts.csv, exported another way.
set(export "\
Employee;Bank Account;Net Pay;Notes;Particulars;Code;Reference
Aroha Ngata;01 0902 0260186 00;1845.20;first;Wages;W14;Staff 41
Tane Whaanga;0605010860914000;980.40;second;Bonus;B3;Staff 63
")
file(WRITE ${WORK}/export.csv "${export}")
string(REPLACE ";" "\t" tabbed "${export}")
file(WRITE ${WORK}/tabbed.csv "${tabbed}")
set(columns --column "account=Bank Account" --column "amount=Net Pay" --column name=employee
  --ignore-column notes)

# csv file, --delimiter, folder: ";" cannot stand in a CMake list.
foreach(form "export.csv semicolon" "tabbed.csv tab")
  separate_arguments(form)
  list(GET form 0 csv)
  list(GET form 1 folder)
  set(delimiter ${folder})
  if(folder STREQUAL "semicolon")
    set(delimiter "\;")
  endif()
  run_vekbatch(write ${batch} ${columns} --delimiter "${delimiter}" --file pay --folder ${folder}
    ${csv})
  expect_exit(0)
  expect_stderr("")
  expect_file(${folder}/pay.txt ${GOLDEN}/layouts/01.txt)
endforeach()

# Without --delimiter, the header row is one unknown column; the hint says
# which separator it holds.
run_vekbatch(write ${batch} ${columns} --file pay --folder none export.csv)
expect_exit(1)
string(FIND "${RUN_STDERR}" "export.csv:1: the header row holds \";\" and no comma: give --delimiter \";\"\n" at)
if(at EQUAL -1)
  case_fail("no hint for --delimiter \";\"")
endif()
run_vekbatch(write ${batch} ${columns} --file pay --folder none tabbed.csv)
expect_exit(1)
string(FIND "${RUN_STDERR}" "tabbed.csv:1: the header row holds tabs and no comma: give --delimiter tab\n" at)
if(at EQUAL -1)
  case_fail("no hint for --delimiter tab")
endif()
expect_folder(none)

# A column not mapped, not ours and not ignored is still refused.
run_vekbatch(write ${batch} --column "account=Bank Account" --column "amount=Net Pay"
  --column name=employee --delimiter "\;" --file pay --folder none export.csv)
expect_exit(1)
expect_stderr("export.csv:1: unknown column \"Notes\": the columns are account, amount, name, particulars, code and reference (--column names a column of another name, --ignore-column leaves one out, --ignore-other-columns leaves out every other)\n")

run_vekbatch(write ${batch} --column "payee=Employee" --delimiter "|" --file pay export.csv)
expect_exit(1)
expect_stderr("option --delimiter: \"|\": give \",\", \";\" or tab
option --column: \"payee=Employee\": write COLUMN=HEADER, COLUMN one of account, amount, name, particulars, code and reference, e.g. account=\"Bank Account\"
")
