"""Seconds that polyroots.solve_array and polyroots.solve_many take on the
same 2-D array of seeded polynomials of one order (100,000 of order 10 by
default, integer coefficients from -10 to 10, the highest and the constant
one never zero), with the library's defaults (radii, polish), on 1, 8 and
all threads; first it checks that solve_array's arrays hold solve_many's
results bit for bit. Each figure is the median of --repeat runs, the two
calls taking turns, beside the fastest and the slowest run.

    PYTHONPATH=build/release/python /usr/bin/python3 python/bench/solve_array.py [--repeat 5]
"""

import argparse
import os
import statistics
import time

import numpy as np
import polyroots


def seeded_rows(count, order, seed=20270104):
    rng = np.random.default_rng(seed)
    rows = rng.integers(-10, 11, (count, order + 1)).astype(np.float64)
    for column in (0, -1):
        rows[:, column] = np.where(rows[:, column] == 0, 1, rows[:, column])
    return rows


def check_same(arrays, solutions):
    """Raises unless the arrays hold the Solutions, bit for bit."""
    for i, s in enumerate(solutions):
        n = s.roots.size
        same = (
            arrays.status[i] == s.status
            and arrays.orders[i] == n
            and arrays.roots[i, :n].tobytes() == s.roots.tobytes()
            and arrays.radii[i, :n].tobytes() == s.radii.tobytes()
            and arrays.clusters[i, :n].tolist() == s.clusters.tolist()
            and arrays.beyond_range[i, :n].tolist() == s.beyond_range.tolist()
            and np.isnan(arrays.roots[i, n:]).all()
        )
        if not same:
            raise AssertionError(f"row {i}: solve_array and solve_many differ")


def timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--polynomials", type=int, default=100_000)
    parser.add_argument("--order", type=int, default=10)
    parser.add_argument("--repeat", type=int, default=5)
    arguments = parser.parse_args()
    rows = seeded_rows(arguments.polynomials, arguments.order)
    cores = os.cpu_count() or 1
    check_same(polyroots.solve_array(rows), polyroots.solve_many(rows))
    print(f"polyroots {polyroots.__version__}, {len(rows)} polynomials of order "
          f"{arguments.order}, {cores} cores, load {os.getloadavg()[0]:.1f}; "
          f"solve_array's arrays hold solve_many's results bit for bit")
    print(f"{'':24} {'median':>8} {'fastest':>8} {'slowest':>8}")
    for jobs in sorted({1, 8, cores}):
        runs = {"solve_many": [], "solve_array": []}
        for _ in range(arguments.repeat):
            runs["solve_many"].append(timed(lambda: polyroots.solve_many(rows, jobs=jobs)))
            runs["solve_array"].append(timed(lambda: polyroots.solve_array(rows, jobs=jobs)))
        for name, seconds in runs.items():
            label = f"{name}, {jobs} thread{'s' if jobs > 1 else ''}"
            print(f"{label:24} {statistics.median(seconds):7.3f}s "
                  f"{min(seconds):7.3f}s {max(seconds):7.3f}s")
        ratio = statistics.median(runs["solve_array"]) / statistics.median(runs["solve_many"])
        print(f"{'':24} solve_array takes {ratio:.2f} of solve_many's time")


if __name__ == "__main__":
    main()
