#!/usr/bin/env bash
# A keyed batch cut into pieces by GNU parallel, solved four pieces at a
# time and joined in input order, gives the records of one run, keys
# included: in JSON and text byte for byte, in CSV once the header that each
# piece repeats is dropped.
#
# Usage: split_batch.sh POLYROOTS
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 POLYROOTS" >&2
  exit 2
fi
polyroots=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 3,000 keyed polynomials of orders 1 to 20 with whole coefficients from -9
# to 9, between comments, blank lines and bad lines, one of them too long.
awk 'BEGIN {
  srand(17)
  long = "1"
  while (length(long) <= 1048576) long = long " " long
  for (i = 1; i <= 3000; ++i) {
    if (i == 1500) print "p1500a " long
    if (i % 500 == 0) print "# comment " i "\n"
    n = 1 + int(rand() * 20)
    line = "p" i
    for (k = 0; k <= n; ++k) {
      c = int(rand() * 19) - 9
      if ((k == 0 || k == n) && c == 0) c = 1
      line = line " " c
    }
    if (i % 700 == 0) line = line " x"
    print line
  }
}' > "$work/batch.txt"

# Pieces of about 16 kB, so that the input of about 100 kB makes several.
pieces=$(parallel --pipe --block 16k -j 4 wc -l < "$work/batch.txt" | wc -l)
if [ "$pieces" -lt 4 ]; then
  echo "parallel cut the batch into $pieces pieces only" >&2
  exit 1
fi

for format in json text csv; do
  "$polyroots" --batch --key --format "$format" < "$work/batch.txt" \
    > "$work/one.$format" || true
  parallel --pipe --keep-order --block 16k -j 4 \
    "$polyroots" --batch --key --format "$format" < "$work/batch.txt" \
    > "$work/split.$format" || true
  if [ "$format" = csv ]; then
    awk 'NR == 1 || !/^key,status,/' "$work/split.csv" > "$work/joined.csv"
  else
    cp "$work/split.$format" "$work/joined.$format"
  fi
  if ! cmp "$work/one.$format" "$work/joined.$format"; then
    diff "$work/one.$format" "$work/joined.$format" | head >&2
    exit 1
  fi
  echo "$format: $(wc -l < "$work/one.$format") lines alike in $pieces pieces"
done
grep -q '^{"key":"p3000",' "$work/one.json"
# The line too long to solve keeps its key.
grep -qx '{"key":"p1500a","status":"error","message":"Invalid input: line too long."}' \
  "$work/one.json"
