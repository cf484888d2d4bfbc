# A symbolic link at the batch's name is followed only when it belongs to the
# running user or to root: another user who may write in a shared folder
# could otherwise plant one there and have this run replace or continue a
# file of his choosing with this run's rights. Making a link another user's
# takes root, as the tests run in CI.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/first_half.csv)
set(batch write --from-account 01-1840-0219931-00 --process-date 20490314 --due-date 20490315
  --folder out --file pay first_half.csv)

file(MAKE_DIRECTORY ${WORK}/out ${WORK}/private)
file(WRITE ${WORK}/private/secret.txt "root only\n")
file(CREATE_LINK ../private/secret.txt ${WORK}/out/pay.txt SYMBOLIC)

# One's own link leads where it points.
run_vekbatch(${batch} --replace)
expect_exit(0)
expect_stdout("Wrote out${SEP}pay.txt (layout 01): 2 payments, total 350.50, hash total 40420383638\n")
if(NOT IS_SYMLINK ${WORK}/out/pay.txt)
  case_fail("the link was replaced instead of followed")
endif()
file(WRITE ${WORK}/private/secret.txt "root only\n")

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  message(STATUS "not root: another user's link cannot be made, so it is not tried")
  return()
endif()
execute_process(COMMAND chown -h nobody ${WORK}/out/pay.txt RESULT_VARIABLE chowned)
if(NOT chowned EQUAL 0)
  case_fail("chown -h nobody failed")
endif()
remember(private/secret.txt)
foreach(mode --replace --append)
  run_vekbatch(${batch} ${mode})
  expect_exit(1)
  expect_stdout("")
  expect_stderr("\
out${SEP}pay.txt: is a symbolic link to \"../private/secret.txt\" that belongs to user nobody: a link is followed only when it is yours or root's
out${SEP}pay.txt: no file written.
")
  expect_unchanged(private/secret.txt)
  expect_folder(out pay.txt)
endforeach()

# A link of one's own that leads to another user's link.
file(RENAME ${WORK}/out/pay.txt ${WORK}/out/planted.txt)
file(CREATE_LINK planted.txt ${WORK}/out/pay.txt SYMBOLIC)
run_vekbatch(${batch} --replace)
expect_exit(1)
expect_stderr("\
out${SEP}pay.txt: is a symbolic link to \"../private/secret.txt\" (through \"out/planted.txt\") that belongs to user nobody: a link is followed only when it is yours or root's
out${SEP}pay.txt: no file written.
")
expect_unchanged(private/secret.txt)

# A planted link that leads to no file yet: nothing is created there.
file(REMOVE ${WORK}/out/pay.txt ${WORK}/out/planted.txt)
file(CREATE_LINK ../private/new.txt ${WORK}/out/pay.txt SYMBOLIC)
execute_process(COMMAND chown -h nobody ${WORK}/out/pay.txt)
run_vekbatch(${batch})
expect_exit(1)
expect_folder(private secret.txt)
