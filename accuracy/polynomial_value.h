// Values of a polynomial with double coefficients at a complex double point,
// computed in the extended format, with rigorous bounds on their errors.
//
// Coefficients are highest order first, as everywhere in the library. The
// bounds assume that every Extended operation rounds to nearest with a 64-bit
// significand and the exponent range of the x87 format, as both the hardware
// and the software variant of Extended do; an operation may lose up to the
// smallest normal number to underflow, which covers flushing to zero too.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <span>

#include "base/extended.h"

namespace polyroots {

// A complex number in the extended format.
struct ExtendedComplex {
  Extended re;
  Extended im;
};

// The unit roundoff of Extended, 2^-64.
inline Extended extendedRoundoff() { return Extended(0x1p-64); }

// A number whose exponent keeps every bound below far from underflow; an
// upper bound may always be raised to it.
Extended extendedFloor();

// False for infinities and not-a-numbers, in either variant of Extended: an
// infinity minus itself is not a number, and a not-a-number compares unequal
// to everything.
inline bool isFiniteExtended(const Extended& x) { return x - x == Extended(0); }

// Bounds on sqrt(a^2 + b^2) computed without overflow: at most, and at least,
// the exact modulus of the complex number a + bi.
Extended modulusAbove(const Extended& a, const Extended& b);
Extended modulusBelow(const Extended& a, const Extended& b);

// p(z) and p'(z) by Horner's rule, with a bound on |computed - exact| for
// p(z), all three carried as multiples of 2^exponent. The exponent stays 0
// while every partial sum lies far inside the range of Extended, so these are
// then the plain values; at high orders with |z| > 1, or with coefficients
// near the top of the double range, the partial sums are scaled down by
// powers of two as they grow, which keeps any order and scale in range.
struct ScaledValue {
  ExtendedComplex value;
  ExtendedComplex derivative;
  Extended errorBound;
  long long exponent = 0;
};
ScaledValue scaledValue(std::span<const double> coefficients,
                        std::complex<double> z);

// a / b, scaled by the larger part of b against overflow; false, with the
// quotient untouched, when b is zero.
bool extendedQuotient(const ExtendedComplex& a, const ExtendedComplex& b,
                      ExtendedComplex& quotient);

// x * 2^exponent for any exponent: +-infinity or +-0 beyond Extended's range.
// ldexp is found for both variants of Extended: std's for long double, and
// by argument-dependent lookup for the software type.
inline Extended scaledByPowerOfTwo(const Extended& x, long long exponent) {
  using std::ldexp;
  if (exponent == 0) return x;
  // Beyond these, every finite non-zero Extended overflows or vanishes.
  constexpr long long kLimit = 40000;
  return ldexp(x, static_cast<int>(std::clamp(exponent, -kLimit, kLimit)));
}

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
