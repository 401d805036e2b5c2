// Upper bounds on the Weierstrass corrections W_i = p(w_i) / (a_n prod_{j !=
// i} (w_i - w_j)) of n distinct points, from bounds on |p| at the points: the
// quantities every inclusion disk of the certificate is built from.
#pragma once

#include <complex>
#include <memory_resource>
#include <span>
#include <vector>

#include "accuracy/polynomial_value.h"
#include "base/extended.h"

namespace polyroots {

// The product of the squared distances from points[i] to the other points,
// for any points, as product * 2^carried with carried even: in doubles where
// every squared distance lies within 2^-400 to 2^400, in Extended with exact
// scalings otherwise. False where points[i] coincides with another point.
bool squaredDistanceProduct(std::span<const std::complex<double>> points,
                            std::size_t i, Extended& product,
                            long long& carried);

// |W_i| from above for each of the points, values[i] bounding |p| at
// points[i] and lead bounding |a_n| from below, on up to threads threads;
// +infinity where the points coincide or a value is out of range.
std::pmr::vector<Extended> correctionBounds(
    const Extended& lead, std::span<const std::complex<double>> points,
    std::span<const ScaledMagnitude> values, int threads,
    std::pmr::memory_resource* memory);

}  // namespace polyroots
