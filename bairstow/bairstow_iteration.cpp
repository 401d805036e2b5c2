// Bairstow's iteration on one quadratic factor: Newton steps on (r, s).
#include "bairstow/bairstow_iteration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/extended.h"

namespace polyroots {

namespace {

constexpr double kStartingTolerance = 1e-15;
constexpr int kToleranceGrowthPeriod = 200;
constexpr double kToleranceGrowth = 10.0;
// A determinant this close to zero is replaced so the step stays finite.
constexpr double kDeterminantGuard = 1e-10;
constexpr double kSubstituteDeterminant = 1e-8;

}  // namespace

double grownTolerance(double tolerance) {
  return toDouble(Extended(tolerance) * kToleranceGrowth);
}

void bairstowIterate(const double* poly, int m, double* quotient,
                     QuadraticFactor& factor, double& stepSize, int& counter) {
  double r = factor.r;
  double s = factor.s;
  double tolerance = kStartingTolerance;
  double dr = 0.0;
  double ds = 0.0;
  double* b = quotient;
  // Each value enters Extended once, exactly: the coefficients here, and
  // each b and c of a step as it is rounded to double, since the next two
  // formulas both read it. The step reads c[0] to c[m-1] only, so c[m] is
  // never formed, and only the last three are kept.
  std::array<Extended, kArrayCapacity> a;
  std::copy(poly, poly + m + 1, a.begin());

  counter = 1;
  bool leftRange = false;
  while (counter <= kMaxIterations) {
    if (counter % kToleranceGrowthPeriod == 0) {
      tolerance = grownTolerance(tolerance);
    }
    // b1, b2 hold b[i-1], b[i-2] and c1, c2, c3 hold c[i-1], c[i-2], c[i-3].
    const Extended er = r;
    const Extended es = s;
    Extended b2 = b[0];
    b[1] = toDouble(a[1] - er);
    Extended b1 = b[1];
    Extended c3 = 1.0;
    Extended c2 = 1.0;
    Extended c1 = toDouble(b1 - er);
    for (int i = 2; i < m; ++i) {
      b[i] = toDouble(a[i] - er * b1 - es * b2);
      b2 = b1;
      b1 = b[i];
      const double ci = toDouble(b1 - er * c1 - es * c2);
      c3 = c2;
      c2 = c1;
      c1 = ci;
    }
    b[m] = toDouble(a[m] - er * b1 - es * b2);
    const Extended bm = b[m];
    double det = toDouble(c1 * c3 - c2 * c2);
    const double nr = toDouble(bm * c3 - b1 * c2);
    const double ns = toDouble(b1 * c1 - bm * c2);
    if (std::fabs(det) < kDeterminantGuard) {
      det = det < 0.0 ? -kSubstituteDeterminant : kSubstituteDeterminant;
    }
    dr = toDouble(Extended(nr) / det);
    ds = toDouble(Extended(ns) / det);
    r = toDouble(er + dr);
    s = toDouble(es + ds);
    ++counter;
    // Once r or s has left the double range it can never come back, so
    // further steps would only produce not-a-numbers.
    if (!std::isfinite(r) || !std::isfinite(s)) {
      leftRange = true;
      break;
    }
    // Compared unrounded; a not-a-number never counts as converged.
    if (magnitude(dr) + magnitude(ds) <= tolerance) break;
  }

  factor.r = r;
  factor.s = s;
  stepSize = leftRange ? std::numeric_limits<double>::infinity()
                       : toDouble(magnitude(dr) + magnitude(ds));
}

}  // namespace polyroots
