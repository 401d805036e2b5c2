#!/usr/bin/env bash
# Runs two builds of the program on every dialogue input of the corpus and
# checks that they print the same bytes and end with the same status.
#
# Usage: compare_variants.sh CORPUS_GENERATOR PROGRAM_A PROGRAM_B
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 CORPUS_GENERATOR PROGRAM_A PROGRAM_B" >&2
  exit 2
fi
generator=$1
program_a=$(realpath "$2")
program_b=$(realpath "$3")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work/corpus"
mkdir "$work/a" "$work/b"

# Runs both programs on each input given; each transcript gets a last line
# with the exit status (124 for a run stopped after a minute).
run_inputs() {
  local input name status
  for input in "$@"; do
    name=$(basename "$input" .in)
    status=0
    timeout 60 "$program_a" < "$input" > "$work/a/$name" || status=$?
    echo "status $status" >> "$work/a/$name"
    status=0
    timeout 60 "$program_b" < "$input" > "$work/b/$name" || status=$?
    echo "status $status" >> "$work/b/$name"
  done
}
export -f run_inputs
export program_a program_b work

find "$work/corpus" -name '*.in' -print0 | sort -z |
  xargs -0 -n 50 -P "$(nproc)" bash -c 'run_inputs "$@"' run_inputs

total=$(find "$work/corpus" -name '*.in' | wc -l)
diff -rq "$work/a" "$work/b" > "$work/differences" || true
failed=$(wc -l < "$work/differences")

sed -n 's|^Files .*/a/\([^ ]*\) and .* differ$|\1|p' "$work/differences" \
  > "$work/differing"
for name in $(head -n 5 "$work/differing"); do
  echo "--- case $name, input:"
  cat "$work/corpus/$name.in"
  diff "$work/a/$name" "$work/b/$name" || true
done
grep -v '^Files ' "$work/differences" || true

echo "Compared $program_a with $program_b on $total inputs."
echo "variants: $((total - failed)) passed, $failed failed"
[ "$total" -gt 0 ] && [ "$failed" -eq 0 ]
