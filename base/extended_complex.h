// Complex numbers in the extended format: bounds on their moduli, their
// quotients, and the few constants that rigorous error bounds in Extended
// rest on.
//
// The bounds assume that every Extended operation rounds to nearest with a
// 64-bit significand and the exponent range of the x87 format, as both the
// hardware and the software variant of Extended do; an operation may lose up
// to the smallest normal number to underflow, which covers flushing to zero
// too.
#pragma once

#include <algorithm>
#include <cmath>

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

// The smallest normal number of Extended: the most any one operation loses
// to underflow.
Extended underflowLoss();

// False for infinities and not-a-numbers, in either variant of Extended: an
// infinity minus itself is not a number, and a not-a-number compares unequal
// to everything.
inline bool isFiniteExtended(const Extended& x) { return x - x == Extended(0); }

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

// The larger of a and b; a where they compare unordered.
inline Extended largerExtended(const Extended& a, const Extended& b) {
  return a < b ? b : a;
}

// The modulus computed as sqrt(a^2 + b^2) where the larger part m lies
// within 2^-8000 to 2^8000, so that neither square overflows and a square
// lost to underflow is below 2^-300 of the other, and as
// m * sqrt(1 + (s/m)^2), s the smaller part, elsewhere; and the relative
// error it can carry: at most six roundings, one of them a square root,
// each at most u, with room for a square root rounded one unit off.
struct ComputedModulus {
  Extended value;
  Extended relativeError;
};

inline const Extended kModulusSquaresLow =
    scaledByPowerOfTwo(Extended(1), -8000);
inline const Extended kModulusSquaresHigh =
    scaledByPowerOfTwo(Extended(1), 8000);

inline ComputedModulus computedModulus(const Extended& a, const Extended& b) {
  const Extended x = magnitude(a);
  const Extended y = magnitude(b);
  // With a zero part the formulas below give the other part's magnitude
  // exactly: the square of a double-sized value rounds by at most 2^-64 of
  // itself, and its correctly rounded square root is then the value again.
  // Real points and the values there take this path.
  if (b == 0) return {x, 16 * extendedRoundoff()};
  const Extended m = largerExtended(x, y);
  const Extended s = x < y ? x : y;
  if (m == 0) return {Extended(0), Extended(0)};
  if (kModulusSquaresLow < m && m < kModulusSquaresHigh) {
    return {squareRoot(x * x + y * y), 16 * extendedRoundoff()};
  }
  const Extended t = s / m;
  return {m * squareRoot(1 + t * t), 16 * extendedRoundoff()};
}

// Bounds on sqrt(a^2 + b^2) computed without overflow: at most, and at least,
// the exact modulus of the complex number a + bi. Inline, for the
// evaluations to take: a call would store both parts to memory and load them
// back, which takes longer for Extended values than the arithmetic on them.
[[gnu::always_inline]] inline Extended modulusAbove(const Extended& a,
                                                    const Extended& b) {
  const ComputedModulus m = computedModulus(a, b);
  return largerExtended(m.value * (1 + m.relativeError), extendedFloor());
}

inline Extended modulusBelow(const Extended& a, const Extended& b) {
  const ComputedModulus m = computedModulus(a, b);
  return m.value * (1 - m.relativeError);
}

// a / b, scaled by the larger part of b against overflow; false, with the
// quotient untouched, when b is zero. Inline, as modulusAbove.
[[gnu::always_inline]] inline bool extendedQuotient(const ExtendedComplex& a,
                                                    const ExtendedComplex& b,
                                                    ExtendedComplex& quotient) {
  const Extended scale = largerExtended(magnitude(b.re), magnitude(b.im));
  if (scale == 0) return false;
  if (b.im == 0 && isFiniteExtended(scale)) {
    // A finite real divisor, as at every real point: b.re / scale is
    // exactly +-1, b.im / scale is b.im, a zero of the same sign, and the
    // denominator is exactly 1, so the same quotient comes with one
    // division a part.
    const Extended br = b.re < 0 ? Extended(-1) : Extended(1);
    quotient = {(a.re * br + a.im * b.im) / scale,
                (a.im * br - a.re * b.im) / scale};
    return true;
  }
  const Extended br = b.re / scale;
  const Extended bi = b.im / scale;
  const Extended denominator = br * br + bi * bi;
  quotient = {(a.re * br + a.im * bi) / denominator / scale,
              (a.im * br - a.re * bi) / denominator / scale};
  return true;
}

}  // namespace polyroots
