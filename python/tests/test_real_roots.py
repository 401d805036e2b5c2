"""Real roots and counts in a region, proven on the exact coefficients."""

from fractions import Fraction

import numpy as np
import pytest

import polyroots
from polyroots import _core

pytestmark = pytest.mark.skipif(
    not _core.has_exact, reason="built without the exact component"
)


@pytest.mark.parametrize(
    "p, real, multiplicities",
    [
        ([1, -4, 5, -2], [1, 2], [2, 1]),  # numpy keeps only 2
        ([1, -7, 10, 18, -27, -27], [-1, 3], [2, 3]),  # and drops two 3s
        ([1, 0, 0, 0, 1], [], []),
        # (x - 1) (x^2 - 2x + 1 + 1e-24): a pair 1e-12 off the axis
        ([1, -3, "3.000000000000000000000001", "-1.000000000000000000000001"], [1], [1]),
    ],
)
def test_real_roots_are_exactly_the_real_roots(p, real, multiplicities):
    s = polyroots.real_roots(p, multiplicity=True)
    assert list(s.roots.real) == real
    assert np.all(s.roots.imag == 0)
    assert list(s.multiplicities) == multiplicities
    for root, z, r in zip(real, s.roots, s.radii):
        assert abs(Fraction(z.real) - root) <= Fraction(r)
    assert len(polyroots.real_roots(p).roots) == sum(multiplicities)


def test_classify_flags_every_root():
    s = polyroots.classify([Fraction(1), -3, Fraction(3) + Fraction(1, 10**24), -1 - Fraction(1, 10**24)])
    assert list(s.real) == [True, False, False]
    assert s.roots[0].imag == 0 and s.roots[1].imag != 0


@pytest.mark.parametrize(
    "p, region, counts",
    [
        ([1, 0, 1], "left", (0, 2)),
        ([1, 0, 0, 0, 0, 0, -1], "inside", (0, 6)),
        ([1, 0, 0, 0, 0, 0, -1], "left", (3, 0)),
        ([1, 3, 3, 1], "left", (3, 0)),  # (x + 1)^3: stable
        ([1, -1, 1, 2], "right", (2, 0)),  # not stable
        ([1, -4, 5, -2], "real", (3, 0)),
        ([1, 0, 0, 0, 1], "upper", (2, 0)),
    ],
)
def test_count_roots(p, region, counts):
    assert polyroots.count_roots(p, region) == counts


def test_count_roots_rejects_no_region_and_no_polynomial():
    with pytest.raises(ValueError, match="region"):
        polyroots.count_roots([1, 1], "below")
    with pytest.raises(ValueError):
        polyroots.count_roots([0, 1], "left")
