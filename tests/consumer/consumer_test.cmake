# Installs the built project into a fresh prefix and checks that exactly the
# expected files arrived, the SONAME, the version file and the installed
# vekbatch; then builds consumer.c against the installed tree twice, through
# find_package and through pkg-config, and runs both programs, and builds and
# runs the example program of docs/manual.md, comparing the file it writes
# with the one the manual shows.
# Run with cmake -DSETTINGS=<file> -P consumer_test.cmake; the settings file,
# written by tests/CMakeLists.txt, names the build and the expected files.
include(${SETTINGS})

function(Run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(REAL_PATH ${WORK_DIR} WORK_DIR)
set(prefix ${WORK_DIR}/prefix)

# 1. Install. Exactly the header, the library, the tool and the package files.
Run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --config ${CONFIG})
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
if(CONFIG STREQUAL "")
  set(config_suffix noconfig)
else()
  string(TOLOWER ${CONFIG} config_suffix)
endif()
set(expected ${EXPECTED_FILES}
  ${LIBDIR}/cmake/vekturo/vekturoConfig.cmake
  ${LIBDIR}/cmake/vekturo/vekturoConfigVersion.cmake
  ${LIBDIR}/cmake/vekturo/vekturoTargets.cmake
  ${LIBDIR}/cmake/vekturo/vekturoTargets-${config_suffix}.cmake
  ${LIBDIR}/pkgconfig/vekturo.pc)
list(SORT expected)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " installed_lines "${installed}")
  string(REPLACE ";" "\n  " expected_lines "${expected}")
  message(FATAL_ERROR "installed:\n  ${installed_lines}\nexpected:\n  ${expected_lines}")
endif()
if(SONAME)
  # The library names its major version, so callers load a compatible one.
  Run("objdump" ${OBJDUMP} -p ${prefix}/${LIBDIR}/${LINKER_FILE})
  if(NOT run_output MATCHES "SONAME +${SONAME}\n")
    message(FATAL_ERROR "${LINKER_FILE} does not carry the SONAME ${SONAME}:\n${run_output}")
  endif()
endif()

# The installed tool finds the installed library on its own.
if(VEKBATCH)
  Run("the installed vekbatch" ${EMULATOR} ${prefix}/${VEKBATCH} --version)
  string(REPLACE "." "\\." version_pattern "${VERSION}")
  if(NOT run_output MATCHES "^vekbatch ${version_pattern}\r?\n$")
    message(FATAL_ERROR "the installed vekbatch --version printed '${run_output}'")
  endif()
endif()

# The version file accepts requests of the same major version up to the
# project's own and nothing else, as find_package asks it.
string(REGEX MATCH "^[0-9]+" major "${VERSION}")
string(REGEX MATCH "^[0-9]+\\.[0-9]+" major_minor "${VERSION}")
math(EXPR next_major "${major} + 1")
math(EXPR previous_major "${major} - 1")
string(REGEX REPLACE "^([0-9]+)\\.([0-9]+).*$" "\\2" minor "${VERSION}")
math(EXPR next_minor "${minor} + 1")
foreach(request IN ITEMS ${major} ${major_minor} ${VERSION} ${major}.${next_minor} ${next_major}
                         ${previous_major}.9)
  set(PACKAGE_FIND_VERSION ${request})
  string(REGEX MATCH "^[0-9]+" PACKAGE_FIND_VERSION_MAJOR ${request})
  include(${prefix}/${LIBDIR}/cmake/vekturo/vekturoConfigVersion.cmake)
  if(request VERSION_LESS_EQUAL VERSION AND PACKAGE_FIND_VERSION_MAJOR EQUAL major)
    set(compatible TRUE)
  else()
    set(compatible FALSE)
  endif()
  if(NOT "${PACKAGE_VERSION_COMPATIBLE}" STREQUAL "${compatible}")
    message(FATAL_ERROR "the version file answers ${PACKAGE_VERSION_COMPATIBLE} to ${request}")
  endif()
endforeach()

# How an installed program finds the library at run time.
if(WIN32_TARGET)
  set(run_env WINEPATH=${prefix}/bin)
else()
  set(run_env LD_LIBRARY_PATH=${prefix}/${LIBDIR})
endif()

# The manual's example program is built with the consumer and must write the
# file the manual shows.
file(READ ${MANUAL} manual)
foreach(block program file)
  string(REGEX MATCH "<!-- example ${block}[^\n]*-->\n```[a-z]*\n(.*)" tail "${manual}")
  string(FIND "${CMAKE_MATCH_1}" "```" block_end)
  if(NOT tail OR block_end LESS 0)
    message(FATAL_ERROR "${MANUAL} has no example ${block} block")
  endif()
  string(SUBSTRING "${CMAKE_MATCH_1}" 0 ${block_end} example_${block})
endforeach()
string(REGEX MATCH "It prints `([^`]*)`" printed "${manual}")
set(example_output "${CMAKE_MATCH_1}")
file(WRITE ${WORK_DIR}/example/example.c "${example_program}")

# 2. Through find_package and the imported target vekturo::vekturo.
set(configure_args -G ${GENERATOR} -DCMAKE_BUILD_TYPE=${CONFIG} "-DCMAKE_C_FLAGS=${C_FLAGS}"
  -DCMAKE_PREFIX_PATH=${prefix} -DVEK_EXPECTED_PREFIX=${prefix} -DVEK_EXPECTED_VERSION=${VERSION}
  -DVEK_EXAMPLE_SOURCE=${WORK_DIR}/example/example.c)
if(MAKE_PROGRAM)
  list(APPEND configure_args -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
if(TOOLCHAIN_FILE)
  # A cross build searches packages below its target root only: point at the package.
  list(APPEND configure_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}
    -Dvekturo_DIR=${prefix}/${LIBDIR}/cmake/vekturo)
else()
  list(APPEND configure_args -DCMAKE_C_COMPILER=${C_COMPILER})
endif()
Run("configuring the find_package consumer" ${CMAKE_COMMAND} -S ${SOURCE_DIR}
  -B ${WORK_DIR}/find_package ${configure_args})
Run("building the find_package consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/find_package
  --config ${CONFIG})
file(GLOB program ${WORK_DIR}/find_package/consumer${EXECUTABLE_SUFFIX}
  ${WORK_DIR}/find_package/*/consumer${EXECUTABLE_SUFFIX})
file(MAKE_DIRECTORY ${WORK_DIR}/out_find_package)
Run("the find_package consumer" ${CMAKE_COMMAND} -E env ${run_env}
  ${EMULATOR} ${program} ${WORK_DIR}/out_find_package)
message(STATUS "find_package: ${run_output}")

file(GLOB program ${WORK_DIR}/find_package/manual_example${EXECUTABLE_SUFFIX}
  ${WORK_DIR}/find_package/*/manual_example${EXECUTABLE_SUFFIX})
file(MAKE_DIRECTORY ${WORK_DIR}/example/out)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${run_env} ${EMULATOR} ${program}
  WORKING_DIRECTORY ${WORK_DIR}/example RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
if(NOT result EQUAL 0 OR NOT out STREQUAL "${example_output}\n")
  message(FATAL_ERROR "the manual's example gave ${result} and printed\n${out}${err}\n"
    "where the manual says it prints\n${example_output}")
endif()
# The file's bytes, line ends shown as \r and \n: every line must end with CR LF.
file(READ ${WORK_DIR}/example/out/wages.txt hex HEX)
string(REGEX MATCHALL ".." bytes "${hex}")
set(written "")
foreach(byte IN LISTS bytes)
  if(byte STREQUAL "0d")
    string(APPEND written "\\r")
  elseif(byte STREQUAL "0a")
    string(APPEND written "\\n\n")
  else()
    math(EXPR code "0x${byte}")
    string(ASCII ${code} character)
    string(APPEND written "${character}")
  endif()
endforeach()
string(REPLACE "\n" "\\r\\n\n" shown "${example_file}")
if(NOT written STREQUAL shown)
  message(FATAL_ERROR "the manual's example wrote\n${written}where the manual shows\n${shown}")
endif()
message(STATUS "the manual's example wrote the file it shows")

# 3. Through pkg-config, with a plain compiler command as a Makefile would use.
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config was not found when the build was configured: install it")
endif()
set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/${LIBDIR}/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})
Run("pkg-config --modversion" ${PKG_CONFIG} --modversion vekturo)
string(STRIP "${run_output}" version)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config reports version '${version}', expected ${VERSION}")
endif()
Run("pkg-config --cflags" ${PKG_CONFIG} --cflags vekturo)
separate_arguments(cflags UNIX_COMMAND "${run_output}")
Run("pkg-config --libs" ${PKG_CONFIG} --libs vekturo)
separate_arguments(libs UNIX_COMMAND "${run_output}")
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
set(program ${WORK_DIR}/pkg_config/consumer${EXECUTABLE_SUFFIX})
file(MAKE_DIRECTORY ${WORK_DIR}/pkg_config ${WORK_DIR}/out_pkg_config)
Run("building the pkg-config consumer" ${C_COMPILER} ${c_flags} ${cflags}
  "-DVEK_EXPECTED_VERSION=\"${VERSION}\"" ${SOURCE_DIR}/consumer.c ${libs} -o ${program})
Run("the pkg-config consumer" ${CMAKE_COMMAND} -E env ${run_env}
  ${EMULATOR} ${program} ${WORK_DIR}/out_pkg_config)
message(STATUS "pkg-config: ${run_output}")
