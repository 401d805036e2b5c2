// A quadratic factor of a cubic or a quartic from the roots the closed
// formulas (Cardano's and Ferrari's) give in double: where Bairstow's
// iteration starts at orders 3 and 4, and, with its cofactor, where the
// Aberth-Ehrlich iteration starts at orders 3 to 5.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <span>

#include "polyroots/polyroots.h"

namespace polyroots {

// For coefficients of order 3 or 4, highest order first, the highest not
// zero: near a quadratic factor of the polynomial, so that the iteration
// from it takes a step or two. At order 3 the factor of the two roots other
// than the real root of largest magnitude (by Cardano's formula, or by the
// trigonometric one for three real roots); at order 4, of the two factors
// that the largest real root of the resolvent cubic gives (Ferrari), the
// one whose roots have the smaller product. At either order, where two
// real roots lie near each other, as the two of a double root do, the
// factor of a double root at their mean instead. Nothing at other orders, or
// where the formulas leave the range of a double.
std::optional<QuadraticFactor> closedFormFactor(
    std::span<const double> coefficients);

// The roots of x^2 + r x + s in double: two real ones the larger in
// magnitude first, without cancellation, and the other from their product;
// a complex pair with the positive imaginary part first.
std::array<std::complex<double>, 2> quadraticRoots(QuadraticFactor factor);

}  // namespace polyroots
