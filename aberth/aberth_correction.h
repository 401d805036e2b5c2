// The Aberth-Ehrlich correction of one approximation.
#pragma once

#include <complex>
#include <span>

#include "polynomial_value.h"

namespace polyroots {

// Below this, relative to the larger part of the approximation, a correction
// leaves only the last few places of a double to change.
inline constexpr double kStoppingCorrection = 0x1p-48;

// The sum of 1 / (z_i - z_j) over every approximation j other than i. In
// double where the caller has checked that every approximation lies within
// 2^-400 to 2^400 in modulus (inDoubleRange), so no square of a difference
// leaves the range, and in Extended otherwise or where a difference is too
// small for double; not finite only where two approximations coincide.
ExtendedComplex aberthSum(std::span<const std::complex<double>> approximations,
                          std::size_t i, bool inDoubleRange);

// One step of an approximation z with the sum s above:
// z - N / (1 - N s), N = p(z) / p'(z), written p / (p' - p s) so that a
// zero p'(z) needs no special case, with p and p' from the scale-safe Horner
// evaluation. Stopped where |p(z)| lies within the rounding error bound of
// its evaluation (next is z) or the correction is below
// kStoppingCorrection or leaves z as it is in double (next is the corrected
// z). A correction that is not finite leaves z where it is, not stopped;
// without the sum's help (s not finite) the step is Newton's.
struct AberthStep {
  std::complex<double> next;
  bool stopped = false;
};
AberthStep aberthStep(std::span<const double> coefficients,
                      std::complex<double> z, const ExtendedComplex& s);

// True when every non-zero coefficient lies within 2^-500 to 2^500, so that
// Horner's rule in double on the side of the unit circle it takes cannot
// overflow and its values are not lost to underflow.
bool suitsDouble(std::span<const double> coefficients);

// The same step in double, for approximations still far from their roots:
// Horner's rule in z for |z| <= 1 and on the reversed polynomial in 1/z
// beyond, where p / (p' - p s) = z r / (n r - w r' - z r s) for
// p(z) = z^n r(w), w = 1/z. Near (the step is taken, and the next one
// should be in Extended) once the correction is below kNearCorrection of
// the approximation's larger part; not done (next is z) where |p| lies
// within the rounding error of double or a value is not finite, and the
// step is then to be taken in Extended.
inline constexpr double kNearCorrection = 0x1p-26;
struct RoughStep {
  std::complex<double> next;
  bool done = false;
  bool near = false;
};
RoughStep roughStep(std::span<const double> coefficients,
                    std::complex<double> z, std::complex<double> s);

}  // namespace polyroots
