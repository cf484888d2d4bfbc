# Fails unless the DLL is built for the expected machine (FORMAT: pei-i386 or
# pei-x86-64), its export table holds exactly the functions include/vekturo.h
# declares under their plain names (no "_" prefix, no "@N" suffix of
# __stdcall), and its import table names only DLLs that every Windows has: no
# run-time library of the compiler (libgcc_s_*.dll, libstdc++-6.dll,
# libwinpthread-1.dll) may be needed.
# cmake -DLIBRARY=<dll> -DOBJDUMP=<objdump> -DHEADER=<vekturo.h> -DFORMAT=<format>
#       -P check_dll_exports.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/declared_functions.cmake)
ReadDeclaredFunctions(${HEADER})
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${dump}")
if(NOT dump MATCHES "file format ${FORMAT}\n")
  string(REGEX MATCH "file format [^\n]*" found "${dump}")
  message(FATAL_ERROR "${LIBRARY} is not built for ${FORMAT}: ${found}")
endif()

set(exports "")
set(imports "")
set(in_names OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(in_names ON)
  elseif(in_names AND line MATCHES "^[ \t]+\\[ *[0-9]+\\] (.+)$")
    list(APPEND exports "${CMAKE_MATCH_1}")
  elseif(in_names)
    set(in_names OFF)
  endif()
  if(line MATCHES "^[ \t]+DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    list(APPEND imports "${dll}")
  endif()
endforeach()

list(SORT exports)
if(NOT exports STREQUAL declared_functions)
  message(FATAL_ERROR "exported names are '${exports}', expected '${declared_functions}'")
endif()

set(system_dlls kernel32.dll msvcrt.dll user32.dll advapi32.dll)
if(imports STREQUAL "")
  message(FATAL_ERROR "no import table found in ${LIBRARY}")
endif()
foreach(dll IN LISTS imports)
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "${LIBRARY} imports ${dll}, which Windows does not ship")
  endif()
endforeach()
message(STATUS "exports: ${exports}; imports: ${imports}")
