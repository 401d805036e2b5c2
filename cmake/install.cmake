# Installs the library with its public headers, a CMake package
# (find_package(polyroots CONFIG), target polyroots::polyroots), a pkg-config
# file, and, when the program is built, the program with its man page, its
# picture module and the picture library as the package's component picture
# (target polyroots::picture, pkg-config polyroots-picture); with the exact
# component its library as the component exact (target polyroots::exact)
# and the program's module of it.
include(CMakePackageConfigHelpers)

set(POLYROOTS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/polyroots)

install(TARGETS polyroots_library EXPORT polyroots-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(POLYROOTS_BUILD_PROGRAM)
  install(TARGETS polyroots RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/man/polyroots.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The program's modules, where it finds them relative to itself.
  install(TARGETS polyroots_picture_module
    LIBRARY DESTINATION ${POLYROOTS_MODULE_DIR})
  if(POLYROOTS_EXACT)
    install(TARGETS polyroots_exact_module
      LIBRARY DESTINATION ${POLYROOTS_MODULE_DIR})
  endif()
  # The installed program finds a shared library next to it, wherever the
  # prefix lies.
  if(BUILD_SHARED_LIBS)
    file(RELATIVE_PATH POLYROOTS_BIN_TO_LIB
      /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
    set_target_properties(polyroots PROPERTIES
      INSTALL_RPATH "$ORIGIN/${POLYROOTS_BIN_TO_LIB}")
  endif()
endif()
install(FILES
  ${PROJECT_SOURCE_DIR}/include/polyroots/polyroots.h
  ${POLYROOTS_GENERATED_INCLUDE}/polyroots/export.h
  ${POLYROOTS_GENERATED_INCLUDE}/polyroots/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/polyroots)

install(EXPORT polyroots-targets
  NAMESPACE polyroots::
  DESTINATION ${POLYROOTS_CMAKE_DIR})

# The pictures come in an export set of their own, which the package loads
# only for find_package(polyroots COMPONENTS picture): only the users who
# draw look up Cairo.
set(POLYROOTS_PICTURE_INSTALLED ${POLYROOTS_BUILD_PROGRAM})
if(NOT POLYROOTS_PICTURE_INSTALLED)
  set(POLYROOTS_HAS_CAIRO OFF)
endif()
if(POLYROOTS_PICTURE_INSTALLED)
  install(TARGETS polyroots_picture EXPORT polyroots-picture-targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/include/polyroots/picture.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/polyroots)
  install(EXPORT polyroots-picture-targets
    NAMESPACE polyroots::
    DESTINATION ${POLYROOTS_CMAKE_DIR})
endif()
# The exact component in an export set of its own, which the package loads
# only for find_package(polyroots COMPONENTS exact): its static library
# links FLINT and Arb where the build found them.
if(POLYROOTS_EXACT)
  install(TARGETS polyroots_exact EXPORT polyroots-exact-targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/include/polyroots/exact.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/polyroots)
  install(EXPORT polyroots-exact-targets
    NAMESPACE polyroots::
    DESTINATION ${POLYROOTS_CMAKE_DIR})
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/polyroots-config.cmake.in
  ${PROJECT_BINARY_DIR}/polyroots-config.cmake
  INSTALL_DESTINATION ${POLYROOTS_CMAKE_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/polyroots-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/polyroots-config.cmake
  ${PROJECT_BINARY_DIR}/polyroots-config-version.cmake
  DESTINATION ${POLYROOTS_CMAKE_DIR})

# The pkg-config file finds the prefix from where it lies, so it stays right
# for any cmake --install --prefix.
file(RELATIVE_PATH POLYROOTS_PC_TO_PREFIX
  /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" POLYROOTS_PC_TO_PREFIX "${POLYROOTS_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/polyroots.pc.in
  ${PROJECT_BINARY_DIR}/polyroots.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/polyroots.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(POLYROOTS_PICTURE_INSTALLED)
  # The static picture library needs Cairo at link time, where it draws.
  set(POLYROOTS_PICTURE_REQUIRES "polyroots")
  if(POLYROOTS_HAS_CAIRO)
    string(APPEND POLYROOTS_PICTURE_REQUIRES " cairo")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/polyroots-picture.pc.in
    ${PROJECT_BINARY_DIR}/polyroots-picture.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/polyroots-picture.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()
