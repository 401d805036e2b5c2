#include "aberth_correction.h"

#include <algorithm>
#include <cmath>

namespace polyroots {

namespace {

// In double: the common case, about twice as fast as Extended.
bool doubleSum(std::span<const std::complex<double>> z, std::size_t i,
               ExtendedComplex& sum) {
  const double x = z[i].real();
  const double y = z[i].imag();
  double re = 0.0;
  double im = 0.0;
  auto add = [&](std::size_t from, std::size_t to) {
    for (std::size_t j = from; j < to; ++j) {
      const double dr = x - z[j].real();
      const double di = y - z[j].imag();
      const double q = 1.0 / (dr * dr + di * di);
      re += dr * q;
      im -= di * q;
    }
  };
  add(0, i);
  add(i + 1, z.size());
  if (!std::isfinite(re) || !std::isfinite(im)) return false;
  sum = {Extended(re), Extended(im)};
  return true;
}

ExtendedComplex extendedSum(std::span<const std::complex<double>> z,
                            std::size_t i) {
  Extended re = 0;
  Extended im = 0;
  for (std::size_t j = 0; j < z.size(); ++j) {
    if (j == i) continue;
    const Extended dr = Extended(z[i].real()) - z[j].real();
    const Extended di = Extended(z[i].imag()) - z[j].imag();
    const Extended norm = dr * dr + di * di;
    re = re + dr / norm;
    im = im - di / norm;
  }
  return {re, im};
}

}  // namespace

ExtendedComplex aberthSum(std::span<const std::complex<double>> approximations,
                          std::size_t i, bool inDoubleRange) {
  ExtendedComplex sum;
  if (inDoubleRange && doubleSum(approximations, i, sum)) return sum;
  return extendedSum(approximations, i);
}

AberthStep aberthStep(std::span<const double> coefficients,
                      std::complex<double> z, const ExtendedComplex& s) {
  const ScaledValue v = scaledValue(coefficients, z);
  const ExtendedComplex& p = v.value;
  if (!(v.errorBound < modulusBelow(p.re, p.im))) return {z, true};
  ExtendedComplex ps{p.re * s.re - p.im * s.im, p.re * s.im + p.im * s.re};
  if (!isFiniteExtended(ps.re) || !isFiniteExtended(ps.im)) ps = {0, 0};
  const ExtendedComplex denominator{v.derivative.re - ps.re,
                                    v.derivative.im - ps.im};
  ExtendedComplex c;
  if (!extendedQuotient(p, denominator, c)) return {z, false};
  const double re = toDouble(Extended(z.real()) - c.re);
  const double im = toDouble(Extended(z.imag()) - c.im);
  if (!std::isfinite(re) || !std::isfinite(im)) return {z, false};
  const double size = std::max(std::abs(z.real()), std::abs(z.imag()));
  const bool small = magnitude(c.re) <= kStoppingCorrection * size &&
                     magnitude(c.im) <= kStoppingCorrection * size;
  return {{re, im}, small};
}

}  // namespace polyroots
