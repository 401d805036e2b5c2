#!/bin/sh
# Checks that a built program carries the hardening of cmake/hardening.cmake:
# position-independent (an ELF of type DYN), relocations read-only after
# start-up (a GNU_RELRO segment) with every symbol bound then (BIND_NOW or
# FLAGS_1 NOW), the stack protector (__stack_chk_fail) and the checked
# functions (*_chk). Usage: tests/check_hardening.sh PROGRAM
# READELF names another readelf if needed.
set -u
if [ "$#" -ne 1 ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
program=$1
readelf=${READELF:-readelf}
if [ ! -f "$program" ]; then
  echo "check_hardening: $program: no such file" >&2
  exit 2
fi
header=$("$readelf" -h -W "$program") || exit 2
segments=$("$readelf" -l -W "$program") || exit 2
dynamic=$("$readelf" -d -W "$program") || exit 2
symbols=$("$readelf" --dyn-syms -W "$program") || exit 2

failed=0
fail() {
  echo "check_hardening: $program: $1" >&2
  failed=1
}

printf '%s\n' "$header" | grep -Eq '^ *Type: +DYN' ||
  fail "not position-independent (ELF type is not DYN)"
printf '%s\n' "$segments" | grep -q 'GNU_RELRO' ||
  fail "no GNU_RELRO segment (link with -z relro)"
printf '%s\n' "$dynamic" | grep -Eq '\(BIND_NOW\)|\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' ||
  fail "symbols are bound lazily (link with -z now)"
printf '%s\n' "$symbols" | grep -q '__stack_chk_fail' ||
  fail "no stack protector (__stack_chk_fail missing; -fstack-protector-strong)"
printf '%s\n' "$symbols" | grep -Eq ' __[a-z_]+_chk(@|$)' ||
  fail "no checked functions (no *_chk symbol; -D_FORTIFY_SOURCE=2 with -O)"

if [ "$failed" -eq 0 ]; then
  echo "check_hardening: $program: PIE, full RELRO, stack protector, fortified"
fi
exit "$failed"
