#!/usr/bin/env bash
# Builds the consumer program with polyroots taken in from this source tree,
# by add_subdirectory with the extended type in hardware and in software, and
# by FetchContent from the repository's checked-out commit, and runs each.
# Every configure fails if polyroots looks up any package but Boost, so the
# library alone needs no package of the program's or the tests'.
#
# Usage: check_subdirectory.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# configure_and_run NAME CMAKE_ARGUMENTS...
configure_and_run() {
  local build=$work/$1
  shift
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES="$here/library_lookups_only.cmake" \
    --log-level=WARNING "$@" > "$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; return 1; }
  cmake --build "$build" > /dev/null
  "$build/consumer"
}

echo "add_subdirectory($source_dir):"
configure_and_run subdirectory -DPOLYROOTS_SOURCE_DIR="$source_dir"
echo "add_subdirectory($source_dir), extended type in software:"
configure_and_run software -DPOLYROOTS_SOURCE_DIR="$source_dir" \
  -DPOLYROOTS_SOFTWARE_EXTENDED=ON
commit=$(git -C "$source_dir" rev-parse HEAD)
echo "FetchContent from $source_dir at $commit:"
configure_and_run fetched -DPOLYROOTS_GIT_REPOSITORY="$source_dir" \
  -DPOLYROOTS_GIT_TAG="$commit"
