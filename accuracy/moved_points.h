// Points moved apart from roots that coincide or nearly do: where the
// rounding errors of p at such roots swamp their corrections, distinct
// points moved apart give tighter disks, and any distinct points give valid
// ones, each widened by the distance its point was moved.
#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

#include "accuracy/inclusion_disks.h"

namespace polyroots {

// Approximations within 2^e times their magnitude of each other are moved
// apart by that much for each of these e, and the tightest of the outcomes
// is kept. A double root suits about 2^-32, the square root of the relative
// error of the polynomial's values; higher multiplicities larger offsets.
inline constexpr int kOffsetExponents[] = {-40, -32, -26, -21, -16, -10};

// The index of the least of kOffsetExponents e for which two roots lie
// within 2^e times the magnitude of the first of them of each other, or the
// count of exponents where none do, on up to threads threads.
std::size_t closestOffset(std::span<const std::complex<double>> roots,
                          int threads);

// Points that replace each chain of two or more roots that lie within
// 2^exponent times their magnitude of each other by as many points evenly
// spaced on a circle of that radius around the chain's mean, or, for a
// chain around zero, on a circle of the size of the polynomial's roots
// there.
std::vector<std::complex<double>> movedPoints(
    std::span<const double> coefficients,
    std::span<const std::complex<double>> roots, int exponent, int threads);

// Whether points moved from the roots may give a moved root a smaller disk
// than the disks so far, best and the isolated ones, do.
bool tightensMovedRoot(std::span<const std::complex<double>> roots,
                       std::span<const std::complex<double>> points,
                       const InclusionDisks& best,
                       std::span<const double> isolated);

}  // namespace polyroots
