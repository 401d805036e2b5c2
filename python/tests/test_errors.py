"""Bad input raises ValueError with the reason; a polynomial that finds no
factor raises ConvergenceError, or fails alone within solve_many."""

import math
import pickle

import numpy as np
import polyroots
import pytest
from polynomials import seeded_polynomials

BAD_POLYNOMIALS = [
    ([], "wrong_order", "no coefficients given"),
    (np.zeros(0), "wrong_order", "no coefficients given"),
    # Nothing is left once the leading zeros go.
    ([0, 0, 0], "zero_highest_coefficient", "every coefficient is 0"),
    ([1, math.nan, 2], "not_a_number", "Invalid input: not a number."),
    ([1, -math.inf], "infinite", "Number out of range."),
    (["1", "2"], "not_a_number", "coefficients must be real numbers, not strings"),
    ([1, "x"], "not_a_number", "coefficients must be real numbers, not strings"),
    ([None, 1], "not_a_number", "coefficients must be real numbers, not object"),
    # numpy keeps an integer beyond 64 bits as an object.
    ([2**70, 1], "not_a_number", "coefficients must be real numbers, not object"),
    ([[1, 2], [3, 4]], "wrong_order", "coefficients must be a 1-D sequence, not 2-D"),
    (3.0, "wrong_order", "coefficients must be a 1-D sequence, not 0-D"),
]


# With the exact component, solve takes str coefficients and integers beyond
# the doubles exactly: test_exact.py holds what it gives for these.
TAKEN_EXACTLY = [["1", "2"], [1, "x"], [2**70, 1]]


@pytest.mark.parametrize("function", [polyroots.roots, polyroots.solve])
@pytest.mark.parametrize("p, reason, message", BAD_POLYNOMIALS)
def test_bad_input_raises_value_error_with_the_reason(function, p, reason, message):
    if (function is polyroots.solve and polyroots._core.has_exact
            and any(repr(p) == repr(exact) for exact in TAKEN_EXACTLY)):
        pytest.skip("solve takes it exactly")
    with pytest.raises(ValueError) as raised:
        function(p)
    assert str(raised.value) == message


@pytest.mark.parametrize(
    "p, options, message",
    [
        ([5], {}, "Invalid order: n = 0"),
        ([1] * 22, {"engine": "bairstow"},
         "Invalid order: n = 21 (Bairstow's engine solves orders 1 to 20)"),
    ],
)
def test_solve_rejects_an_order_the_engine_does_not_solve(p, options, message):
    with pytest.raises(ValueError) as raised:
        polyroots.solve(p, **options)
    assert str(raised.value) == message


@pytest.mark.parametrize(
    "call",
    [
        lambda: polyroots.solve([1, 2], restarts=-1),
        lambda: polyroots.solve([1, 2], engine="newton"),
        lambda: polyroots.roots([1, 2], engine="automatic"),
        lambda: polyroots.solve_many([[1, 2]], sort="modulus"),
        lambda: polyroots.roots([1, 2], restarts=-1),
        lambda: polyroots.solve_many([[1, 2]], jobs=0),
        lambda: polyroots.solve_many(np.ones(3)),
        lambda: polyroots.solve_many(np.ones((2, 2), dtype=complex)),
    ],
)
def test_bad_options_and_shapes_raise_value_error(call):
    with pytest.raises(ValueError):
        call()


def test_bad_polynomials_fail_alone_within_solve_many():
    # solve_many takes real coefficients only.
    bad = BAD_POLYNOMIALS + [
        ([5], "wrong_order", "Invalid order: n = 0"),
        ([1, 2j], "not_a_number", "coefficients must be real, not complex"),
    ]
    polys = [[1, -3, 2]] + [p for p, _, _ in bad] + [[1, 1]]
    results = polyroots.solve_many(polys, jobs=4)
    assert [(r.reason, r.message) for r in results] == [("", "")] + [
        (reason, message) for _, reason, message in bad] + [("", "")]
    assert results[0].roots.tolist() == [2, 1] and results[-1].roots.tolist() == [-1]
    assert {r.status for r in results[1:-1]} == {"invalid_input"}
    assert all(r.roots.size == r.radii.size == r.clusters.size == 0 for r in results[1:-1])


def test_an_iterable_that_raises_midway_raises_from_solve_many():
    def polys():
        yield from seeded_polynomials(seed=3, count=1000, orders=(3, 20))
        raise KeyError("the source failed")

    for jobs in (1, 8):
        with pytest.raises(KeyError, match="the source failed"):
            polyroots.solve_many(polys(), jobs=jobs)


BAIRSTOW_ALONE = {"engine": "bairstow", "restarts": 0}


@pytest.fixture(scope="module")
def unsolvable():
    """A polynomial that finds no factor by Bairstow's method without restarts."""
    polys = seeded_polynomials(seed=7, count=500, orders=(3, 20))
    results = polyroots.solve_many(polys, **BAIRSTOW_ALONE)
    return next(p for p, r in zip(polys, results) if r.status == "no_factor_found")


def test_a_polynomial_without_a_factor_raises_convergence_error(unsolvable):
    assert issubclass(polyroots.ConvergenceError, ArithmeticError)
    for function in (polyroots.roots, polyroots.solve):
        with pytest.raises(polyroots.ConvergenceError) as raised:
            function(unsolvable, **BAIRSTOW_ALONE)
        assert str(raised.value) == "Convergence failure in quadratic x^2 + r*x + s."
    again = pickle.loads(pickle.dumps(raised.value))
    assert type(again) is polyroots.ConvergenceError and again.args == raised.value.args
    # The defaults solve it.
    assert polyroots.solve(unsolvable).status == "solved"


def test_a_polynomial_without_a_factor_fails_alone_within_solve_many(unsolvable):
    results = polyroots.solve_many([[1, 2], unsolvable, [1, 3]], **BAIRSTOW_ALONE)
    assert [r.status for r in results] == ["solved", "no_factor_found", "solved"]
    assert results[1].message == "Convergence failure in quadratic x^2 + r*x + s."
    assert results[1].roots.size == 0 and results[1].engine == ""
