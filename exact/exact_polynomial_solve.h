// The exact solve and count of a polynomial already exact: what solveExact
// and countRoots do once they have read their coefficients, for a
// polynomial made otherwise, as an expression's expansion.
#pragma once

#include "exact/exact_polynomial.h"
#include "polyroots/exact.h"

namespace polyroots {

// As solveExact, with the order that of p: an order below 1 (p constant
// or zero) is rejected with the message of the double solve.
ExactSolution solveExactPolynomial(const ExactPolynomial& p,
                                   const ExactOptions& options);

// As countRoots, with the same rejection of an order below 1.
RootCount countExactPolynomialRoots(const ExactPolynomial& p, Region region);

}  // namespace polyroots
