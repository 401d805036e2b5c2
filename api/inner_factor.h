// The roots of a polynomial inside a circle, apart from those beyond it:
// where Pellet's theorem proves a wide enough ring free of roots, the low
// part of the coefficients gives the inner roots to a double's precision,
// and a bound on the outer factor lets the certificate prove disks for the
// inner roots alone, as the roots of the factor that holds them.
#pragma once

#include <optional>
#include <span>

#include "accuracy/inclusion_disks.h"

namespace polyroots {

// Pellet's theorem: where |a_m| rho^m > sum_{i != m} |a_i| rho^i, the
// polynomial sum a_i x^i has exactly m roots in |x| < rho, and none on the
// circle. True where that is proven, with every rounding counted, for rho =
// 2^exponent and coefficients highest order first.
bool pelletHolds(std::span<const double> coefficients, int m,
                 long long exponent);

// The factor S of p whose roots are the m roots of p nearest to 0, p of
// order n > m with its constant term not zero, where two circles that
// Pellet's theorem proves show the m inner roots within |x| < r =
// 2^innerExponent and the k = n - m outer ones beyond |x| > R =
// 2^outerExponent, with R / r at
// least 2^80 k m: then the low part a_m x^m + ... + a_0 of p has roots
// within about r / R of the inner ones, far below a double's precision, and
// p / S, a_n times the monic polynomial of the outer roots, is at least
// factor.lead in magnitude within the factor's reach, which lies far inside
// the outer circle. A disk around an inner root that stays within |x| < R
// holds none of the outer roots. Nothing where no such ring is proven.
struct InnerFactor {
  Factor factor;
  long long innerExponent = 0;
  long long outerExponent = 0;
};
std::optional<InnerFactor> innerFactor(std::span<const double> coefficients,
                                       int m);

}  // namespace polyroots
