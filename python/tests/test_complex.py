"""Complex coefficients: Python complex numbers and complex arrays go to the
Aberth-Ehrlich engine, with every known root inside its proven disk."""

import numpy as np
import polyroots
import pytest

# (x - (1+2i)) (x - (3-i)) (x + 2i)^2, multiplied out by hand.
KNOWN_ROOTS = [1 + 2j, 3 - 1j, -2j, -2j]
COEFFICIENTS = [1, -4 + 3j, 5 - 11j, -4 + 24j, -20 - 20j]


def test_the_coefficients_are_those_of_the_roots():
    np.testing.assert_array_equal(np.poly(KNOWN_ROOTS), COEFFICIENTS)


@pytest.mark.parametrize(
    "p", [COEFFICIENTS, tuple(COEFFICIENTS), np.array(COEFFICIENTS, dtype=np.complex128)]
)
def test_every_known_root_lies_in_a_disk(p):
    s = polyroots.solve(p)
    assert s.engine == "aberth" and s.roots.dtype == np.complex128
    for root in KNOWN_ROOTS:
        assert np.any(np.abs(s.roots - root) <= s.radii), root
    # The double root's two disks form one group, the others stand alone.
    assert sorted(s.clusters.tolist()) == [1, 1, 2, 2]
    np.testing.assert_array_equal(polyroots.roots(p), s.roots)


def test_complex_arrays_with_zero_imaginary_parts_give_the_real_answer():
    real = [1.0, -6.0, 11.0, -6.0]
    np.testing.assert_array_equal(
        polyroots.roots(np.array(real, dtype=complex)), polyroots.roots(real))
    assert polyroots.solve(np.array(real, dtype=complex)).engine == polyroots.solve(real).engine


def test_bairstows_engine_refuses_complex_coefficients():
    with pytest.raises(ValueError, match="Bairstow's engine solves real coefficients only"):
        polyroots.solve([1, 2j], engine="bairstow")


def test_leading_zeros_drop_and_a_constant_has_no_roots():
    np.testing.assert_array_equal(polyroots.roots([0j, 1, -1j]), [1j])
    assert polyroots.roots([0j, 3j]).size == 0
    with pytest.raises(ValueError, match="every coefficient is 0"):
        polyroots.roots([0j, 0j])
