#!/usr/bin/python3
"""How tight the proven radii are at high order, against true roots.

Solves seeded random polynomials of each order (integer coefficients from
-10 to 10, and Gaussian ones) with the built program (automatic engine,
radii, the default polish) and with MPSolve to 40 digits on exactly the same
doubles. For each root whose disk holds exactly one root (cluster size 1) it
takes the radius over the larger of the true error and half a unit in the
last place of the root, and prints the median, 90th and 99th percentiles of
that ratio per order and family, and any true root outside its disk.

Usage: bench/high_order_accuracy.py build/release/polyroots
       [--orders 100,1000] [--seeds 3] [--mpsolve mpsolve]
"""

import argparse
import decimal
import json
import math
import statistics
import subprocess
import sys
import tempfile
from decimal import Decimal as D
from fractions import Fraction

import numpy

decimal.getcontext().prec = 60


def integer_coefficients(order, seed):
    rng = numpy.random.default_rng(seed * 100003 + order)
    c = rng.integers(-10, 11, size=order + 1).astype(float)
    while c[0] == 0:
        c[0] = rng.integers(-10, 11)
    while c[-1] == 0:
        c[-1] = rng.integers(-10, 11)
    return [float(x) for x in c]


def gaussian_coefficients(order, seed):
    rng = numpy.random.default_rng(seed * 100019 + order)
    return [float(x) for x in rng.standard_normal(order + 1)]


def true_roots(mpsolve, doubles):
    """The roots of the polynomial with exactly these doubles, to 40 digits."""
    n = len(doubles) - 1
    with tempfile.NamedTemporaryFile("w", suffix=".pol") as file:
        file.write(f"Dense;\nReal;\nRational;\nDegree = {n};\n")
        for value in reversed(doubles):
            p, q = Fraction(value).as_integer_ratio()
            file.write(f"{p}/{q}\n")
        file.flush()
        output = subprocess.run([mpsolve, "-Ga", "-o", "40", "-Oc", file.name],
                                capture_output=True, text=True,
                                check=True).stdout
    roots = []
    for line in output.splitlines():
        line = line.strip()
        if line.startswith("("):
            real, imag = line.strip("()").split(",")
            roots.append((D(real.strip()), D(imag.strip())))
    return roots


def solved(program, doubles):
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as file:
        file.write(" ".join(repr(d) for d in doubles) + "\n")
        file.flush()
        run = subprocess.run([program, "--batch", file.name, "--bounds",
                              "--format", "json"], capture_output=True,
                             text=True, check=True)
    return json.loads(run.stdout)


def half_ulp(root):
    size = max(abs(root[0]), abs(root[1]))
    return D(math.ulp(size)) / 2 if size > 0 else D(0)


def ratios(program, mpsolve, doubles):
    """The ratios of the isolated roots and the count of missed true roots."""
    record = solved(program, doubles)
    if record["status"] != "solved":
        sys.exit(f"not solved: {record}")
    reference = true_roots(mpsolve, doubles)
    near = numpy.array([complex(float(r), float(i)) for r, i in reference])
    found = []
    missed = 0
    for root, radius, cluster in zip(record["roots"], record["radii"],
                                     record["clusters"]):
        if cluster != 1 or radius is None:
            continue
        z = complex(root[0], root[1])
        true = reference[int(numpy.argmin(abs(near - z)))]
        error = ((D(root[0]) - true[0]) ** 2 +
                 (D(root[1]) - true[1]) ** 2).sqrt()
        missed += error > D(radius)
        found.append(float(D(radius) / max(error, half_ulp(true))))
    return found, missed


def percentile(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, int(q * len(values)))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("polyroots")
    parser.add_argument("--orders", default="100,1000")
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--mpsolve", default="mpsolve")
    arguments = parser.parse_args()

    print("order  family    isolated  median   p90      p99      missed")
    for order in [int(x) for x in arguments.orders.split(",")]:
        for family, build in (("integer", integer_coefficients),
                              ("gaussian", gaussian_coefficients)):
            found, missed = [], 0
            for seed in range(arguments.seeds):
                r, m = ratios(arguments.polyroots, arguments.mpsolve,
                              build(order, seed))
                found += r
                missed += m
            print(f"{order:<6} {family:<9} {len(found):<9} "
                  f"{statistics.median(found):<8.3g} "
                  f"{percentile(found, 0.9):<8.3g} "
                  f"{percentile(found, 0.99):<8.3g} {missed}")


if __name__ == "__main__":
    main()
