"""Polynomials per second of polyroots.solve_many on 1, 8 and all threads,
with each engine, with and without radii (the library's defaults otherwise,
polish included), beside a Python loop over numpy.roots on the same
polynomials: a seeded set of orders 3 to 20 with integer coefficients from
-10 to 10, the highest and the constant one never zero.

    PYTHONPATH=build/test/python /usr/bin/python3 python/bench/solve_many.py [--polynomials N]
"""

import argparse
import os
import time

import numpy as np
import polyroots


def seeded_polynomials(count, seed=20261222):
    rng = np.random.default_rng(seed)
    polynomials = []
    for order in rng.integers(3, 21, count):
        coefficients = rng.integers(-10, 11, order + 1).astype(np.float64)
        coefficients[[0, -1]] = np.where(coefficients[[0, -1]] == 0, 1, coefficients[[0, -1]])
        polynomials.append(coefficients)
    return polynomials


def per_second(count, call, repeat):
    best = min(timed(call) for _ in range(repeat))
    return count / best


def timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--polynomials", type=int, default=100_000)
    parser.add_argument("--repeat", type=int, default=1, help="best of this many runs")
    arguments = parser.parse_args()
    polynomials = seeded_polynomials(arguments.polynomials)
    count = len(polynomials)
    cores = os.cpu_count() or 1
    print(f"polyroots {polyroots.__version__}, {count} polynomials of orders 3 to 20, "
          f"{cores} cores, OPENBLAS_CORETYPE={os.environ.get('OPENBLAS_CORETYPE', '(unset)')}")

    numpy_rate = per_second(count, lambda: [np.roots(p) for p in polynomials], arguments.repeat)
    print(f"{'numpy.roots in a Python loop':42} {numpy_rate:10.0f} /s")
    for engine in ("auto", "aberth", "bairstow"):
        for bounds in (False, True):
            single = None
            for jobs in (1, 8, cores):
                rate = per_second(
                    count,
                    lambda: polyroots.solve_many(
                        polynomials, jobs=jobs, bounds=bounds, engine=engine),
                    arguments.repeat,
                )
                single = single or rate
                label = f"solve_many {engine}, {jobs} threads, {'with' if bounds else 'no'} radii"
                print(f"{label:42} {rate:10.0f} /s  {rate / single:5.1f} x 1 thread"
                      f"  {rate / numpy_rate:5.1f} x numpy.roots")


if __name__ == "__main__":
    main()
