#include "residual.h"

#include <cmath>
#include <limits>

#include "extended.h"
#include "polynomial_value.h"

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

}  // namespace

double largestResidual(std::span<const double> coefficients,
                       std::span<const std::complex<double>> roots) {
  constexpr double kDoubleRoundoff = 0x1p-53;
  Extended largest = 0;
  for (const std::complex<double> z : roots) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) {
      return std::numeric_limits<double>::infinity();
    }
    const Extended r = relativeValue(coefficients, z);
    if (!isFiniteExtended(r)) return std::numeric_limits<double>::infinity();
    if (largest < r) largest = r;
  }
  return toDouble(largest / kDoubleRoundoff);
}

}  // namespace polyroots
