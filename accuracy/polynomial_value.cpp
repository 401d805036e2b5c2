// Bounds on |p(z)|, Newton steps, and values with their error bounds, from
// the plain evaluation or the compensated one.
#include "accuracy/polynomial_value.h"

#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <span>

#include "accuracy/compensated_value.h"
#include "base/extended_complex.h"
#include "base/scaled_horner.h"

namespace polyroots {

BoundedValue valueWithBound(std::span<const double> coefficients,
                            std::complex<double> z) {
  const ScaledValue p = scaledEvaluation<false>(coefficients, z).value;
  return {{scaledByPowerOfTwo(p.value.re, p.exponent),
           scaledByPowerOfTwo(p.value.im, p.exponent)},
          scaledByPowerOfTwo(p.errorBound, p.exponent)};
}

namespace {

ScaledMagnitude scaledMagnitudeOf(const ScaledValue& p) {
  const Extended u = extendedRoundoff();
  return {(modulusAbove(p.value.re, p.value.im) + p.errorBound) * (1 + 4 * u),
          p.exponent};
}

}  // namespace

ScaledMagnitude scaledMagnitudeAbove(std::span<const double> coefficients,
                                     std::complex<double> z) {
  const ScaledEvaluation plain =
      scaledEvaluation<false, ErrorBound::running>(coefficients, z);
  ScaledValue sharper;
  return scaledMagnitudeOf(sharpened(coefficients, z, plain, sharper));
}

NewtonPoint newtonPoint(std::span<const double> coefficients,
                        std::complex<double> z) {
  // Where the rounding errors of p move the step by at most E / |p'| <
  // 2^-60 (|x| + |y|)(|p'_r| + |p'_i|) / |p'| <= 2^-59 |z|, below a hundredth
  // of a unit of z, the plain value steps as well as the compensated one,
  // at a tenth of the cost; its bound on |p| only ranks the iterates.
  static const Extended kStepNoise = scaledByPowerOfTwo(Extended(1), -60);
  const ScaledEvaluation plain =
      scaledEvaluation<true, ErrorBound::running>(coefficients, z);
  const ExtendedComplex& slope = plain.value.derivative;
  const Extended noise =
      kStepNoise * (magnitude(slope.re) + magnitude(slope.im)) *
      (magnitude(Extended(z.real())) + magnitude(Extended(z.imag())));
  const bool plainStep = plain.value.errorBound < noise;
  ScaledValue sharper;
  const ScaledValue& v =
      plainStep ? plain.value : sharpened(coefficients, z, plain, sharper);
  NewtonPoint point{Extended(std::numeric_limits<double>::infinity()),
                    std::nullopt, z};
  const ScaledMagnitude p = scaledMagnitudeOf(v);
  if (!plainStep || !worthSharpening(coefficients, plain.value)) {
    point.above = p;
  }
  const Extended above = scaledByPowerOfTwo(p.fraction, p.exponent);
  if (isFiniteExtended(above)) point.magnitude = above;
  // p and p' share their power of two, which their quotient cancels.
  const Extended x = z.real();
  const Extended y = z.imag();
  ExtendedComplex step;
  if (!extendedQuotient(v.value, v.derivative, step)) return point;
  const double re = toDouble(x - step.re);
  const double im = toDouble(y - step.im);
  if (std::isfinite(re) && std::isfinite(im)) point.next = {re, im};
  return point;
}

}  // namespace polyroots
