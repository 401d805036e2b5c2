#!/usr/bin/env bash
# Installs a build of polyroots into a temporary prefix and builds the
# consumer program against it twice, through the CMake package and through
# pkg-config, running each; where the picture library is installed, the
# picture consumer likewise, through the package's component picture and
# pkg-config's polyroots-picture, and the exact consumer through the
# component exact. A shared library is found at run time through
# the RPATH the consumer build records, and must export the public
# functions only. The installed program runs too, drawing through its
# picture module, and with the exact options where the exact component was
# built.
#
# Usage: check_installed.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > /dev/null

echo "find_package(polyroots) from $prefix:"
cmake -S "$here" -B "$work/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" --log-level=WARNING
cmake --build "$work/cmake" > /dev/null
"$work/cmake/consumer"
# Only a request for the pictures looks up Cairo.
if grep -q CAIRO "$work/cmake/CMakeCache.txt"; then
  echo "find_package(polyroots) without components looked up Cairo" >&2
  exit 1
fi

# The language standard is the user's: a program compiled as C++23 stays
# C++23 after the package's flags.
echo "pkg-config polyroots from $prefix, with -std=c++23:"
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name polyroots.pc)")
export PKG_CONFIG_PATH
libdir=$(pkg-config --variable=libdir polyroots)
# shellcheck disable=SC2046  # the flags are separate words
g++ -std=c++23 -Wall -Wextra -Wpedantic -o "$work/pkg-config-consumer" \
  "$here/main.cpp" $(pkg-config --cflags --libs polyroots) \
  -Wl,-rpath,"$libdir"
"$work/pkg-config-consumer" | tee "$work/pkg-config-consumer.out"
cxx23=$(g++ -std=c++23 -x c++ -dM -E /dev/null | sed -n 's/^#define __cplusplus //p')
if ! grep -q "(C++ $cxx23)" "$work/pkg-config-consumer.out"; then
  echo "pkg-config's flags changed the language standard from $cxx23" >&2
  exit 1
fi

if [ -e "$(dirname "$(find "$prefix" -name polyroots-config.cmake)")/polyroots-picture-targets.cmake" ]; then
  echo "find_package(polyroots COMPONENTS picture) from $prefix:"
  cmake -S "$here" -B "$work/picture" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DPOLYROOTS_CONSUMER_PICTURE=ON \
    --log-level=WARNING
  cmake --build "$work/picture" > /dev/null
  "$work/picture/consumer" > /dev/null
  "$work/picture/picture_consumer" "$work/cmake-roots.svg"
  echo "pkg-config polyroots-picture from $prefix:"
  # shellcheck disable=SC2046  # the flags are separate words
  g++ -std=c++20 -Wall -Wextra -Wpedantic -o "$work/pkg-config-picture" \
    "$here/picture.cpp" $(pkg-config --cflags --libs polyroots-picture) \
    -Wl,-rpath,"$libdir"
  "$work/pkg-config-picture" "$work/pkg-config-roots.svg"
else
  echo "no picture library installed"
fi

# Where the exact component is installed, a project solves with it through
# the package's component exact, against a static or a shared library alike.
if [ -e "$(dirname "$(find "$prefix" -name polyroots-config.cmake)")/polyroots-exact-targets.cmake" ]; then
  echo "find_package(polyroots COMPONENTS exact) from $prefix:"
  cmake -S "$here" -B "$work/exact" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DPOLYROOTS_CONSUMER_EXACT=ON \
    --log-level=WARNING
  cmake --build "$work/exact" > /dev/null
  "$work/exact/exact_consumer"
else
  echo "no exact component installed"
fi

# A shared library exports the public functions only.
shared=$libdir/libpolyroots.so
if [ -e "$shared" ]; then
  exported=$(nm -D --defined-only -C "$shared" |
    sed -nE 's/^[0-9a-f]+ [A-Za-z] (polyroots::[A-Za-z]+)\(.*/\1/p' |
    sort -u | tr '\n' ' ')
  public="polyroots::expandExpression polyroots::solve polyroots::solveExpression polyroots::version "
  if [ "$exported" != "$public" ]; then
    echo "$shared exports: $exported" >&2
    exit 1
  fi
  echo "$shared exports the public functions only"
fi

# The installed program runs too.
printf '1 1 -2\n' | "$prefix/bin/polyroots" | grep -qx \
  '+2.000000000000000e+00 +0.000000000000000e+00I'
echo "installed polyroots program: root 2"

# The installed program draws through its picture module, installed beside
# the exact component's, and loads it only then: the program itself needs no
# library of Cairo's. The module exports its table alone and, in a shared
# build too, needs no libpolyroots.so, which it would not find.
picture_module=$(realpath "$libdir")/polyroots/polyroots-picture.so
if [ ! -e "$picture_module" ]; then
  echo "no picture module at $picture_module" >&2
  exit 1
fi
if readelf -d -W "$prefix/bin/polyroots" | grep -E 'NEEDED.*(cairo|X11|xcb|png)'; then
  echo "the installed program needs Cairo's libraries" >&2
  exit 1
fi
exported=$(nm -D --defined-only "$picture_module" | awk '{print $3}' | tr '\n' ' ')
if [ "$exported" != "polyroots_picture_module " ]; then
  echo "$picture_module exports: $exported" >&2
  exit 1
fi
if readelf -d -W "$picture_module" | grep -E 'NEEDED.*libpolyroots'; then
  echo "$picture_module needs the polyroots library" >&2
  exit 1
fi
if readelf -d -W "$picture_module" | grep -q 'NEEDED.*libcairo'; then
  "$prefix/bin/polyroots" --format none --plot "$work/installed-roots.svg" 1 0 -2
  grep -q '<svg' "$work/installed-roots.svg"
  echo "installed polyroots program: --plot through $picture_module"
fi

# Where the exact component was built, the installed program loads its
# installed module for the options that need it, and only then: the program
# itself needs no library of the component.
if [ -n "$(find "$prefix" -name polyroots-exact.so)" ]; then
  if readelf -d -W "$prefix/bin/polyroots" | grep -E 'NEEDED.*(flint|arb|mpfr|gmp)'; then
    echo "the installed program needs the exact component's libraries" >&2
    exit 1
  fi
  "$prefix/bin/polyroots" --exact --multiplicity 1 -1 1/4 | grep -qx \
    '+5.000000000000000e-01 +0.000000000000000e+00I x2'
  "$prefix/bin/polyroots" --digits 30 1 0 -2 | grep -qx \
    '+1.4142135623730950488016887242097e+00 +0.0000000000000000000000000000000e+00I'
  echo "installed polyroots program: --exact, --multiplicity and --digits"
fi
