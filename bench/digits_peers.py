#!/usr/bin/env python3
"""Times polyroots --digits beside mpsolve -Ga -oN and a small program on
Arb's arb_fmpz_poly_complex_roots, on the same polynomials, as whole
processes, one run each, and prints a Markdown table.

    bench/digits_peers.py build/release/polyroots
    bench/digits_peers.py --alone 21 build/release/polyroots

With --alone R, polyroots alone runs R times on each polynomial and the
table gives the median of its whole-process times, the peers not run.

The Arb program (bench/arb_complex_roots.cpp) is compiled into a temporary
directory first. Every coefficient is an integer, given to each program
exactly.
"""
import os
import random
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 120


def times(a, b):
    r = [0] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            r[i + j] += x * y
    return r


def wilkinson(n):  # highest order first
    c = [1]
    for r in range(1, n + 1):
        c = times(c, [1, -r])
    return c


def chebyshev(n):  # lowest order first, reversed at the end
    t0, t1 = [1], [0, 1]
    for _ in range(1, n):
        t2 = [0] + [2 * x for x in t1]
        for i, x in enumerate(t0):
            t2[i] -= x
        t0, t1 = t1, t2
    return t1[::-1]


def mignotte(n=100):  # x^n - 2 (100 x - 1)^2
    c = [0] * (n + 1)
    c[0] = 1
    for k, a in zip((n - 2, n - 1, n), (-20000, 400, -2)):
        c[k] += a
    return c


def randomIntegers(n, seed):
    rng = random.Random(seed)
    c = [rng.randint(-1000, 1000) for _ in range(n + 1)]
    c[0] = c[0] or 1
    c[-1] = c[-1] or 1
    return c


CASES = [
    ("Wilkinson 20", wilkinson(20), 100),
    ("Wilkinson 50", wilkinson(50), 100),
    ("Wilkinson 100", wilkinson(100), 100),
    ("Chebyshev T_100", chebyshev(100), 100),
    ("random order 100", randomIntegers(100, 1), 100),
    ("random order 500", randomIntegers(500, 2), 100),
    ("Mignotte x^100 - 2(100x-1)^2", mignotte(), 100),
    ("random order 100, 1000 digits", randomIntegers(100, 3), 1000),
    ("random order 1000", randomIntegers(1000, 4), 100),
]


def timed(command, stdin=None):
    start = time.perf_counter()
    try:
        run = subprocess.run(command, input=stdin, capture_output=True,
                             text=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None
    elapsed = time.perf_counter() - start
    return elapsed if run.returncode == 0 else None


def shown(seconds):
    return "> %d s" % TIMEOUT if seconds is None else "%.3f s" % seconds


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    if len(ordered) % 2:
        return ordered[middle]
    return (ordered[middle - 1] + ordered[middle]) / 2


def alone(polyroots, repeats):
    print("load: %.2f %.2f %.2f, %d cores" % (os.getloadavg() +
                                              (os.cpu_count(),)))
    print("| case | polyroots --digits, median of %d |" % repeats)
    print("|---|---|")
    for name, c, digits in CASES:
        command = [polyroots, "--digits", str(digits), "--"] + [str(x) for x in c]
        runs = [timed(command) for _ in range(repeats)]
        failed = None in runs
        print("| %s | %s |" % (name, "> %d s" % TIMEOUT if failed else
                                "%.1f ms" % (1000 * median(runs))), flush=True)


def main():
    if sys.argv[1] == "--alone":
        alone(os.path.abspath(sys.argv[3]), int(sys.argv[2]))
        return
    polyroots = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        arb = os.path.join(work, "arb_complex_roots")
        subprocess.run(["g++", "-O2", "-std=c++20",
                        os.path.join(HERE, "arb_complex_roots.cpp"), "-o", arb,
                        "-lflint-arb", "-lflint", "-lgmp"], check=True)
        print("load: %.2f %.2f %.2f, %d cores" % (os.getloadavg() +
                                                  (os.cpu_count(),)))
        print("| case | polyroots --digits | mpsolve -Ga -oN -j1 | Arb |")
        print("|---|---|---|---|")
        for name, c, digits in CASES:
            words = [str(x) for x in c]
            path = os.path.join(work, "p.pol")
            with open(path, "w") as f:
                f.write("Dense;\nReal;\nInteger;\nDegree = %d;\n" % (len(c) - 1))
                f.write("\n".join(words[::-1]) + "\n")
            ours = timed([polyroots, "--digits", str(digits), "--"] + words)
            mps = timed(["mpsolve", "-Ga", "-o%d" % digits, "-j1", path])
            peer = timed([arb], "%d %s" % (digits, " ".join(words)))
            print("| %s | %s | %s | %s |" % (name, shown(ours), shown(mps),
                                            shown(peer)), flush=True)


if __name__ == "__main__":
    main()
