# Runs amount_stream and compares its digest of each layout with the expected
# ones: any amount written, totalled, refused or read otherwise changes the
# digest of its layout. On a difference, tests/money/compare_with_reference.sh
# shows the lines.
cmake_minimum_required(VERSION 3.20)
if(NOT STREAM OR NOT FOLDER OR NOT EXPECTED)
  message(FATAL_ERROR "usage: cmake -DSTREAM=<amount_stream> -DFOLDER=<dir> -DEXPECTED=<file> -P check_amount_stream.cmake")
endif()
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${STREAM} ${FOLDER}/ --digests RESULT_VARIABLE code
                OUTPUT_VARIABLE got ERROR_VARIABLE error)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "amount_stream failed (${code}): ${error}")
endif()
file(STRINGS ${EXPECTED} lines REGEX "^[^#]")
string(REPLACE ";" "\n" expected "${lines}")
string(STRIP "${got}" got)
if(NOT got STREQUAL expected)
  message(FATAL_ERROR "the amounts' digests differ from ${EXPECTED}:\nexpected\n${expected}\ngot\n${got}")
endif()
file(REMOVE_RECURSE ${FOLDER})
message(STATUS "every layout writes, totals and reads its amounts as expected")
