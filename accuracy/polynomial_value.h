// Values of a polynomial with double coefficients at a complex double point,
// computed in the extended format, with rigorous bounds on their errors: the
// plain Horner evaluation with its running bound (base/scaled_horner.h),
// sharpened by the compensated one (compensated_value.h) where its bound is
// mostly rounding error. These are the values the certificate's disks and
// the polish rest on.
//
// Coefficients are highest order first, as everywhere in the library. The
// bounds assume the rounding of Extended that base/extended_complex.h states.
#pragma once

#include <complex>
#include <optional>
#include <span>

#include "base/extended.h"
#include "base/extended_complex.h"
#include "base/scaled_horner.h"

namespace polyroots {

// p(z) by Horner's rule, and a bound on |computed - exact|; infinite or not a
// number where p(z) lies beyond the range of Extended.
struct BoundedValue {
  ExtendedComplex value;
  Extended errorBound;
};
BoundedValue valueWithBound(std::span<const double> coefficients,
                            std::complex<double> z);

// An upper bound on |p(z)| as fraction * 2^exponent, for any order and scale:
// the exact value at the double point z of the polynomial with exactly these
// coefficients.
struct ScaledMagnitude {
  Extended fraction;
  long long exponent = 0;
};
ScaledMagnitude scaledMagnitudeAbove(std::span<const double> coefficients,
                                     std::complex<double> z);

// From one evaluation of p at z: an upper bound on |p(z)|, the exact value
// at the double point z of the polynomial with exactly these coefficients,
// +infinity when out of range; the bound scaledMagnitudeAbove gives at z,
// bit for bit, where the same evaluation gives it; and the Newton step z -
// p(z)/p'(z), evaluated in Extended and rounded to double, z itself when
// p'(z) is zero or the step is not finite.
struct NewtonPoint {
  Extended magnitude;
  std::optional<ScaledMagnitude> above;
  std::complex<double> next;
};
NewtonPoint newtonPoint(std::span<const double> coefficients,
                        std::complex<double> z);

}  // namespace polyroots
