"""Complex coefficients taken exactly: digits=, multiplicity= and exact= with
Python complex numbers, complex arrays and str words, every true root inside
its proven disk."""

from fractions import Fraction

import mpmath
import numpy as np
import pytest

import polyroots
from polyroots import _core

pytestmark = pytest.mark.skipif(
    not _core.has_exact, reason="built without the exact component"
)

# (x - (1+2i)) (x - (3-i)) (x + 2i)^2: Gaussian integers, exact as doubles.
KNOWN_ROOTS = {1 + 2j: 1, 3 - 1j: 1, -2j: 2}
COEFFICIENTS = [1, -4 + 3j, 5 - 11j, -4 + 24j, -20 - 20j]


def exactly(x):
    """An mpf or a float exactly."""
    if isinstance(x, mpmath.mpf):
        return Fraction(*mpmath.libmp.to_rational(x._mpf_))
    return Fraction(x)


def in_disk(centre, radius, root):
    """|centre - root| <= radius, exactly, for a root of rational parts."""
    re = exactly(centre.real) - Fraction(root.real)
    im = exactly(centre.imag) - Fraction(root.imag)
    return re * re + im * im <= exactly(radius) ** 2


@pytest.mark.parametrize(
    "p", [COEFFICIENTS, np.array(COEFFICIENTS, dtype=np.complex128)]
)
def test_known_roots_to_fifty_digits_each_in_as_many_disks_as_its_multiplicity(p):
    s = polyroots.solve(p, digits=50)
    assert isinstance(s.roots[0], mpmath.mpc) and len(s.roots) == 4
    for root, multiplicity in KNOWN_ROOTS.items():
        inside = [in_disk(z, r, root) for z, r in zip(s.roots, s.radii)]
        assert sum(inside) == multiplicity, root
    for z, r in zip(s.roots, s.radii):
        assert exactly(r) <= Fraction(1, 10**50) * (abs(exactly(z.real)) + abs(exactly(z.imag)))


def test_words_hold_the_roots_mpmath_finds_independently():
    # 1/3 + 2/7 i is no double: only the words give the polynomial exactly.
    words = [1, "1/3+2/7i", "-5i"]
    s = polyroots.solve(words, digits=50)
    with mpmath.workdps(120):
        reference = mpmath.polyroots(
            [1, mpmath.mpf(1) / 3 + 2j * mpmath.mpf(1) / 7, -5j], maxsteps=200, extraprec=400
        )
        holds = np.array(
            [[abs(z - t) <= r for t in reference] for z, r in zip(s.roots, s.radii)]
        )
    assert (holds.sum(axis=0) == 1).all() and (holds.sum(axis=1) == 1).all()


def test_multiplicities_over_the_gaussian_rationals_are_exact():
    for digits in (None, 30):
        s = polyroots.solve(COEFFICIENTS, multiplicity=True, digits=digits)
        assert len(s.roots) == 3
        for root, multiplicity in KNOWN_ROOTS.items():
            (j,) = [j for j, (z, r) in enumerate(zip(s.roots, s.radii)) if in_disk(z, r, root)]
            assert s.multiplicities[j] == multiplicity, (digits, root)


def test_exact_proves_the_double_answer_on_the_exact_coefficients():
    s = polyroots.solve(np.array(COEFFICIENTS), exact=True)
    assert isinstance(s, polyroots.ExactSolution)
    for root, multiplicity in KNOWN_ROOTS.items():
        held = [j for j, (z, r) in enumerate(zip(s.roots, s.radii)) if in_disk(z, r, root)]
        assert held and all(s.clusters[j] >= multiplicity for j in held), root


@pytest.mark.parametrize(
    "call",
    [
        lambda: polyroots.classify([1, 2j]),
        lambda: polyroots.real_roots([1, "1/3+2i"]),
        lambda: polyroots.count_roots(np.array([1, 1j]), "left"),
    ],
)
def test_counts_and_classification_refuse_complex_coefficients(call):
    with pytest.raises(ValueError, match="^complex coefficients have no real roots told apart"):
        call()
