// Division by a quadratic factor and the scaled derivative, both by
// synthetic division.
#include "bairstow/synthetic_division.h"

#include "base/extended.h"

namespace polyroots {

void deflateByQuadratic(const double* poly, int m, double* quotient,
                        const QuadraticFactor& factor, double& remainder) {
  const double r = factor.r;
  const double s = factor.s;
  // Converted once: r and s enter every formula of the division.
  const Extended er = r;
  const Extended es = s;
  double* b = quotient;
  // Each b enters the next two formulas; converted once, as it is stored.
  Extended b2 = b[0];
  b[1] = toDouble(Extended(poly[1]) - er);
  Extended b1 = b[1];
  for (int i = 2; i <= m; ++i) {
    b[i] = toDouble(Extended(poly[i]) - er * b1 - es * b2);
    b2 = b1;
    b1 = b[i];
  }
  remainder = toDouble(magnitude(b[m - 1]) + magnitude(b[m]));
}

void scaledDerivative(const double* poly, int m, double* out) {
  out[0] = 1.0;
  for (int i = 1; i <= m - 1; ++i) {
    // The product is divided before any rounding to double.
    out[i] = toDouble(Extended(m - i) * poly[i] / Extended(m));
  }
}

}  // namespace polyroots
