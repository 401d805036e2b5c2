// Where the Aberth-Ehrlich iteration starts on a cubic or a quartic.
#pragma once

#include <complex>
#include <span>
#include <vector>

namespace polyroots {

// The roots of the cubic or quartic whose coefficients are given highest
// order first (the first and last not zero), by the cubic formula or
// Ferrari's in double, on the polynomial scaled by a power of two to roots
// of about unit size: close enough to the roots that the iteration only has
// to refine them. Empty for other orders and where the formulas make a
// poor start: roots of very different sizes, roots close to each other
// (where the formulas lose half the digits, and near a multiple root may
// give a pair for two real roots), or a root near the edge of the double
// range; the Newton polygon's circles serve there.
std::vector<std::complex<double>> closedFormStarts(
    std::span<const double> coefficients);

}  // namespace polyroots
