#!/usr/bin/env bash
# The share of random polynomials that the program leaves unsolved: COUNT
# polynomials (default 100,000) of orders 3 to 20 with whole coefficients
# from -10 to 10, the highest and the constant one never zero, drawn from a
# fixed seed, solved as one batch with the given options.
#
# Usage: unsolved_share.sh POLYROOTS [COUNT] [OPTION...]
#   e.g. bench/unsolved_share.sh build/release/polyroots 100000 --restarts 0
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 POLYROOTS [COUNT] [OPTION...]" >&2
  exit 2
fi
polyroots=$1
count=${2:-100000}
shift $(($# < 2 ? $# : 2))

# The Park-Miller generator, whose products stay exact in awk's doubles, so
# that every awk draws the same polynomials.
awk -v count="$count" 'function draw(m) {
  state = (state * 48271) % 2147483647
  return state % m
}
BEGIN {
  state = 20261222
  for (i = 0; i < count; ++i) {
    n = 3 + draw(18)
    line = ""
    for (k = 0; k <= n; ++k) {
      c = draw(21) - 10
      if (c == 0 && (k == 0 || k == n)) c = 1
      line = line (k ? " " : "") c
    }
    print line
  }
}' | "$polyroots" --batch --format json "$@" |
  awk -v count="$count" '/"status":"error"/ { ++unsolved }
END {
  printf "%d of %d unsolved (%.3f%%)\n", unsolved, count, 100 * unsolved / count
}'
