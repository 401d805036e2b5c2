"""Polynomials written as expressions: expand gives their coefficients, and
roots and solve take the text as they take those coefficients."""

import numpy as np
import polyroots
import pytest


@pytest.mark.parametrize(
    ("expression", "coefficients"),
    [
        ("(x-1)^3 (x+2)", [1, -1, -3, 5, -2]),
        ("x^5 - 3x + 1", [1, 0, 0, 0, -3, 1]),
        ("-x^2 + 4", [-1, 0, 4]),
        ("x^4 - x^4 + 2x", [2, 0]),
    ],
)
def test_expand_gives_the_coefficients_multiplied_out(expression, coefficients):
    expanded = polyroots.expand(expression)
    assert expanded.dtype == np.float64
    assert expanded.tolist() == coefficients


def test_roots_and_solve_take_an_expression_as_its_coefficients():
    expression = "(x^2 + 1)(x - 3)^2 x"
    coefficients = polyroots.expand(expression)
    np.testing.assert_array_equal(polyroots.roots(expression), polyroots.roots(coefficients))
    from_text = polyroots.solve(expression)
    from_coefficients = polyroots.solve(coefficients)
    np.testing.assert_array_equal(from_text.roots, from_coefficients.roots)
    np.testing.assert_array_equal(from_text.radii, from_coefficients.radii)


def test_an_expression_with_the_imaginary_unit_expands_to_complex_coefficients():
    expanded = polyroots.expand("(x - 2i)^2 (x + 1)")
    assert expanded.dtype == np.complex128
    assert expanded.tolist() == [1, 1 - 4j, -4 - 4j, -4]
    roots = polyroots.solve("(x - 2i)^2 (x + 1)")
    for root in [2j, 2j, -1]:
        assert np.any(np.abs(roots.roots - root) <= roots.radii)


@pytest.mark.parametrize("function", [polyroots.expand, polyroots.roots, polyroots.solve])
def test_a_syntax_error_raises_value_error_naming_its_position(function):
    with pytest.raises(ValueError, match=r'^Invalid expression at position 2: "y" is not the variable x\.$'):
        function("2y + 1")
