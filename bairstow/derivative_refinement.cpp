// A factor the iteration could not find, refined on the scaled derivatives of
// the polynomial, from the highest down.
#include "bairstow/derivative_refinement.h"

#include <array>
#include <cmath>

#include "bairstow/bairstow_iteration.h"
#include "bairstow/synthetic_division.h"
#include "base/extended.h"

namespace polyroots {

namespace {

constexpr double kNearZeroConstant = 1e-16;
constexpr double kAcceptedStepSize = 1e-12;

// Slow but barely moving: the factor is probably a multiple one, better
// sought on the next derivative.
bool shouldDescend(int counter, double move) {
  return (counter > 5 && move < 1e-4) || (counter > 20 && move < 0.1);
}

}  // namespace

void refineFromDerivative(const double* d, int m, QuadraticFactor& factor,
                          double& stepSize, int& counter) {
  if (std::fabs(d[m]) < kNearZeroConstant) --m;
  if (m < 2) return;
  if (m == 2) {
    factor.r = d[1];
    factor.s = d[2];
    return;
  }

  QuadraticFactor work = factor;
  std::array<double, kArrayCapacity> scratch{};
  scratch[0] = 1.0;
  bairstowIterate(d, m, scratch.data(), work, stepSize, counter);

  // Each difference is rounded to double on its own, then the sum once more.
  const double ds = toDouble(Extended(work.s) - factor.s);
  const double dr = toDouble(Extended(work.r) - factor.r);
  const double move = toDouble(magnitude(ds) + magnitude(dr));

  if (stepSize < kAcceptedStepSize) factor = work;
  if (shouldDescend(counter, move)) {
    scaledDerivative(d, m, scratch.data());
    refineFromDerivative(scratch.data(), m - 1, work, stepSize, counter);
    factor = work;
  }
}

}  // namespace polyroots
