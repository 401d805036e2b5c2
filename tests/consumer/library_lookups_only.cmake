# Given to a consumer build as CMAKE_PROJECT_TOP_LEVEL_INCLUDES: every
# find_package of the build goes through this provider, which fails the
# configure on any package but Boost (with the parts Boost's own package
# looks up), which the library itself may need for the software extended
# type, and Git, which FetchContent looks up to fetch it. It proves that polyroots taken in by
# add_subdirectory or FetchContent looks up nothing of the program's or the
# tests' (CLI11, nlohmann-json, GoogleTest, ...).
macro(polyroots_library_lookups_only method package)
  if(NOT "${package}" MATCHES "^(Boost|boost_[a-z_]+|Git)$")
    message(FATAL_ERROR "the library alone looked up the package ${package}")
  endif()
  find_package(${package} ${ARGN} BYPASS_PROVIDER)
endmacro()
cmake_language(SET_DEPENDENCY_PROVIDER polyroots_library_lookups_only
  SUPPORTED_METHODS FIND_PACKAGE)
