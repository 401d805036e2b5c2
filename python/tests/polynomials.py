"""Polynomials for the tests: seeded random ones, and ones built from known
roots with exact coefficients."""

from fractions import Fraction

import numpy as np


def seeded_polynomials(seed, count, orders=(1, 20)):
    """count polynomials of the given orders with integer coefficients from
    -10 to 10; about one in twenty has a zero constant term."""
    rng = np.random.default_rng(seed)
    polynomials = []
    for _ in range(count):
        coefficients = rng.integers(-10, 11, rng.integers(orders[0], orders[1] + 1) + 1)
        coefficients[0] = rng.choice([-1, 1]) * rng.integers(1, 11)
        polynomials.append([float(c) for c in coefficients])
    return polynomials


def from_roots(roots):
    """The coefficients, highest order first, of the monic polynomial with
    these roots, each complex root standing for its conjugate pair too.
    Every coefficient is exact in double."""
    coefficients = [Fraction(1)]
    factors = []
    for root in roots:
        root = complex(root)
        if root.imag == 0:
            factors.append([Fraction(1), -Fraction(root.real)])
        else:
            re, im = Fraction(root.real), Fraction(root.imag)
            factors.append([Fraction(1), -2 * re, re * re + im * im])
    for factor in factors:
        product = [Fraction(0)] * (len(coefficients) + len(factor) - 1)
        for i, a in enumerate(coefficients):
            for j, b in enumerate(factor):
                product[i + j] += a * b
        coefficients = product
    assert all(Fraction(float(c)) == c for c in coefficients), "inexact coefficient"
    return [float(c) for c in coefficients]


def every_root(roots):
    """The roots that from_roots builds, conjugates included."""
    every = []
    for root in roots:
        root = complex(root)
        every += [root] if root.imag == 0 else [root, root.conjugate()]
    return np.array(every)


def bits(values):
    """The bits of an array of doubles or complex doubles, so that equality
    tells apart -0.0 and 0.0."""
    return np.ascontiguousarray(values).view(np.uint64).tolist()


def fingerprint(solutions):
    """What a list of polyroots.Solution holds, bit for bit, comparable with ==."""
    return [
        (s.status, s.reason, s.message, s.engine, bits(s.roots), bits(s.radii),
         s.clusters.tolist(), s.beyond_range.tolist())
        for s in solutions
    ]
