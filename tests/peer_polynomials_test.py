#!/usr/bin/python3
"""The classic hard polynomials of root-finder test suites, solved by the
built program with --bounds: every root of the polynomial with exactly the
coefficients given (as doubles) lies in a reported disk, each group of k
disks holds exactly k of them, and every radius is finite except that of a
root marked beyond the double range. The reference roots come from MPSolve
at 40 guaranteed digits, on the same doubles as exact rationals.

Usage: peer_polynomials_test.py POLYROOTS MPSOLVE
"""

import decimal
import json
import math
import subprocess
import sys
from fractions import Fraction

decimal.getcontext().prec = 60
D = decimal.Decimal


def from_roots(roots):
    """Coefficients, highest order first, of the product of (x - r)."""
    coefficients = [Fraction(1)]
    for r in roots:
        coefficients = [a - r * b for a, b in
                        zip(coefficients + [0], [0] + coefficients)]
    return coefficients


def polynomial_power(p, k):
    result = [Fraction(1)]
    for _ in range(k):
        result = multiplied(result, p)
    return result


def multiplied(p, q):
    product = [Fraction(0)] * (len(p) + len(q) - 1)
    for i, a in enumerate(p):
        for j, b in enumerate(q):
            product[i + j] += a * b
    return product


def added(p, q):
    width = max(len(p), len(q))
    p = [Fraction(0)] * (width - len(p)) + p
    q = [Fraction(0)] * (width - len(q)) + q
    return [a + b for a, b in zip(p, q)]


def three_term(n, first, step):
    """P_n from P_0 = 1, P_1 = first and P_(k+1) = step(k, P_k, P_(k-1))."""
    previous, current = [Fraction(1)], first
    for k in range(1, n):
        previous, current = current, step(k, current, previous)
    return current


def shifted(p):  # x * p
    return p + [Fraction(0)]


def chebyshev(n):
    return three_term(n, [Fraction(1), Fraction(0)],
                      lambda k, c, p: added([2 * a for a in shifted(c)],
                                            [-a for a in p]))


def legendre(n):
    return three_term(
        n, [Fraction(1), Fraction(0)],
        lambda k, c, p: added([Fraction(2 * k + 1, k + 1) * a
                               for a in shifted(c)],
                              [-Fraction(k, k + 1) * a for a in p]))


def hermite(n):
    return three_term(n, [Fraction(2), Fraction(0)],
                      lambda k, c, p: added([2 * a for a in shifted(c)],
                                            [-2 * k * a for a in p]))


def laguerre(n):
    return [Fraction((-1) ** (n - i) * math.comb(n, n - i),
                     math.factorial(n - i)) for i in range(n + 1)]


def mignotte(n, a):
    """x^n - 2 (a x - 1)^2: two roots within about a^(-n/2) of 1/a."""
    return added([Fraction(1)] + [Fraction(0)] * n,
                 [-2 * c for c in polynomial_power([Fraction(a), -1], 2)])


def kameny_type(n, epsilon):
    """epsilon x^n + (x^2 - 3)^2: a tiny leading coefficient, two pairs of
    close roots near the square roots of 3 and n - 4 roots far out."""
    return added([Fraction(epsilon)] + [Fraction(0)] * n,
                 polynomial_power([Fraction(1), Fraction(0), Fraction(-3)],
                                  2))


POLYNOMIALS = [(f"wilkinson{n}", from_roots(range(1, n + 1)))
               for n in range(12, 21)] + [
    ("chebyshev20", chebyshev(20)),
    ("legendre20", legendre(20)),
    ("hermite20", hermite(20)),
    ("laguerre20", laguerre(20)),
    ("mignotte20", mignotte(20, 10)),
    ("mignotte7", mignotte(7, 100)),
    ("kameny9", kameny_type(9, Fraction(1, 10 ** 20))),
    ("kameny7", kameny_type(7, Fraction(1, 10 ** 40))),
    ("geometric10", from_roots([Fraction(10) ** k for k in range(10)])),
    ("geometric_small10",
     from_roots([Fraction(1, 10 ** k) for k in range(10)])),
    ("geometric_wide", from_roots([Fraction(10) ** k
                                   for k in range(-16, 17, 4)])),
    ("multiple", multiplied(multiplied(
        polynomial_power(from_roots([1]), 4),
        polynomial_power(from_roots([-2]), 3)),
        polynomial_power(from_roots([Fraction(1, 3)]), 2))),
    ("unity20", [Fraction(1)] + [Fraction(0)] * 19 + [Fraction(-1)]),
    ("root_at_zero", [Fraction(1), 0, Fraction(-1), 0]),
    ("tiny_roots", [Fraction(1), 0, 0, 0, Fraction(-1, 10 ** 300)]),
    # One root beyond the range of a double, one at -0.2.
    ("overflowing_monic", [Fraction(1, 10 ** 320), Fraction(5), Fraction(1)]),
]


def as_doubles(coefficients):
    return [float(c) for c in coefficients]


def mpsolve_roots(mpsolve, doubles):
    """The roots of the polynomial with exactly these doubles, to 40 digits."""
    n = len(doubles) - 1
    terms = []
    for i, value in enumerate(doubles):
        if value == 0:
            continue
        p, q = Fraction(value).as_integer_ratio()
        terms.append(f"({p}/{q})*x^{n - i}")
    output = subprocess.run([mpsolve, "-Ga", "-o", "40", "-Oc", "-p",
                             " + ".join(terms)], capture_output=True,
                            text=True, check=True).stdout
    roots = []
    for line in output.splitlines():
        line = line.strip()
        if line.startswith("("):
            real, imag = line.strip("()").split(",")
            roots.append((D(real.strip()), D(imag.strip())))
    return roots


def polyroots_record(program, doubles):
    words = [repr(d) for d in doubles]
    run = subprocess.run([program, "--bounds", "--format", "json", "--"] +
                         words, capture_output=True, text=True)
    return run.returncode, json.loads(run.stdout)


def distance(a, b):
    return ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2).sqrt()


def check(name, program, mpsolve, coefficients):
    doubles = as_doubles(coefficients)
    n = len(doubles) - 1
    zeros = 0
    while doubles and doubles[-1] == 0:
        doubles.pop()
        zeros += 1
    reference = mpsolve_roots(mpsolve, doubles) + [(D(0), D(0))] * zeros
    doubles += [0.0] * zeros
    status, record = polyroots_record(program, doubles)
    failures = []
    if status != 0 or record.get("status") != "solved":
        return [f"{name}: not solved: {record}"]
    roots = record["roots"]
    if len(roots) != n or len(reference) != n:
        return [f"{name}: {len(roots)} roots, {len(reference)} expected"]
    beyond = record.get("beyond_range", [False] * n)
    largest = D(sys.float_info.max)
    disks = []
    for j, (root, radius) in enumerate(zip(roots, record["radii"])):
        if beyond[j]:
            if radius is not None:
                failures.append(f"{name}: root {j} beyond range, radius set")
            continue
        if radius is None:
            failures.append(f"{name}: root {j} has no finite radius")
            continue
        disks.append(((D(root[0]), D(root[1])), D(radius),
                      record["clusters"][j], j))
    far = [t for t in reference if distance(t, (D(0), D(0))) > largest]
    if len(far) != beyond.count(True):
        failures.append(f"{name}: {len(far)} roots beyond range, "
                        f"{beyond.count(True)} marked")
    # Each reference root in range lies in a disk; the roots in the disks
    # of a group number as many as the group's disks.
    # Disks of one group: those that meet, directly or through others.
    parent = {j: j for _, _, _, j in disks}

    def find(j):
        while parent[j] != j:
            j = parent[j]
        return j
    for a in disks:
        for b in disks:
            if a[3] < b[3] and distance(a[0], b[0]) <= a[1] + b[1]:
                parent[find(b[3])] = find(a[3])
    in_group = {}
    for t in reference:
        if t in far:
            continue
        inside = [j for centre, radius, _, j in disks
                  if distance(t, centre) <= radius]
        if not inside:
            failures.append(f"{name}: true root {t} in no disk")
            continue
        in_group[find(inside[0])] = in_group.get(find(inside[0]), 0) + 1
    sizes = {}
    for _, _, cluster, j in disks:
        sizes.setdefault(find(j), []).append(cluster)
    for group, clusters in sizes.items():
        if set(clusters) != {len(clusters)}:
            failures.append(f"{name}: group sizes {clusters}")
        if in_group.get(group, 0) != len(clusters):
            failures.append(f"{name}: a group of {len(clusters)} disks holds "
                            f"{in_group.get(group, 0)} roots")
    return failures


def main():
    program, mpsolve = sys.argv[1], sys.argv[2]
    failures = []
    for name, coefficients in POLYNOMIALS:
        failures += check(name, program, mpsolve, coefficients)
    for failure in failures:
        print(failure)
    print(f"{len(POLYNOMIALS)} polynomials, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
