// Whether the backward error of every root approximation, |p(z)| / (u sum
// |a_k| |z|^k), lies within a limit: settled in double, with Horner's rule's
// rounding error counted, where it plainly does, and in Extended otherwise.
#include "accuracy/residual.h"

#include <algorithm>
#include <cmath>

#include "accuracy/polynomial_value.h"
#include "base/extended.h"

namespace polyroots {

namespace {

// |p(z)| / sum |a_k| |z|^k, where both are evaluated in w = z, or in w = 1/z
// on the reversed coefficients, for |w| <= 1.
Extended relativeValue(std::span<const double> coefficients,
                       std::complex<double> z) {
  const bool reversed = std::abs(z) > 1.0;
  const Extended zr = z.real();
  const Extended zi = z.imag();
  Extended wr = zr;
  Extended wi = zi;
  if (reversed) {
    const Extended norm = zr * zr + zi * zi;
    wr = zr / norm;
    wi = -zi / norm;
  }
  const Extended absW = modulusAbove(wr, wi);
  const std::size_t n = coefficients.size() - 1;
  const auto coefficient = [&](std::size_t k) {
    return Extended(coefficients[reversed ? n - k : k]);
  };
  Extended re = coefficient(0);
  Extended im = 0;
  Extended sum = magnitude(coefficient(0));
  for (std::size_t k = 1; k <= n; ++k) {
    const Extended next = re * wr - im * wi + coefficient(k);
    im = re * wi + im * wr;
    re = next;
    sum = sum * absW + magnitude(coefficient(k));
  }
  return modulusAbove(re, im) / sum;
}

constexpr double kDoubleRoundoff = 0x1p-53;

// Coefficients and moduli within these need no care for the range of double
// in the evaluation below.
constexpr double kPlainLow = 0x1p-400;
constexpr double kPlainHigh = 0x1p400;

bool inPlainRange(std::span<const double> coefficients) {
  for (const double a : coefficients) {
    const double m = std::abs(a);
    if (m != 0.0 && !(m >= kPlainLow && m <= kPlainHigh)) return false;
  }
  return true;
}

// True when |p(z)| / sum |a_k| |z|^k, evaluated in double in w = z or in
// w = 1/z on the reversed coefficients for |w| <= 1, is at most a quarter of
// limit u with the evaluation's error bound added: 16 (n + 1) u of the sum
// covers Horner's rule (4n u), w's own rounding (3n u) and the sum's. The
// quotient does not depend on the side taken, so the value relativeValue
// computes is then below half of limit u.
bool plainlyWithin(std::span<const double> coefficients, std::complex<double> z,
                   double limit) {
  const double x = z.real();
  const double y = z.imag();
  const double size = std::max(std::abs(x), std::abs(y));
  if (!(size >= kPlainLow && size <= kPlainHigh)) return false;
  const bool reversed = size > 1.0;
  double wr = x;
  double wi = y;
  if (reversed) {
    const double norm = x * x + y * y;
    wr = x / norm;
    wi = -y / norm;
  }
  const double absW = std::sqrt(wr * wr + wi * wi);
  const std::size_t n = coefficients.size() - 1;
  double re = 0.0;
  double im = 0.0;
  double sum = 0.0;
  if (y == 0.0) {
    // At a real point the imaginary part stays a zero and the real part
    // takes the same values, up to the sign of a zero.
    for (std::size_t k = 0; k <= n; ++k) {
      const double a = coefficients[reversed ? n - k : k];
      re = re * wr + a;
      sum = sum * absW + std::abs(a);
    }
  } else {
    for (std::size_t k = 0; k <= n; ++k) {
      const double a = coefficients[reversed ? n - k : k];
      const double next = re * wr - im * wi + a;
      im = re * wi + im * wr;
      re = next;
      sum = sum * absW + std::abs(a);
    }
  }
  const double error = 16.0 * static_cast<double>(n + 1) * kDoubleRoundoff;
  return std::abs(re) + std::abs(im) + error * sum <=
         0.25 * limit * kDoubleRoundoff * sum;
}

}  // namespace

bool residualsWithin(std::span<const double> coefficients,
                     std::span<const std::complex<double>> roots,
                     double limit) {
  const bool plain = inPlainRange(coefficients);
  for (std::size_t j = 0; j < roots.size(); ++j) {
    const std::complex<double> z = roots[j];
    // With real coefficients the value at the conjugate of z is the
    // conjugate of the value at z, rounding for rounding, as is each sum:
    // the answer for z stands for a conjugate just before it too.
    if (j > 0 && z == std::conj(roots[j - 1]) && z.imag() != 0.0) continue;
    if (plain && plainlyWithin(coefficients, z, limit)) continue;
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return false;
    const Extended r = relativeValue(coefficients, z);
    if (!isFiniteExtended(r)) return false;
    if (!(toDouble(r / kDoubleRoundoff) <= limit)) return false;
  }
  return true;
}

}  // namespace polyroots
