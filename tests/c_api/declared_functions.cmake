# Sets `declared_functions` to the names of the functions include/vekturo.h
# declares (every "VEK_API <type> VEK_CALL Name("), sorted: the exports that
# the DLL and the shared library must have, no more and no fewer.
function(ReadDeclaredFunctions header)
  file(READ ${header} text)
  string(REGEX MATCHALL "VEK_API[^;(]*VEK_CALL[ \t\n]+Vek[A-Za-z0-9]+[ \t]*\\(" found "${text}")
  set(names "")
  foreach(declaration IN LISTS found)
    string(REGEX MATCH "Vek[A-Za-z0-9]+[ \t]*\\($" name "${declaration}")
    string(REGEX REPLACE "[ \t]*\\($" "" name "${name}")
    list(APPEND names ${name})
  endforeach()
  if(names STREQUAL "")
    message(FATAL_ERROR "${header} declares no function")
  endif()
  list(SORT names)
  set(declared_functions "${names}" PARENT_SCOPE)
endfunction()
