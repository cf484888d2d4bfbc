# Shows that the include check fails where it should: copies the src folder,
# plants one include of each kind the check refuses (a writer including the
# table of the layouts, a record including a layout) and expects the check to
# fail naming both, after it passed on the copy as it was.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR OR NOT WORK_DIR OR NOT CHECK)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src> -DWORK_DIR=<dir> -DCHECK=<check_includes.cmake> -P check_includes_planted.cmake")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/ DESTINATION ${WORK_DIR}/src)

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR}/src -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(code output)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the check fails on the unchanged sources:\n${output}")
endif()

set(writer ${WORK_DIR}/src/formats/bank15_format.cc)
file(READ ${writer} text)
file(WRITE ${writer} "#include \"formats/layout_table.h\"\n${text}")
set(record ${WORK_DIR}/src/records/batch_totals.h)
file(READ ${record} text)
file(WRITE ${record} "#include \"formats/bank_format.h\"\n${text}")

run_check(code output)
set(expected
  "src/formats/bank15_format.cc includes \"formats/layout_table.h\", which only"
  "src/records/batch_totals.h includes \"formats/bank_format.h\"")
if(code EQUAL 0)
  message(FATAL_ERROR "the check passed with planted includes:\n${output}")
endif()
foreach(fault IN LISTS expected)
  string(FIND "${output}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name: ${fault}\nit said:\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "the check names both planted includes")
