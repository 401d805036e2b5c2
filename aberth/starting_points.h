// Where the Aberth-Ehrlich iteration starts.
#pragma once

#include <complex>
#include <span>
#include <vector>

namespace polyroots {

// n starting points for the polynomial of order n whose coefficients are
// given highest order first (the first and last not zero), on circles from
// its Newton polygon: each edge of the upper convex hull of the points
// (k, log|a_k|) joining k = i to k = i + m gives m points on the circle of
// radius |a_i / a_{i+m}|^(1/m), about where m roots lie. The points of each
// circle are evenly spaced, every circle turned by its own angle so that no
// two points coincide; radii are kept within the range of a double.
std::vector<std::complex<double>> startingPoints(
    std::span<const double> coefficients);

}  // namespace polyroots
