#!/usr/bin/env bash
# Builds the consumer program with polyroots taken in by add_subdirectory
# from this source tree, and runs it.
#
# Usage: check_subdirectory.sh [BUILD_DIR]   (default: a temporary directory)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
if [ $# -ge 1 ]; then
  build=$1
else
  build=$(mktemp -d)
  trap 'rm -rf "$build"' EXIT
fi

echo "add_subdirectory($source_dir):"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPOLYROOTS_SOURCE_DIR="$source_dir" --log-level=WARNING
cmake --build "$build" --target consumer > /dev/null
"$build/consumer"
