"""Expressions multiplied out exactly by the exact component: solve with
exact, multiplicity or digits, classify, real_roots and count_roots take the
text as they take its exact coefficients, and the program gives the same."""

import json
import subprocess
from decimal import Decimal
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


def assert_same_exact_solution(a, b):
    for name in ("roots", "radii", "clusters", "multiplicities", "real"):
        np.testing.assert_array_equal(getattr(a, name), getattr(b, name), err_msg=name)


# Each expression and its coefficients multiplied out by hand.
CASES = [
    ("(x-1/3)^3 (x+2)", ["1", "1", "-5/3", "17/27", "-2/27"]),
    ("(x^2 + 1)(x - 0.1)^2", ["1", "-1/5", "101/100", "-1/5", "1/100"]),
    # In doubles 1e-400 is 0, and every root 0.
    ("x^20 + 1e-400", ["1"] + ["0"] * 19 + ["1e-400"]),
]


@pytest.mark.parametrize("expression, words", CASES)
def test_an_expression_is_solved_as_its_exact_coefficients(expression, words):
    for options in ({"exact": True}, {"multiplicity": True}):
        assert_same_exact_solution(
            polyroots.solve(expression, **options), polyroots.solve(words, **options)
        )
    from_text = polyroots.solve(expression, digits=30)
    from_words = polyroots.solve(words, digits=30)
    assert from_text.roots == from_words.roots
    assert from_text.radii == from_words.radii
    for classified in (polyroots.classify, polyroots.real_roots):
        assert_same_exact_solution(classified(expression), classified(words))
    for region in ("left", "inside", "real"):
        assert polyroots.count_roots(expression, region) == polyroots.count_roots(
            words, region
        )


@pytest.mark.parametrize("multiplicity", [False, True])
def test_one_third_cubed_is_one_third_three_times_to_fifty_digits(multiplicity):
    s = polyroots.solve("(x-1/3)^3", digits=50, multiplicity=multiplicity)
    assert len(s.roots) == (1 if multiplicity else 3)
    assert list(s.multiplicities) == ([3] if multiplicity else [])
    for z, r in zip(s.roots, s.radii):
        assert exactly(z.imag) == 0
        assert abs(exactly(z.real) - Fraction(1, 3)) <= exactly(r)
        assert exactly(r) <= Fraction(1, 10**50) * abs(exactly(z.real))


def test_a_term_far_below_the_doubles_keeps_every_root_off_zero():
    s = polyroots.solve("x^20 + 1e-400", digits=20)
    assert len(s.roots) == 20
    for z in s.roots:
        assert abs(abs(z) - mpmath.mpf("1e-20")) < mpmath.mpf("1e-39")


@pytest.mark.parametrize(
    "expression, message",
    [
        ("x + * 2", 'Invalid expression at position 5: expected a number, x or "(", found "*".'),
        ("x - 2/0", 'Invalid expression at position 5: division by zero: "2/0".'),
    ],
)
@pytest.mark.parametrize(
    "call",
    [
        lambda p: polyroots.solve(p, exact=True),
        lambda p: polyroots.solve(p, digits=10),
        polyroots.classify,
        lambda p: polyroots.count_roots(p, "left"),
    ],
    ids=["exact", "digits", "classify", "count_roots"],
)
def test_what_does_not_expand_exactly_raises_the_libraries_message(call, expression, message):
    with pytest.raises(ValueError) as raised:
        call(expression)
    assert str(raised.value) == message


def test_an_expression_with_the_imaginary_unit_expands_over_gaussian_rationals():
    # (x - i)^2: the root i twice, exactly.
    s = polyroots.solve("(x-i)^2", digits=20)
    assert len(s.roots) == 2
    for z, r in zip(s.roots, s.radii):
        assert abs(exactly(z.real)) <= exactly(r)
        assert abs(exactly(z.imag) - 1) <= exactly(r)
        assert exactly(r) <= Fraction(1, 10**20)
    distinct = polyroots.solve("(x-i)^2", multiplicity=True)
    assert list(distinct.multiplicities) == [2] and list(distinct.roots) == [1j]
    assert_same_exact_solution(
        polyroots.solve("(x-i)^2", exact=True), polyroots.solve(["1", "-2i", "-1"], exact=True)
    )
    with pytest.raises(ValueError, match="^Complex coefficients have no roots counted"):
        polyroots.count_roots("(x-i)^2", "upper")
    with pytest.raises(ValueError, match="^Complex coefficients have no real roots told apart"):
        polyroots.classify("(x-i)^2")


def test_the_program_gives_the_same_roots_to_fifty_digits(program):
    expression = "(x-1/3)^3 (x+2)"
    output = subprocess.run(
        [program, "-e", "--digits", "50", "--multiplicity", "--format", "json", expression],
        capture_output=True, text=True, check=True,
    ).stdout
    line = json.loads(output)
    s = polyroots.solve(expression, digits=50, multiplicity=True)
    assert list(s.multiplicities) == line["multiplicities"] == [1, 3]
    assert len(s.roots) == len(line["roots"])
    for z, (re, im) in zip(s.roots, line["roots"]):
        for part, text in ((z.real, re), (z.imag, im)):
            nearest = mpmath.fdiv(
                *Decimal(text).as_integer_ratio(), prec=s.precision, rounding="n"
            )
            assert part == nearest, text
