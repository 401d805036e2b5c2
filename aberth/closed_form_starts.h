// Where the Aberth-Ehrlich iteration starts at orders 3 to 5.
#pragma once

#include <complex>
#include <span>
#include <vector>

namespace polyroots {

// The roots of the cubic, quartic or quintic whose coefficients are given
// highest order first (the first and last not zero), in double on the
// polynomial scaled by a power of two to roots of about unit size: from the
// quadratic factor of the cubic formula or Ferrari's (closedFormFactor, the
// automatic choice's start for Bairstow's iteration) and its cofactor, and
// for the quintic a real root by Newton's method and then the quartic left;
// close enough to the roots that the iteration only has to refine them.
// Empty for other orders and where the formulas make a poor start: roots of
// very different sizes, roots close to each other (where the formulas lose
// half the digits, and near a multiple root may give a pair for two real
// roots), or a root near the edge of the double range; the Newton polygon's
// circles serve there.
std::vector<std::complex<double>> closedFormStarts(
    std::span<const double> coefficients);

}  // namespace polyroots
