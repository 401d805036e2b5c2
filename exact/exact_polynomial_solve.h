// The exact solve and count of a polynomial already exact, real or complex:
// what solveExact and countRoots do once they have read their coefficients,
// for a polynomial made otherwise, as an expression's expansion.
#pragma once

#include "exact/exact_polynomial.h"
#include "exact/gaussian_polynomial.h"
#include "polyroots/exact.h"

namespace polyroots {

// As solveExact, with the order that of p: an order below 1 (p constant
// or zero) is rejected with the message of the double solve.
ExactSolution solveExactPolynomial(const ExactPolynomial& p,
                                   const ExactOptions& options);

// The same for complex coefficients, solved as real ones where the
// imaginary part is 0, else as solveExact solves complex words.
ExactSolution solveExactPolynomial(const GaussianRationalPolynomial& p,
                                   const ExactOptions& options);

// As countRoots, with the same rejection of an order below 1.
RootCount countExactPolynomialRoots(const ExactPolynomial& p, Region region);

// The same for complex coefficients, counted as real ones where the
// imaginary part is 0; else, past the rejection of the order, refused with
// Reason::notReal, the count taking the conjugate pairs of real ones.
RootCount countExactPolynomialRoots(const GaussianRationalPolynomial& p,
                                    Region region);

}  // namespace polyroots
