# Install rules: the public header, the shared library (with its SONAME and
# version on Linux; the DLL, its import library and .def on Windows), a CMake
# package giving vekturo::vekturo, and vekturo.pc. The static core and the
# tests are not installed.
include(CMakePackageConfigHelpers)

set(VEK_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vekturo)

install(TARGETS vekturo EXPORT vekturoTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/vekturo.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32 AND VEK_DEF_FILE)
  # For callers that make their own import library from it: the 32-bit list
  # with its decorated names, or the 64-bit one.
  install(FILES ${VEK_DEF_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

install(EXPORT vekturoTargets NAMESPACE vekturo:: DESTINATION ${VEK_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/vekturoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vekturoConfig.cmake
  INSTALL_DESTINATION ${VEK_PACKAGE_DIR})
# 1.x callers keep working with any 1.y: the interface only grows.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vekturoConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vekturoConfig.cmake ${PROJECT_BINARY_DIR}/vekturoConfigVersion.cmake
  DESTINATION ${VEK_PACKAGE_DIR})

# vekturo.pc finds the prefix from its own folder, <libdir>/pkgconfig, so that
# the installed tree can be moved; absolute directories are written as given.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VEK_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  set(VEK_PC_PREFIX "\${pcfiledir}/..")
  string(REGEX MATCHALL "[^/]+" VEK_LIBDIR_PARTS "${CMAKE_INSTALL_LIBDIR}")
  foreach(part IN LISTS VEK_LIBDIR_PARTS)
    string(APPEND VEK_PC_PREFIX "/..")
  endforeach()
endif()
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(VEK_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(VEK_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/vekturo.pc.in ${PROJECT_BINARY_DIR}/vekturo.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vekturo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
