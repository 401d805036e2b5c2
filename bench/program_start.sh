#!/usr/bin/env bash
# The cost of starting the program: the mean wall time of RUNS runs
# (default 200) of `polyroots 1 -3 2`, and of `polyroots --exact 1 -3 2`
# where the exact component was built, and the least limit on the address
# space, in MiB, under which each still prints its roots.
#
# Usage: program_start.sh POLYROOTS [RUNS]
#   e.g. bench/program_start.sh build/release/polyroots
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 POLYROOTS [RUNS]" >&2
  exit 2
fi
polyroots=$(realpath "$1")
runs=${2:-200}

# The mean wall time of one run, in milliseconds.
mean_time() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; ++i)); do "$polyroots" "$@" > /dev/null; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v runs="$runs" \
    'BEGIN { printf "%.2f", ns / runs / 1e6 }'
}

# The least limit on the address space, in whole MiB, under which the run
# prints its roots.
least_address_space() {
  local low=1 high=1024 middle
  while [ $low -lt $high ]; do
    middle=$(((low + high) / 2))
    if prlimit --as=$((middle << 20)) -- "$polyroots" "$@" > /dev/null 2>&1; then
      high=$middle
    else
      low=$((middle + 1))
    fi
  done
  echo "$low"
}

printf '%-28s %10s %12s\n' "run" "mean (ms)" "least (MiB)"
for options in "" "--exact"; do
  # shellcheck disable=SC2086  # the options are separate words
  if [ -n "$options" ] && ! "$polyroots" $options 1 -3 2 > /dev/null 2>&1; then
    continue
  fi
  # shellcheck disable=SC2086
  printf '%-28s %10s %12s\n' "polyroots ${options:+$options }1 -3 2" \
    "$(mean_time $options 1 -3 2)" "$(least_address_space $options 1 -3 2)"
done
