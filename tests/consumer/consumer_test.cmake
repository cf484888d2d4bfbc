# Installs the built project into a fresh prefix and checks that exactly the
# expected files arrived, the SONAME, the version file and the installed
# vekbatch; then builds consumer.c against the installed tree twice, through
# find_package and through pkg-config, and runs both programs, and builds and
# runs the example programs of docs/manual.md and README.md, comparing what
# each prints and the file it writes with what its document shows.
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

# The example programs of the manual and of the README are built with the
# consumer; each must print what its document says and write the file it shows.
# Sets example_program, example_file and example_output to the document's.
function(ReadExample document)
  file(READ ${document} text)
  foreach(block program file)
    string(REGEX MATCH "<!-- example ${block}[^\n]*-->\n```[a-z]*\n(.*)" tail "${text}")
    string(FIND "${CMAKE_MATCH_1}" "```" block_end)
    if(NOT tail OR block_end LESS 0)
      message(FATAL_ERROR "${document} has no example ${block} block")
    endif()
    string(SUBSTRING "${CMAKE_MATCH_1}" 0 ${block_end} block_text)
    set(example_${block} "${block_text}" PARENT_SCOPE)
  endforeach()
  if(NOT text MATCHES "It prints `([^`]*)`")
    message(FATAL_ERROR "${document} does not say what its example prints")
  endif()
  set(example_output "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
ReadExample(${MANUAL})
file(WRITE ${WORK_DIR}/example/example.c "${example_program}")
ReadExample(${README})
file(WRITE ${WORK_DIR}/readme/example.c "${example_program}")

# 2. Through find_package and the imported target vekturo::vekturo.
set(configure_args -G ${GENERATOR} -DCMAKE_BUILD_TYPE=${CONFIG} "-DCMAKE_C_FLAGS=${C_FLAGS}"
  -DCMAKE_PREFIX_PATH=${prefix} -DVEK_EXPECTED_PREFIX=${prefix} -DVEK_EXPECTED_VERSION=${VERSION}
  -DVEK_EXAMPLE_SOURCE=${WORK_DIR}/example/example.c
  -DVEK_README_SOURCE=${WORK_DIR}/readme/example.c)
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

# Runs the example `target` in WORK_DIR/`folder` beside an empty folder out and
# compares what it prints and the file out/`file_name` with what `document`
# shows; with `crlf_after_last`, CR LF ends every line of the file, else it
# only separates them.
function(RunExample document target folder file_name crlf_after_last)
  ReadExample(${document})
  file(GLOB program ${WORK_DIR}/find_package/${target}${EXECUTABLE_SUFFIX}
    ${WORK_DIR}/find_package/*/${target}${EXECUTABLE_SUFFIX})
  file(MAKE_DIRECTORY ${WORK_DIR}/${folder}/out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${run_env} ${EMULATOR} ${program}
    WORKING_DIRECTORY ${WORK_DIR}/${folder} RESULT_VARIABLE result OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  string(REPLACE "\r\n" "\n" out "${out}")
  if(NOT result EQUAL 0 OR NOT out STREQUAL "${example_output}\n")
    message(FATAL_ERROR "the example of ${document} gave ${result} and printed\n${out}${err}\n"
      "where it says it prints\n${example_output}")
  endif()
  # The file's bytes, line ends shown as \r and \n.
  file(READ ${WORK_DIR}/${folder}/out/${file_name} hex HEX)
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
  if(NOT crlf_after_last)
    string(REGEX REPLACE "\\\\r\\\\n\n$" "" shown "${shown}")
  endif()
  if(NOT written STREQUAL shown)
    message(FATAL_ERROR "the example of ${document} wrote\n${written}where it shows\n${shown}")
  endif()
  message(STATUS "the example of ${document} wrote the file it shows")
endfunction()
RunExample(${MANUAL} manual_example example wages.txt TRUE)
# Bank 12 puts CR LF between records, not after the last.
RunExample(${README} readme_example readme wages.csv FALSE)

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
