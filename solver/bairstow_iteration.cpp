#include "bairstow_iteration.h"

#include <cmath>
#include <limits>
#include <vector>

#include "extended.h"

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
  // The step reads c[0] to c[m-1] only, so c[m] is never formed.
  std::vector<double> c(m);
  c[0] = 1.0;

  counter = 1;
  bool leftRange = false;
  while (counter <= kMaxIterations) {
    if (counter % kToleranceGrowthPeriod == 0) {
      tolerance = grownTolerance(tolerance);
    }
    // Converted once per step: r and s enter every formula of the division.
    const Extended er = r;
    const Extended es = s;
    b[1] = toDouble(Extended(poly[1]) - er);
    c[1] = toDouble(Extended(b[1]) - er);
    for (int i = 2; i < m; ++i) {
      b[i] = toDouble(Extended(poly[i]) - er * b[i - 1] - es * b[i - 2]);
      c[i] = toDouble(Extended(b[i]) - er * c[i - 1] - es * c[i - 2]);
    }
    b[m] = toDouble(Extended(poly[m]) - er * b[m - 1] - es * b[m - 2]);
    double det =
        toDouble(Extended(c[m - 1]) * c[m - 3] - Extended(c[m - 2]) * c[m - 2]);
    const double nr =
        toDouble(Extended(b[m]) * c[m - 3] - Extended(b[m - 1]) * c[m - 2]);
    const double ns =
        toDouble(Extended(b[m - 1]) * c[m - 1] - Extended(b[m]) * c[m - 2]);
    if (std::fabs(det) < kDeterminantGuard) {
      det = det < 0.0 ? -kSubstituteDeterminant : kSubstituteDeterminant;
    }
    dr = toDouble(Extended(nr) / det);
    ds = toDouble(Extended(ns) / det);
    r = toDouble(Extended(r) + dr);
    s = toDouble(Extended(s) + ds);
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
