"""digits=N: every root to N correct significant digits as mpmath numbers,
each true root inside the disk of its radius, which stays a proof through
the conversion from the exact component's decimals."""

import pickle
import subprocess
import sys
from fractions import Fraction

import mpmath
import numpy as np
import pytest

import polyroots
from polyroots import _core

pytestmark = pytest.mark.skipif(
    not _core.has_exact, reason="built without the exact component"
)


def exactly(x):
    """An mpf exactly."""
    return Fraction(*mpmath.libmp.to_rational(x._mpf_))


def in_disk(centre, radius, root):
    """|centre - root| <= radius, exactly, for a root of rational parts."""
    re = exactly(centre.real) - Fraction(root.real)
    im = exactly(centre.imag) - Fraction(root.imag)
    return re * re + im * im <= exactly(radius) ** 2


def assert_proven_to_digits(s, digits):
    """Each radius at most 10^-digits of its root's magnitude."""
    assert s.digits == digits
    for z, r in zip(s.roots, s.radii):
        assert exactly(r) <= Fraction(1, 10**digits) * (
            abs(exactly(z.real)) + abs(exactly(z.imag))
        )


def product_of(roots):
    """The integer coefficients, highest order first, of the product of
    x - k over the integers k."""
    coefficients = [1]
    for k in roots:
        coefficients = [
            a - k * b for a, b in zip(coefficients + [0], [0] + coefficients)
        ]
    return coefficients


def test_one_tenth_to_fifty_digits_is_the_nearest_mpf_in_a_disk_that_reaches_it():
    precision_before = mpmath.mp.prec
    s = polyroots.solve(["1", "-0.1"], digits=50)
    assert isinstance(s, polyroots.DigitsSolution)
    (z,), (r,) = s.roots, s.radii
    assert isinstance(z, mpmath.mpc) and isinstance(r, mpmath.mpf)
    assert s.precision >= 52 * 3.32
    assert z.real == mpmath.mpf("0.1", prec=s.precision) and z.imag == 0
    # No mpf is 1/10: the radius is the conversion's distance, rounded up.
    assert in_disk(z, r, Fraction(1, 10))
    assert 0 < r <= mpmath.mpf(2) ** -s.precision
    assert_proven_to_digits(s, 50)
    assert mpmath.mp.prec == precision_before


def test_a_float_is_the_rational_it_is():
    s = polyroots.solve([1.0, -0.1], digits=50)
    (z,), (r,) = s.roots, s.radii
    assert in_disk(z, r, Fraction(0.1)) and not in_disk(z, r, Fraction(1, 10))


def test_wilkinson_20_to_60_digits_holds_every_integer_root_in_its_disk():
    s = polyroots.solve(product_of(range(1, 21)), digits=60)
    assert list(s.clusters) == [1] * 20
    assert_proven_to_digits(s, 60)
    for k in range(1, 21):
        assert sum(in_disk(z, r, k) for z, r in zip(s.roots, s.radii)) == 1, k


def mignotte_roots(dps):
    """The roots of x^100 - 2(100x - 1)^2 to dps digits: the two about
    2e-102 apart by their fixed point x = (1 -+ sqrt(x^100 / 2)) / 100, the
    other 98 by Newton's steps from numpy's."""
    coefficients = [1] + [0] * 97 + [-20000, 400, -2]
    with mpmath.workdps(dps):
        close = []
        for sign in (-1, 1):
            x = mpmath.mpf("0.01")
            for _ in range(5):
                x = (1 + sign * mpmath.sqrt(x**100 / 2)) / 100
            close.append(mpmath.mpc(x))
        others = sorted(np.roots(coefficients), key=lambda z: abs(z - 0.01))[2:]
        roots = []
        for z in others:
            x = mpmath.mpc(z)
            for _ in range(100):
                value, slope = mpmath.polyval(coefficients, x, derivative=True)
                step = value / slope
                x -= step
                if abs(step) < mpmath.mpf(10) ** (20 - dps):
                    break
            roots.append(x)
        return coefficients, close + roots


def test_mignotte_to_110_digits_parts_the_two_close_roots_into_disks_of_their_own():
    coefficients, reference = mignotte_roots(260)
    s = polyroots.solve(coefficients, digits=110)
    assert_proven_to_digits(s, 110)
    assert list(s.clusters) == [1] * 100
    with mpmath.workdps(260):
        gap = abs(reference[1] - reference[0])
        assert mpmath.mpf("1e-102") < gap < mpmath.mpf("1e-101")
        # The references are good to 1e-240: each disk holds one of them.
        holds = np.array(
            [
                [abs(z - t) <= r + mpmath.mpf("1e-230") for t in reference]
                for z, r in zip(s.roots, s.radii)
            ]
        )
    assert (holds.sum(axis=0) == 1).all() and (holds.sum(axis=1) == 1).all()


def test_multiplicities_and_bounds_go_with_digits():
    # (x - 1/3)^4 (x^2 + 1)^2: 1/3 has no exact mpf, +-i have.
    p = [1, "-4/3", "8/3", "-76/27", "190/81", "-44/27", "56/81", "-4/27", "1/81"]
    s = polyroots.solve(p, digits=40, multiplicity=True)
    assert len(s.roots) == 3 and list(s.clusters) == [1, 1, 1]
    assert_proven_to_digits(s, 40)
    for root, multiplicity in ((Fraction(1, 3), 4), (1j, 2), (-1j, 2)):
        (j,) = [
            j for j, (z, r) in enumerate(zip(s.roots, s.radii)) if in_disk(z, r, root)
        ]
        assert s.multiplicities[j] == multiplicity, root
    bare = polyroots.solve(p, digits=40, multiplicity=True, bounds=False)
    assert bare.roots == s.roots
    assert bare.radii == [] and len(bare.clusters) == 0


def test_thousands_of_digits_convert_beyond_the_int_string_limit():
    # 5,000 digits: more than int() reads from a string (4,300 by default).
    s = polyroots.solve([1, 0, -2], digits=5000)
    for z, r in zip(s.roots, s.radii):
        assert z.imag == 0
        x = abs(exactly(z.real))
        assert (x - exactly(r)) ** 2 <= 2 <= (x + exactly(r)) ** 2
    assert_proven_to_digits(s, 5000)


def test_a_digits_solution_pickles_bit_for_bit():
    s = polyroots.solve([1, 0, 2], digits=30)
    back = pickle.loads(pickle.dumps(s))
    assert back.roots == s.roots and back.radii == s.radii
    assert [z.real.man_exp for z in back.roots] == [z.real.man_exp for z in s.roots]
    assert list(back.clusters) == list(s.clusters) and back.precision == s.precision


@pytest.mark.parametrize("digits", [0, -3, 100_001, "10x", "10", 1.5, True])
def test_digits_that_are_no_count_of_digits_are_refused(digits):
    message = "^digits must be a whole number from 1 to 100,000, not "
    with pytest.raises(ValueError, match=message):
        polyroots.solve([1, -2], digits=digits)


def test_mpmath_is_imported_only_for_digits(monkeypatch):
    script = (
        "import sys, polyroots; polyroots.solve(['1', '-2']); "
        "print('mpmath' in sys.modules)"
    )
    imported = subprocess.run(
        [sys.executable, "-c", script], capture_output=True, text=True, check=True
    )
    assert imported.stdout == "False\n"
    monkeypatch.setitem(sys.modules, "mpmath", None)
    with pytest.raises(ImportError, match="mpmath is not installed"):
        polyroots.solve([1, -2], digits=10)
