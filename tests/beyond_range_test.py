#!/usr/bin/python3
"""Polynomials built with roots beyond the double range beside roots anywhere
in it, solved by the built program with --bounds: every root in range is
accurate to its conditioning, its radius finite, the true root in its disk,
and each group of k disks holds exactly k true roots; the roots beyond are
marked, with infinite radii, one group of their own.

The true roots are those of the polynomial with exactly the double
coefficients, from the built ones by Newton's method in mpmath at 4000
bits, checked apart from each other.

Usage: beyond_range_test.py POLYROOTS [COUNT [SEED]]
"""

import json
import random
import subprocess
import sys

import mpmath
from mpmath import mp, mpc, mpf

mp.prec = 4000
LARGEST = mpf(2) ** 1024 * (1 - mpf(2) ** -53)
UNIT = mpf(2) ** -53
LEAST = mpf(2) ** -1074


def built_roots(rng, n):
    """Roots of one polynomial: 1 to 3 beyond the range, the rest in it,
    real or complex pairs, of magnitudes spread over the whole range. The
    products of the large and of the small magnitudes stay within about
    10^620 and 10^-620, as double coefficients allow."""
    beyond = rng.randint(1, min(3, n - 1))
    large, small = 620.0, 620.0
    roots = []
    while len(roots) < n:
        far = len(roots) < beyond
        exponent = rng.uniform(309, 309 + large / beyond) if far else \
            rng.uniform(-320, 300)
        if not far and not -small < exponent < large:
            exponent = rng.uniform(-3, 3)
        pair = len(roots) + 2 <= (beyond if far else n) and rng.random() < 0.4
        used = exponent * (2 if pair else 1)
        if used > 0:
            large -= used
        else:
            small += used
        size = mpf(10) ** mpf(exponent)
        if pair:
            root = size * mpmath.expjpi(mpf(rng.uniform(0.05, 0.95)))
            roots += [root, mpmath.conj(root)]
        else:
            roots.append(size * rng.choice([-1, 1]))
    return roots


def coefficients_of(roots):
    """The doubles nearest to a power of two times the product of (x - r),
    the power chosen so that the largest coefficient lies near 2^1000."""
    product = [mpc(1)]
    for r in roots:
        product = [a - r * b for a, b in zip(product + [0], [0] + product)]
    top = max(abs(c) for c in product)
    scale = mpf(2) ** (1000 - int(mpmath.floor(mpmath.log(top, 2))))
    return [float((c * scale).real) for c in product]


def value_and_derivative(coefficients, x):
    p, dp = mpc(0), mpc(0)
    for a in coefficients:
        dp = dp * x + p
        p = p * x + a
    return p, dp


def true_roots(coefficients, built):
    """Newton's method from each built root on the exact coefficients."""
    exact = [mpf(a) for a in coefficients]
    found = []
    for x in built:
        x = mpc(x)
        for _ in range(200):
            p, dp = value_and_derivative(exact, x)
            if dp == 0:
                break
            step = p / dp
            x -= step
            if abs(step) <= abs(x) * mpf(2) ** -3000:
                break
        found.append(x)
    for i, a in enumerate(found):
        for b in found[i + 1:]:
            assert abs(a - b) > abs(a) * mpf(2) ** -100, "roots merged"
    return found


def condition(coefficients, root):
    """Relative condition number of a simple root."""
    exact = [mpf(a) for a in coefficients]
    _, dp = value_and_derivative(exact, root)
    size = sum(abs(a) * abs(root) ** (len(exact) - 1 - i)
               for i, a in enumerate(exact))
    return size / (abs(root) * abs(dp))


def number(value):
    return mpf("inf") if value is None else mpf(value)


def groups_of(centres, radii):
    """Indices of the disks that overlap or touch, directly or through
    others."""
    group = list(range(len(centres)))

    def find(i):
        while group[i] != i:
            i = group[i]
        return i

    for i in range(len(centres)):
        for j in range(i + 1, len(centres)):
            if abs(centres[i] - centres[j]) <= radii[i] + radii[j]:
                group[find(j)] = find(i)
    return [find(i) for i in range(len(centres))]


def check(coefficients, truth, record, stats):
    assert record["status"] == "solved", record
    roots = [mpc(number(re), number(im)) for re, im in record["roots"]]
    radii = [number(r) for r in record["radii"]]
    beyond = record.get("beyond_range", [False] * len(roots))
    far = [t for t in truth if max(abs(t.real), abs(t.imag)) > LARGEST]
    assert sum(beyond) == len(far), (sum(beyond), len(far))
    inside = [j for j in range(len(roots)) if not beyond[j]]
    for j in range(len(roots)):
        if beyond[j]:
            assert radii[j] == mpf("inf"), record
            assert record["clusters"][j] == len(far), record
    near = [t for t in truth if t not in far]
    groups = groups_of([roots[j] for j in inside], [radii[j] for j in inside])
    for g in set(groups):
        members = [inside[i] for i, h in enumerate(groups) if h == g]
        held = [t for t in truth
                if any(abs(t - roots[j]) <= radii[j] for j in members)]
        assert len(held) == len(members), (members, record)
        for j in members:
            assert record["clusters"][j] == len(members), record
    for j in inside:
        assert radii[j] < mpf("inf"), record
        nearest = min(near, key=lambda t: abs(t - roots[j]))
        assert abs(nearest - roots[j]) <= radii[j], (j, record)
        error = abs(nearest - roots[j])
        allowed = max(abs(nearest) * UNIT * condition(coefficients, nearest),
                      LEAST)
        stats["worst"] = max(stats["worst"], error / allowed)
        stats["inside"] += 1


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 31)
    polynomials = []
    while len(polynomials) < count:
        built = built_roots(rng, rng.randint(2, 20))
        coefficients = coefficients_of(built)
        if coefficients[0] == 0.0 or coefficients[-1] == 0.0:
            continue
        polynomials.append((coefficients, true_roots(coefficients, built)))
    batch = "".join(" ".join(repr(c) for c in p) + "\n" for p, _ in polynomials)
    output = subprocess.run([program, "--batch", "--format", "json", "--bounds"],
                            input=batch, capture_output=True, text=True,
                            check=False).stdout.splitlines()
    assert len(output) == len(polynomials)
    stats = {"worst": 0, "inside": 0}
    for (coefficients, truth), line in zip(polynomials, output):
        check(coefficients, truth, json.loads(line), stats)
    print(f"{len(polynomials)} polynomials, {stats['inside']} roots in range, "
          f"worst error {float(stats['worst']):.3g} times u cond")
    # A backward-stable answer errs by a small multiple of the order times
    # u cond; the roots in range are those of the low part, to about that.
    assert stats["worst"] <= 64, stats


if __name__ == "__main__":
    main()
