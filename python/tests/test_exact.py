"""Exact coefficients (int, Fraction, Decimal, str) and multiplicities: every
true root inside a disk proven for the coefficients as given."""

from decimal import Decimal
from fractions import Fraction

import numpy as np
import pytest

import polyroots
from polyroots import _core

pytestmark = pytest.mark.skipif(
    not _core.has_exact, reason="built without the exact component"
)


def inside(centre, radius, root):
    """|centre - root| <= radius, exactly, for a root with rational parts."""
    re = Fraction(centre.real) - Fraction(root.real)
    im = Fraction(centre.imag) - Fraction(root.imag)
    return re * re + im * im <= Fraction(radius) ** 2


def assert_roots_in_disks(solution, roots):
    assert np.all(np.isfinite(solution.radii))
    for root in roots:
        assert any(
            inside(z, r, root) for z, r in zip(solution.roots, solution.radii)
        ), root


@pytest.mark.parametrize(
    "p",
    [["1", "-0.1"], [1, Fraction(-1, 10)], [1, Decimal("-0.1")]],
    ids=["str", "Fraction", "Decimal"],
)
def test_one_tenth_is_exactly_one_tenth(p):
    # The double 0.1 lies 5.55e-18 from 1/10: the disk reaches 1/10.
    s = polyroots.solve(p)
    assert isinstance(s, polyroots.ExactSolution)
    assert_roots_in_disks(s, [Fraction(1, 10)])
    assert 5.5e-18 < s.radii[0] < 1e-16


def test_exact_takes_floats_as_the_rationals_they_are():
    s = polyroots.solve(np.array([1.0, -0.1]), exact=True)
    assert isinstance(s, polyroots.ExactSolution)
    assert_roots_in_disks(s, [Fraction(0.1)])


def test_coefficients_beyond_the_double_range():
    s = polyroots.solve([1, 0, "-1e-400"])
    assert_roots_in_disks(s, [Fraction(1, 10**200), -Fraction(1, 10**200)])
    assert list(s.clusters) == [1, 1]


def test_integers_beyond_two_to_the_53_are_exact():
    coefficients = [1]
    for k in range(1, 21):
        coefficients = [a - k * b for a, b in zip(coefficients + [0], [0] + coefficients)]
    assert any(abs(c) > 2**53 for c in coefficients)
    s = polyroots.solve(coefficients)
    assert isinstance(s, polyroots.ExactSolution)
    assert_roots_in_disks(s, range(1, 21))


@pytest.mark.parametrize(
    "p, roots, multiplicities",
    [
        ([1, -7, 10, 18, -27, -27], [3, -1], [3, 2]),
        (
            [1, "-4/3", "8/3", "-76/27", "190/81", "-44/27", "56/81", "-4/27", "1/81"],
            [Fraction(1, 3), 1j, -1j],
            [4, 2, 2],
        ),
        (np.array([1.0, -9.0, 27.0, -27.0]), [3], [3]),
    ],
    ids=["(x-3)^3 (x+1)^2", "(x-1/3)^4 (x^2+1)^2", "doubles of (x-3)^3"],
)
def test_multiplicities_are_exact(p, roots, multiplicities):
    s = polyroots.solve(p, multiplicity=True)
    assert list(s.multiplicities) == multiplicities
    assert len(s.roots) == len(roots)
    assert_roots_in_disks(s, [complex(r) if isinstance(r, complex) else Fraction(r) for r in roots])


def test_words_and_integers_that_roots_refuses_are_solved_exactly():
    assert list(polyroots.solve(["1", "2"]).roots) == [-2]
    assert list(polyroots.solve([2**70, 1]).roots) == [-(2.0**-70)]


def test_doubles_keep_the_double_solve():
    assert isinstance(polyroots.solve([1.0, -3, 2]), polyroots.Solution)


@pytest.mark.parametrize(
    "word, message",
    [
        ("1/0", 'Invalid input: division by zero: "1/0".'),
        ("1/", 'Invalid input: not a number: "1/".'),
        ("1/3x", 'Invalid input: not a number: "1/3x".'),
        ("x", 'Invalid input: not a number: "x".'),
    ],
)
def test_bad_words_name_themselves(word, message):
    with pytest.raises(ValueError, match="^" + message.replace(".", r"\.") + "$"):
        polyroots.solve([1, word])
