// The square-free factorization over the rationals of a polynomial with
// exact coefficients, which gives every root's multiplicity exactly.
#pragma once

#include <vector>

#include "exact/exact_polynomial.h"
#include "exact/integer_polynomial.h"

namespace polyroots {

// A factor f of p whose roots are all simple, each a root of p of
// multiplicity exactly `multiplicity`.
struct SquareFreeFactor {
  IntegerPolynomial factor;  // primitive, positive leading coefficient
  long multiplicity = 0;
};

// For p of order at least 1: p = c f_1^m_1 ... f_k^m_k with c rational, the
// f_i of order at least 1, square-free and pairwise coprime, and the m_i
// distinct, so that the roots of f_i are exactly the roots of p of
// multiplicity m_i. The factors come by multiplicity, the highest first.
std::vector<SquareFreeFactor> squareFreeFactors(const ExactPolynomial& p);

}  // namespace polyroots
