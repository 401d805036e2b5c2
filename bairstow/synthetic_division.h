// Division of a monic polynomial by a quadratic factor, and its scaled
// derivative. Polynomials are highest order first with element 0 equal to 1.0.
#pragma once

#include "bairstow/root_finder.h"

namespace polyroots {

// Divides poly (order m >= 2) by x^2 + r*x + s. With b = quotient, b[0] must
// already hold 1.0 and is never written; b[1] to b[m-2] receive the monic
// quotient of order m-2 and b[m-1], b[m] the two remainder terms, so that
//   poly(x) = (x^2 + r*x + s) * (b[0]*x^(m-2) + ... + b[m-2])
//             + b[m-1]*(x + r) + b[m].
// remainder receives |b[m-1]| + |b[m]|, zero exactly when the factor divides.
void deflateByQuadratic(const double* poly, int m, double* quotient,
                        const QuadraticFactor& factor, double& remainder);

// Writes poly'(x) / m, again monic and of order m-1, into out[0] to out[m-1].
// Requires m >= 1.
void scaledDerivative(const double* poly, int m, double* out);

}  // namespace polyroots
