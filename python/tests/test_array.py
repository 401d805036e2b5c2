"""solve_array: solve_many's results as arrays, one row per polynomial,
padded after each row's roots, bit for bit the same."""

import os
import subprocess
import sys
import textwrap

import numpy as np
import polyroots
import pytest
from polynomials import bits, seeded_polynomials

SEEDED = seeded_polynomials(seed=31, count=500, orders=(1, 30))
# Failures, a root beyond the range of a double and a triple root among them.
SPECIAL = [[0, 0], [5], [1, float("nan")], [1e-300, 1e300], [1, -3, 3, -1], [0, 0, 1, -2]]
MIXED = SEEDED + SPECIAL + [[]]
ROWS = np.zeros((len(SEEDED) + len(SPECIAL), 31))
for i, p in enumerate(SEEDED + SPECIAL):
    ROWS[i, 31 - len(p):] = p


def padded(solutions, order):
    """The arrays solve_array gives, built from solve_many's Solutions."""
    rows = len(solutions)
    roots = np.full((rows, order), complex(np.nan, np.nan))
    radii = np.full((rows, order), np.nan)
    clusters = np.zeros((rows, order), dtype=np.int64)
    beyond = np.zeros((rows, order), dtype=bool)
    for i, s in enumerate(solutions):
        n = s.roots.size
        roots[i, :n], beyond[i, :n] = s.roots, s.beyond_range
        radii[i, :s.radii.size], clusters[i, :s.clusters.size] = s.radii, s.clusters
    return roots, radii, clusters, beyond


def assert_same(arrays, solutions, order, bounds=True):
    roots, radii, clusters, beyond = padded(solutions, order)
    assert arrays.roots.shape == (len(solutions), order) and arrays.roots.dtype == np.complex128
    assert bits(arrays.roots) == bits(roots)
    assert arrays.beyond_range.tolist() == beyond.tolist()
    if bounds:
        assert bits(arrays.radii) == bits(radii)
        assert arrays.clusters.tolist() == clusters.tolist()
    else:
        assert arrays.radii is None and arrays.clusters is None
    assert arrays.orders.tolist() == [s.roots.size for s in solutions]
    assert arrays.status.tolist() == [s.status for s in solutions]
    assert arrays.reason.tolist() == [s.reason for s in solutions]
    assert arrays.engine.tolist() == [s.engine for s in solutions]
    assert arrays.messages == {i: s.message for i, s in enumerate(solutions) if s.message}
    assert len(arrays) == len(solutions)


@pytest.mark.parametrize(
    "options",
    [{}, {"bounds": False}, {"polish": False}, {"engine": "aberth"}, {"sort": "magnitude"},
     # Some polynomials find no factor, and orders above 20 are refused.
     {"engine": "bairstow", "restarts": 0}],
)
def test_solve_array_gives_solve_manys_results_for_every_thread_count(options):
    for polys, order in ((MIXED, 30), (ROWS, 30)):
        expected = polyroots.solve_many(polys, **options)
        for jobs in (1, 8):
            assert_same(polyroots.solve_array(polys, jobs=jobs, **options), expected, order,
                        options.get("bounds", True))
    arrays = polyroots.solve_array(ROWS, **options)
    assert {"solved", "invalid_input"} <= set(arrays.status.tolist())
    assert "no_factor_found" in arrays.status or options.get("restarts") != 0
    assert arrays.beyond_range.any()


@pytest.mark.parametrize(
    "polys, shape",
    [
        # An array's rows are as wide as it is, whatever the orders of its rows.
        (np.array([[0, 0, 1, -2], [0, 0, 0, 0]]), (2, 3)),
        (np.zeros((3, 0)), (3, 0)),
        (np.zeros((0, 4)), (0, 3)),
        (np.array([[1, -2]], dtype=np.int8), (1, 1)),
        # An iterable's are as wide as its highest order once leading zeros go.
        ([[0, 0, 0, 1, -2], [1, 0, 1]], (2, 2)),
        ([[], [0, 0], [5]], (3, 0)),
        ([], (0, 0)),
        ((np.array(p) for p in ([1, 2], [1, 2, 3])), (2, 2)),
    ],
)
def test_the_arrays_are_as_wide_as_the_highest_order_of_the_input(polys, shape):
    arrays = polyroots.solve_array(polys)
    assert arrays.roots.shape == arrays.radii.shape == arrays.clusters.shape == shape
    assert arrays.beyond_range.shape == shape
    assert arrays.orders.shape == arrays.status.shape == (shape[0],)


def test_a_row_that_fails_is_padding_with_its_message():
    arrays = polyroots.solve_array(np.array([[1, -3, 2], [0, 0, 0], [1, np.nan, 1]]))
    assert arrays.status.tolist() == ["solved", "invalid_input", "invalid_input"]
    assert arrays.reason.tolist() == ["", "zero_highest_coefficient", "not_a_number"]
    assert arrays.messages == {1: "every coefficient is 0", 2: "Invalid input: not a number."}
    assert np.isnan(arrays.roots[1:]).all() and np.isnan(arrays.radii[1:]).all()
    assert arrays.orders.tolist() == [2, 0, 0] and arrays.clusters[1:].tolist() == [[0, 0]] * 2


@pytest.mark.parametrize(
    "call",
    [
        lambda: polyroots.solve_array([[1, 2]], jobs=0),
        lambda: polyroots.solve_array(np.ones(3)),
        lambda: polyroots.solve_array(np.ones((2, 2, 2))),
        lambda: polyroots.solve_array(np.ones((2, 2), dtype=complex)),
        lambda: polyroots.solve_array([[1, 2]], engine="newton"),
        lambda: polyroots.solve_array([[1, 2]], sort="modulus"),
    ],
)
def test_bad_options_and_shapes_raise_value_error(call):
    with pytest.raises(ValueError):
        call()


# In a child interpreter: Ctrl-C, as SIGINT from another thread, during a
# call that would run for about a minute on two threads. The child takes
# SIGINT as an interactive interpreter does, whatever it inherited (a shell
# without job control starts background commands with SIGINT ignored).
INTERRUPTED = textwrap.dedent(
    """
    import os, signal, threading, time
    import numpy as np
    import polyroots

    signal.signal(signal.SIGINT, signal.default_int_handler)

    polys = np.random.default_rng(1).standard_normal((20000, 301))
    threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT)).start()
    start = time.monotonic()
    try:
        polyroots.solve_array(polys, jobs=2)
    except KeyboardInterrupt:
        print(time.monotonic() - start)
    """
)


def test_ctrl_c_stops_a_long_call_with_keyboard_interrupt():
    run = subprocess.run([sys.executable, "-c", INTERRUPTED], capture_output=True, text=True,
                         env=os.environ, timeout=300, check=False)
    assert run.returncode == 0, run.stderr
    # Well before the call's end: the signal comes at 0.5 s.
    assert 0.5 <= float(run.stdout) < 10
