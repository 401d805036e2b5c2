// The Aberth-Ehrlich correction of one approximation.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <span>

#include "base/extended_complex.h"
#include "base/scaled_horner.h"

namespace polyroots {

// Below this, relative to the larger part of the approximation, a correction
// leaves only the last few places of a double to change.
inline constexpr double kStoppingCorrection = 0x1p-48;

// Moduli within which an approximation's values are safe in double: the
// squares of differences of two such approximations neither overflow nor
// become subnormal, and Horner's rule on the side of the unit circle it
// takes, for coefficients that suit double, cannot overflow in double or
// lose anything that matters to underflow in Extended, at any order.
inline constexpr double kDoubleRangeLow = 0x1p-400;
inline constexpr double kDoubleRangeHigh = 0x1p400;

inline bool inDoubleRange(std::complex<double> z) {
  const double size = std::max(std::abs(z.real()), std::abs(z.imag()));
  return size >= kDoubleRangeLow && size <= kDoubleRangeHigh;
}

// True when every non-zero coefficient lies within 2^-500 to 2^500, so that
// Horner's rule in double on the side of the unit circle it takes cannot
// overflow and its values are not lost to underflow.
bool suitsDouble(std::span<const double> coefficients);

// One sweep's step of every approximation i = moving[k] of z, into
// steps[k]: z_i - N / (1 - N s), N = p(z_i) / p'(z_i), s the sum of
// 1 / (z_i - z_j) over j other than i, written p / (p' - p s) so that a
// zero p'(z_i) needs no special case. Horner's rule runs in z_i itself where
// |z_i|^n stays far inside the range, and in 1/z_i on the reversed
// polynomial beyond, where p / (p' - p s) = z r / (n r - w r' - z r s) for
// p(z) = z^n r(w), w = 1/z. The steps are shared among threads; on one
// thread each pair's term of the sums is computed once and taken for both
// of its approximations, negated for the second, which is exact, so the
// sums are the same bit for bit.
//
// While rough[i] is set (the coefficients suit double, as suits says, and
// every approximation lies in the double range, as doubleRange says, so
// that the sum is taken in double) the step is in double, and near once its
// correction is below kNearCorrection of z_i's larger part; where the sum
// or a value is not finite, or |p| lies within the rounding error of
// double, it is taken in Extended instead. In Extended, with the sum in
// double where it is finite and in Extended otherwise, the step is stopped
// where |p(z_i)| lies within the rounding error of its evaluation (next is
// z_i) or the correction is below kStoppingCorrection or leaves z_i as it
// is in double (next is the corrected z_i). A correction that is not finite
// leaves z_i where it is, not stopped; without the sum's help (not finite
// even in Extended) the step is Newton's. Where the coefficients do not
// suit double or z_i lies outside the double range, the scale-safe
// evaluation carries the values with a separate exponent.
inline constexpr double kNearCorrection = 0x1p-26;
struct AberthStep {
  std::complex<double> next;
  bool stopped = false;
  // The next step is to be taken in Extended.
  bool near = true;
};
struct Sweep {
  std::span<const double> coefficients;
  std::span<const std::complex<double>> z;
  std::span<const std::size_t> moving;
  std::span<const char> isMoving;  // by approximation
  std::span<const char> rough;     // by approximation
  bool suits = false;
  bool doubleRange = false;
  int threads = 1;
};
// The sum of 1 / (z_i - z_j) over j other than i, in double, for every
// approximation i that moving marks, into sums[i], for approximations all in
// the double range; each pair's term is computed once and taken for both,
// negated for the second, which is exact. Not finite where a difference is
// too small for double; other entries of sums are left unspecified.
void doubleSums(std::span<const std::complex<double>> z,
                std::span<const char> moving,
                std::span<std::complex<double>> sums);

void aberthSweep(const Sweep& sweep, std::span<std::complex<double>> sums,
                 std::span<AberthStep> steps);

}  // namespace polyroots
