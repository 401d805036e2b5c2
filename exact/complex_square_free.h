// The square-free factorization over the Gaussian rationals Q(i) of a
// polynomial with complex exact coefficients, which gives every root's
// multiplicity exactly.
#pragma once

#include <vector>

#include "exact/gaussian_polynomial.h"

namespace polyroots {

// A factor f of p whose roots are all simple, each a root of p of
// multiplicity exactly `multiplicity`.
struct GaussianSquareFreeFactor {
  GaussianIntegerPolynomial factor;  // a positive rational times a monic one
  long multiplicity = 0;
};

// For p of order at least 1: p = c f_1^m_1 ... f_k^m_k with c in Q(i), the
// f_i of order at least 1, square-free and pairwise coprime, and the m_i
// distinct, so that the roots of f_i are exactly the roots of p of
// multiplicity m_i. The factors come by multiplicity, the highest first. A
// factor with real coefficients has an imaginary part of 0.
//
// Yun's algorithm, its gcds modular (exact/gaussian_gcd.h), by Euclid's with
// monic remainders over Q(i) where that leaves one open; where p and p' are
// coprime modulo a prime, as they are for nearly every p without a multiple
// root, p is its one factor at once.
std::vector<GaussianSquareFreeFactor> squareFreeFactors(
    const GaussianRationalPolynomial& p);

}  // namespace polyroots
