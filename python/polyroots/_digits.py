"""Roots to a chosen number of digits as mpmath numbers.

The exact component gives each part of a root as decimal text and the radius
of a disk around that decimal point. Each part becomes the mpmath number
nearest to its text at a precision of some bits beyond the text's digits,
and the radius grows by what that moved the two parts, computed exactly and
rounded up, so that the disk around the mpmath root still holds the root.
mpmath is imported only here, when digits are asked for, and its global
precision is never touched: every number is made at a precision of its own.
"""

from __future__ import annotations

import math
import numbers
from dataclasses import dataclass
from decimal import Decimal
from types import ModuleType
from typing import Any

import numpy as np
import numpy.typing as npt

# The most digits one may ask for, as with the command line's --digits: each
# root then takes some 330,000 bits.
MAX_DIGITS = 100_000
# The significant digits of each part's text beyond those asked for, as the
# exact component prints them.
_GUARD_DIGITS = 2
# The bits of each part beyond its text's digits, so that it moves the point
# by a small fraction of the text's last digit and prints back as the text.
_GUARD_BITS = 16
# The bits of a radius: it is rounded up to them, and a double's are plenty
# for a bound.
_RADIUS_BITS = 53


def checked_digits(digits: object) -> int:
    """digits as the int it is, or ValueError where it is not a whole number
    from 1 to MAX_DIGITS."""
    if (
        isinstance(digits, numbers.Integral)
        and not isinstance(digits, (bool, np.bool_))
        and 1 <= int(digits) <= MAX_DIGITS
    ):
        return int(digits)
    raise ValueError(
        f"digits must be a whole number from 1 to {MAX_DIGITS:,}, not {digits!r}"
    )


def imported_mpmath() -> ModuleType:
    """The mpmath module, or ImportError saying what needs it."""
    try:
        import mpmath
    except ImportError as error:
        raise ImportError(
            "digits= gives its roots as mpmath numbers, and mpmath is not "
            "installed (Debian python3-mpmath, or pip install mpmath)"
        ) from error
    return mpmath


def precision_for(digits: int) -> int:
    """The bits of each part of a root to digits significant digits."""
    return math.ceil((digits + _GUARD_DIGITS) * math.log2(10)) + _GUARD_BITS


# A rational number as (numerator, denominator), the denominator positive:
# Fraction's reduction to lowest terms would cost more than all the rest at
# tens of thousands of digits.
Ratio = tuple[int, int]


def _exactly(text: str) -> Ratio:
    """The decimal text, as "-1.2340e-05", exactly. Decimal reads texts of
    any length, which int() refuses beyond 4,300 digits."""
    return Decimal(text).as_integer_ratio()


def _binary(x: Any) -> Ratio:
    """A finite mpmath mpf exactly: (-1)^sign mantissa 2^exponent."""
    sign, mantissa, exponent, _ = x._mpf_
    mantissa = -mantissa if sign else mantissa
    if exponent >= 0:
        return mantissa << exponent, 1
    return mantissa, 1 << -exponent


def _distance(a: Ratio, b: Ratio) -> Ratio:
    return abs(a[0] * b[1] - b[0] * a[1]), a[1] * b[1]


def _sum(a: Ratio, b: Ratio) -> Ratio:
    return a[0] * b[1] + b[0] * a[1], a[1] * b[1]


def _upward(mpmath: ModuleType, value: Ratio) -> Any:
    """The mpf of _RADIUS_BITS nearest to a value of at least 0 from above."""
    numerator, denominator = value
    if numerator == 0:
        return mpmath.mpf(0)
    # A quotient of some bits more than the radius keeps, rounded up twice.
    shift = _RADIUS_BITS + 8 - (numerator.bit_length() - denominator.bit_length())
    if shift >= 0:
        quotient = -(-(numerator << shift) // denominator)
    else:
        quotient = -(-numerator // (denominator << -shift))
    return mpmath.mpf((quotient, -shift), prec=_RADIUS_BITS, rounding="c")


@dataclass(frozen=True, eq=False)
class DigitsSolution:
    """The roots of a polynomial with exact coefficients, each to a chosen
    number of correct significant digits, as mpmath numbers.

    Attributes
    ----------
    roots : list of mpmath.mpc
        The roots: with multiplicity each distinct root once, otherwise a
        root of multiplicity k k times in a row. Each part is the decimal
        that the exact component proves, to digits + 2 significant digits,
        as the nearest mpmath number of precision bits.
    radii : list of mpmath.mpf
        For each root z a radius r such that the closed disk |x - z| <= r
        holds the root, for the polynomial with exactly the coefficients
        given, every rounding included: at most about 10**-digits times the
        root's magnitude, 0 where z is the root exactly. Empty without
        bounds.
    clusters : numpy.ndarray
        For each root, int64, the size of its group of disks, none of which
        meets a disk of another root: 1 for a simple root, k for a root of
        multiplicity k standing k times, and 1 for each distinct root with
        multiplicity set. Empty without bounds.
    multiplicities : numpy.ndarray
        With multiplicity, for each root, int64, its exact multiplicity;
        empty otherwise.
    digits : int
        The correct significant digits asked for.
    precision : int
        The bits of each part of a root (mpmath's prec); compute with the
        roots within mpmath.workprec(precision), as mpmath's own precision
        stays as it was, 53 bits unless set.
    engine : str
        "bairstow" or "aberth", the method of the double answer that the
        roots were refined from.
    """

    roots: list[Any]
    radii: list[Any]
    clusters: npt.NDArray[np.int64]
    multiplicities: npt.NDArray[np.int64]
    digits: int
    precision: int
    engine: str

    def __repr__(self) -> str:
        from mpmath import nstr

        count = f"{len(self.roots)} root{'' if len(self.roots) == 1 else 's'}"
        lines = [f"<polyroots.DigitsSolution by {self.engine}: {count}"
                 f" to {self.digits} digits"]
        for j, root in enumerate(self.roots):
            line = "  " + nstr(root, self.digits + _GUARD_DIGITS)
            if self.radii:
                line += f"  radius {nstr(self.radii[j], 3)}  cluster {self.clusters[j]}"
            if len(self.multiplicities):
                line += f"  x{self.multiplicities[j]}"
            lines.append(line)
        return "\n".join(lines) + ">"


def digits_solution(
    solution: Any, digits: int, bounds: bool, mpmath: ModuleType
) -> DigitsSolution:
    """The DigitsSolution of the exact component's solution to digits."""
    precision = precision_for(digits)
    roots = []
    radii = []
    for real, imag, radius in zip(
        solution.real_parts, solution.imag_parts, solution.radius_texts
    ):
        exact_real, exact_imag = _exactly(real), _exactly(imag)
        re = mpmath.fdiv(*exact_real, prec=precision, rounding="n")
        im = mpmath.fdiv(*exact_imag, prec=precision, rounding="n")
        roots.append(mpmath.make_mpc((re._mpf_, im._mpf_)))
        # The disk of the text's radius around the text's point, widened by
        # the distance from that point to the mpmath root, or more.
        widened = _sum(
            _exactly(radius),
            _sum(
                _distance(_binary(re), exact_real),
                _distance(_binary(im), exact_imag),
            ),
        )
        radii.append(_upward(mpmath, widened))
    clusters = np.asarray(solution.clusters, dtype=np.int64)
    return DigitsSolution(
        roots=roots,
        radii=radii if bounds else [],
        clusters=clusters if bounds else clusters[:0],
        multiplicities=np.asarray(solution.multiplicities, dtype=np.int64),
        digits=digits,
        precision=precision,
        engine=solution.engine,
    )
