#!/usr/bin/env bash
# Installs the Python module every way a user would and imports it from a
# directory outside the tree: from a CMake build configured with
# -DPOLYROOTS_PYTHON=ON into a prefix's site-packages, and with pip, offline,
# into fresh virtual environments over Debian's packages, from python/ and
# from the top of the tree, where the tests then run against the installed
# module and the built program.
#
# Usage: check_install.sh BUILD_DIR  (a build with the program and the module)
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
smoke='import polyroots; print(polyroots.roots([1, -6, 11, -6]))'
expected='[3.+0.j 2.+0.j 1.+0.j]'

cmake --install "$build" --prefix "$work/prefix" > /dev/null
site=$(find "$work/prefix" -type d -name site-packages)
test "$(PYTHONPATH=$site $python -c "$smoke")" = "$expected"
echo "polyroots imports from $site"

for source in "$here" "$(dirname "$here")"; do
  venv=$(mktemp -d "$work/venv.XXXX")
  $python -m venv --system-site-packages "$venv"
  "$venv/bin/pip" install --quiet --no-build-isolation --no-index "$source"
  test "$("$venv/bin/python" -c "$smoke")" = "$expected"
  echo "pip install --no-build-isolation --no-index $source: polyroots imports"
  POLYROOTS_PROGRAM=$build/polyroots "$venv/bin/python" -m pytest -q \
    "$here/tests"
done
