#!/usr/bin/python3
"""Seconds and peak memory of polyroots at high orders beside the peers.

Solves the same seeded random polynomials (integer coefficients from -10 to
10, highest and constant not zero) of each order with
  polyroots  the built program, automatic engine, proven radii (--bounds),
             the polynomial as one batch line, on every core and, under
             taskset, on one;
  numpy      numpy.roots, the eigenvalues of the companion matrix;
  mpsolve    MPSolve isolating the roots (-Gi) and approximating them to 16
             guaranteed digits (-Ga -o 16), on one thread (-j 1);
each in its own process under /usr/bin/time, which gives the elapsed seconds
and the peak resident memory. A run that exceeds --timeout seconds is
stopped and shown as such.

Usage: bench/high_orders.py build/release/polyroots [--orders 20,100,1000]
       [--timeout 600] [--seed 15]
"""

import argparse
import os
import subprocess
import sys
import tempfile

import numpy

NUMPY_SOLVE = """
import sys, time, numpy
c = numpy.loadtxt(sys.argv[1])
start = time.perf_counter()
numpy.roots(c)
print(time.perf_counter() - start)
"""


def coefficients(order, seed):
    rng = numpy.random.default_rng(seed + order)
    c = rng.integers(-10, 11, size=order + 1)
    while c[0] == 0:
        c[0] = rng.integers(-10, 11)
    while c[-1] == 0:
        c[-1] = rng.integers(-10, 11)
    return [int(x) for x in c]


def timed(command, timeout):
    """(seconds, peak MB, standard output) of the command, or None."""
    with tempfile.NamedTemporaryFile("r") as report:
        try:
            run = subprocess.run(["/usr/bin/time", "-f", "%e %M", "-o",
                                  report.name] + command,
                                 capture_output=True, text=True,
                                 timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        if run.returncode != 0:
            sys.exit(f"{command[0]} failed: {run.stderr.strip()}")
        seconds, kilobytes = report.read().split()
        return float(seconds), int(kilobytes) / 1024, run.stdout


def write_mpsolve_file(path, c):
    """MPSolve's dense format: the coefficients lowest order first."""
    with open(path, "w") as out:
        out.write(f"Dense;\nReal;\nInteger;\nDegree = {len(c) - 1};\n")
        out.write("\n".join(str(a) for a in reversed(c)) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("polyroots")
    parser.add_argument("--orders", default="20,100,1000,10000")
    parser.add_argument("--timeout", type=float, default=600)
    parser.add_argument("--seed", type=int, default=15)
    arguments = parser.parse_args()

    print("order  solver            seconds   peak MB  note")
    for order in [int(x) for x in arguments.orders.split(",")]:
        c = coefficients(order, arguments.seed)
        with tempfile.TemporaryDirectory() as work:
            line = os.path.join(work, "polynomial.txt")
            with open(line, "w") as out:
                out.write(" ".join(str(a) for a in c) + "\n")
            pol = os.path.join(work, "polynomial.pol")
            write_mpsolve_file(pol, c)
            polyroots = [arguments.polyroots, "--bounds", "--jobs", "1",
                         "--format", "json", "--batch", line]
            runs = [
                ("polyroots", polyroots),
                ("polyroots 1 core", ["taskset", "-c", "0"] + polyroots),
                ("numpy.roots", ["/usr/bin/python3", "-c", NUMPY_SOLVE, line]),
                ("mpsolve isolate", ["mpsolve", "-j", "1", "-Gi", pol]),
                ("mpsolve 16 digits", ["mpsolve", "-j", "1", "-Ga", "-o", "16",
                                       pol]),
            ]
            for name, command in runs:
                result = timed(command, arguments.timeout)
                if result is None:
                    print(f"{order:5d}  {name:17s} > {arguments.timeout:7.0f}"
                          f"  {'-':>8s}  stopped")
                    continue
                seconds, megabytes, output = result
                note = ""
                if name.startswith("polyroots"):
                    note = "solved" if '"solved"' in output else "NOT SOLVED"
                    infinite = output.count("null")
                    if infinite:
                        note += f", {infinite} infinite radii"
                if name == "numpy.roots":
                    # The solve alone, without starting the interpreter.
                    note = f"numpy.roots alone {float(output):.3f} s"
                print(f"{order:5d}  {name:17s} {seconds:9.2f}  {megabytes:8.1f}"
                      f"  {note}")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
