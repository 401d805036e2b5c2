// A first quadratic factor for Bairstow's iteration at orders 3 and 4, from
// the roots the closed formulas give in double.
#pragma once

#include <optional>
#include <span>

#include "root_finder.h"

namespace polyroots {

// For coefficients of order 3 or 4, highest order first, the highest not
// zero: near a quadratic factor of the polynomial, so that the iteration
// from it takes a step or two. At order 3 the factor of the two roots other
// than the real root of largest magnitude (by Cardano's formula, or by the
// trigonometric one for three real roots); at order 4, of the two factors
// that the largest real root of the resolvent cubic gives (Ferrari), the
// one whose roots have the smaller product. At either order, where two
// real roots lie near each other, as the two of a double root do, the
// factor of those two instead. Nothing at other orders, or
// where the formulas leave the range of a double.
std::optional<QuadraticFactor> closedFormFactor(
    std::span<const double> coefficients);

}  // namespace polyroots
