#!/usr/bin/python3
"""Checks --classify, --real and --count on random real polynomials built
exactly from known roots, and reports numpy's isreal filter beside them.

Each polynomial, of order 2 to 50, is the exact product of (x - a)^m for
rational a and (x^2 - 2 a x + a^2 + b^2)^m for rational a, b, with
multiplicities m up to 4, pairs as close as 1e-12 to the real axis, and
roots exactly on the imaginary axis and on the unit circle (a = 0, and
a^2 + b^2 = 1 from Pythagorean triples). The coefficients go to the program
as exact rationals; the truth is that of those coefficients. It checks:
- --classify --multiplicity --bounds: every disk holds a true root of its
  kind and multiplicity, and every true root lies in a disk;
- --real --multiplicity: exactly the true real roots, with multiplicities,
  in increasing order;
- --count for every region: the exact counts and boundary counts;
and counts the polynomials on which numpy.roots of the nearest doubles,
filtered by r[np.isreal(r)], keeps as many roots as the polynomial has real
roots, with multiplicity.

Usage: bench/real_roots_check.py build/release/polyroots [--count 1000]
       [--seed 30]
"""

import argparse
import json
import random
import subprocess
import sys
import time
from fractions import Fraction

import numpy as np

REGIONS = ["left", "right", "inside", "outside", "real", "upper"]
TRIPLES = [(3, 4, 5), (5, 12, 13), (8, 15, 17), (7, 24, 25)]


def times(a, b):
    r = [Fraction(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            r[i + j] += x * y
    return r


def draw_root(rng):
    """A root (a, b, m): b = 0 for a real root, else the pair a +- ib."""
    m = rng.choice([1, 1, 1, 2, 3, 4])
    kind = rng.randrange(10)
    a = Fraction(rng.randint(-30, 30), rng.randint(1, 12))
    if kind < 4:
        return a, Fraction(0), m
    if kind < 6:  # near-real pair
        return a, Fraction(1, 10 ** rng.randint(1, 12)), m
    if kind == 6:  # on the imaginary axis, or zero
        return Fraction(0), Fraction(rng.randint(0, 5), rng.randint(1, 4)), m
    if kind == 7:  # on the unit circle
        p, q, r = rng.choice(TRIPLES)
        return (Fraction(rng.choice([-p, p]), r), Fraction(q, r), m) if rng.randrange(3) else (
            Fraction(rng.choice([-1, 1])), Fraction(0), m)
    return a, Fraction(rng.randint(1, 40), rng.randint(1, 12)), m


def draw_polynomial(rng):
    order = rng.randint(2, 50)
    roots = []
    n = 0
    while n < order:
        a, b, m = draw_root(rng)
        width = m if b == 0 else 2 * m
        if n + width > order:
            if n >= 2:
                break
            continue
        roots.append((a, b, m))
        n += width
    merged = {}
    for a, b, m in roots:
        merged[(a, b)] = merged.get((a, b), 0) + m
    roots = [(a, b, m) for (a, b), m in merged.items()]
    coefficients = [Fraction(1)]
    for a, b, m in roots:
        factor = [Fraction(1), -a] if b == 0 else [Fraction(1), -2 * a, a * a + b * b]
        for _ in range(m):
            coefficients = times(coefficients, factor)
    return roots, coefficients


def word(c):
    return str(c.numerator) if c.denominator == 1 else f"{c.numerator}/{c.denominator}"


def truth_counts(roots):
    counts = {r: [0, 0] for r in REGIONS}
    for a, b, m in roots:
        copies = m if b == 0 else 2 * m
        side = (a > 0) - (a < 0)
        if side == 0:
            counts["left"][1] += copies
            counts["right"][1] += copies
        else:
            counts["left" if side < 0 else "right"][0] += copies
        modulus = a * a + b * b
        if modulus == 1:
            counts["inside"][1] += copies
            counts["outside"][1] += copies
        else:
            counts["inside" if modulus < 1 else "outside"][0] += copies
        if b == 0:
            counts["real"][0] += m
            counts["upper"][1] += m
        else:
            counts["upper"][0] += m
    return counts


def holds(centre, radius, a, b):
    if radius is None:
        return False
    x, y = Fraction(centre[0]), Fraction(centre[1])
    return (x - a) ** 2 + (y - b) ** 2 <= Fraction(radius) ** 2


def run(program, options, lines):
    done = subprocess.run([program, "--batch", "--exact", "--format", "json"] + options,
                          input="".join(lines), capture_output=True, text=True)
    return [json.loads(line) for line in done.stdout.splitlines()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=30)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    polynomials = [draw_polynomial(rng) for _ in range(args.count)]
    lines = [" ".join(word(c) for c in coefficients) + "\n" for _, coefficients in polynomials]

    started = time.time()
    classified = run(args.program, ["--classify", "--multiplicity", "--bounds"], lines)
    real_only = run(args.program, ["--real", "--multiplicity"], lines)
    counted = {r: run(args.program, ["--count", r], lines) for r in REGIONS}
    elapsed = time.time() - started

    flags_right = real_right = counts_right = numpy_right = 0
    roots_total = near_real = boundary_polynomials = 0
    failures = []
    for index, (roots, coefficients) in enumerate(polynomials):
        every = [(a, b, m) for a, b, m in roots] + [(a, -b, m) for a, b, m in roots if b != 0]
        near_real += sum(1 for a, b, m in roots if 0 < b <= Fraction(1, 10 ** 6))
        record = classified[index]
        ok = record["status"] == "solved"
        if ok:
            for j, centre in enumerate(record["roots"]):
                roots_total += 1
                if not any((b == 0) == record["real"][j] and m == record["multiplicities"][j]
                           and holds(centre, record["radii"][j], a, b) for a, b, m in every):
                    ok = False
            for a, b, m in every:
                if not any(holds(c, record["radii"][j], a, b) for j, c in enumerate(record["roots"])):
                    ok = False
        flags_right += ok
        if not ok:
            failures.append(("classify", index))

        record = real_only[index]
        want = sorted((a, m) for a, b, m in roots if b == 0)
        got = list(zip(record.get("roots", []), record.get("multiplicities", [])))
        ok = (record["status"] == "solved" and len(got) == len(want)
              and all(m == gm and holds(c, record["radii"][j], a, 0)
                      for j, ((a, m), (c, gm)) in enumerate(zip(want, got)))
              and all(c[1] == 0 for c, _ in got))
        real_right += ok
        if not ok:
            failures.append(("real", index))

        truth = truth_counts(roots)
        boundary_polynomials += any(truth[r][1] for r in ("left", "inside"))
        ok = True
        for region in REGIONS:
            record = counted[region][index]
            ok = ok and record["status"] == "solved" and record["count"] == truth[region][0] and (
                region == "real" or record["boundary"] == truth[region][1])
        counts_right += ok
        if not ok:
            failures.append(("count", index))

        found = np.roots([float(c) for c in coefficients])
        kept = len(found[np.isreal(found)])
        numpy_right += kept == sum(m for a, b, m in roots if b == 0)

    n = len(polynomials)
    print(f"{n} polynomials of orders 2 to 50, {roots_total} distinct roots, "
          f"{near_real} pairs within 1e-6 of the axis, "
          f"{boundary_polynomials} with roots on the imaginary axis or unit circle")
    print(f"--classify: every flag right and every disk holding its root: {flags_right}/{n}")
    print(f"--real: exactly the real roots with their multiplicities: {real_right}/{n}")
    print(f"--count, all six regions and boundaries exact: {counts_right}/{n}")
    print(f"numpy.roots with isreal keeps exactly the real roots: {numpy_right}/{n}")
    print(f"program time for the eight batches: {elapsed:.1f} s")
    for what, index in failures[:10]:
        print(f"FAILED {what}: {lines[index].strip()[:200]}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
