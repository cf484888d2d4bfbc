# Fails when an include of the library's sources runs against the direction of
# its folders: interface/ may use every folder; formats/ (the layout writers)
# uses records/, the helpers and the file layer; records/ uses the helpers;
# the helpers and the file layer (output/) use only the standard library and
# their own folder. The public header vekturo.h depends on nothing and may be
# used by all but the helpers and the file layer.
# Inside a folder, some headers are for a few files only: the table of the
# layouts (formats/layout_table.h) knows every writer, so no writer may
# include it back; a writer is handed its row (formats/layout_row.h) instead.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src folder> -P check_includes.cmake")
endif()

set(allowed_interface "interface;formats;records;helpers;output;vekturo.h")
set(allowed_formats "formats;records;helpers;output;vekturo.h")
set(allowed_records "records;helpers;vekturo.h")
set(allowed_helpers "helpers")
set(allowed_output "output")

# Who may include such a header: folders (ending "/") or files, relative to
# the src folder.
set(includers_formats/layout_table.h "interface/;formats/layout_table.cc")

# Whether `name` (relative to src) is one of `includers`.
function(listed_includer name includers result)
  set(${result} FALSE PARENT_SCOPE)
  foreach(includer IN LISTS includers)
    if(includer MATCHES "/$")
      string(FIND "${name}" "${includer}" at)
      if(at EQUAL 0)
        set(${result} TRUE PARENT_SCOPE)
      endif()
    elseif(name STREQUAL includer)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

set(folders interface formats records helpers output)
set(faults "")
set(checked 0)
file(GLOB present LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(folder IN LISTS present)
  if(IS_DIRECTORY ${SOURCE_DIR}/${folder} AND NOT folder IN_LIST folders)
    string(APPEND faults "\n  src/${folder}/ is a folder this check has no rule for")
  endif()
endforeach()
foreach(folder IN LISTS folders)
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cc)
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" target "${line}")
      if(target MATCHES "^([a-z_]+)/")
        set(used ${CMAKE_MATCH_1})
      else()
        set(used ${target})
      endif()
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      if(NOT used IN_LIST allowed_${folder})
        string(APPEND faults "\n  src/${name} includes \"${target}\"")
      elseif(DEFINED includers_${target})
        listed_includer(${name} "${includers_${target}}" may_include)
        if(NOT may_include)
          string(REPLACE ";" ", " includers "${includers_${target}}")
          string(APPEND faults
            "\n  src/${name} includes \"${target}\", which only ${includers} may")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no source found below ${SOURCE_DIR}")
endif()
if(faults)
  message(FATAL_ERROR "includes that run against the direction of the folders:${faults}")
endif()
message(STATUS "${checked} sources include only what their folder may use")
