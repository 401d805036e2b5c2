# Hardening as distributions build their packages: a stack protector, checked
# string and memory functions where the compiler optimises, relocations read-only
# after start-up with every symbol bound then, and position-independent
# programs. Nothing here changes how floating point is evaluated. Each flag is
# used only where the toolchain accepts it, and the build says which it left out.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

check_cxx_compiler_flag(-fstack-protector-strong POLYROOTS_HAS_STACK_PROTECTOR)
if(POLYROOTS_HAS_STACK_PROTECTOR)
  add_compile_options(-fstack-protector-strong)
else()
  message(STATUS "polyroots: no -fstack-protector-strong with this compiler")
endif()

# The checked functions need the optimiser's object sizes, and they bypass the
# sanitizers' own checks of the same calls, so sanitized builds go without.
set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -Werror")
check_cxx_source_compiles([=[
#include <cstring>
int main(int argc, char**) {
  char text[4];
  std::memset(text, 0, sizeof text);
  return text[argc & 3];
}
]=] POLYROOTS_HAS_FORTIFY_SOURCE)
unset(CMAKE_REQUIRED_FLAGS)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  message(STATUS "polyroots: no _FORTIFY_SOURCE under the sanitizers")
elseif(POLYROOTS_HAS_FORTIFY_SOURCE)
  set(polyroots_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  # Undefined first, since some compilers define it themselves.
  add_compile_options($<${polyroots_optimised}:-U_FORTIFY_SOURCE>
    $<${polyroots_optimised}:-D_FORTIFY_SOURCE=2>)
  unset(polyroots_optimised)
else()
  message(STATUS "polyroots: no _FORTIFY_SOURCE with this toolchain")
endif()

check_linker_flag(CXX "LINKER:-z,relro,-z,now" POLYROOTS_HAS_FULL_RELRO)
if(POLYROOTS_HAS_FULL_RELRO)
  add_link_options("LINKER:-z,relro,-z,now")
else()
  message(STATUS "polyroots: no full RELRO with this linker")
endif()

check_pie_supported(OUTPUT_VARIABLE polyroots_pie_output LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  message(STATUS "polyroots: no position-independent programs with this toolchain")
endif()
unset(polyroots_pie_output)
