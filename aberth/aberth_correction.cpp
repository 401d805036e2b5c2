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

// a / b in double, scaled by the larger part of b; not finite when b is 0.
std::complex<double> quotient(std::complex<double> a, std::complex<double> b) {
  const double inverse = 1.0 / std::max(std::abs(b.real()), std::abs(b.imag()));
  const double br = b.real() * inverse;
  const double bi = b.imag() * inverse;
  const double factor = inverse / (br * br + bi * bi);
  return {(a.real() * br + a.imag() * bi) * factor,
          (a.imag() * br - a.real() * bi) * factor};
}

std::complex<double> times(std::complex<double> a, std::complex<double> b) {
  return {a.real() * b.real() - a.imag() * b.imag(),
          a.real() * b.imag() + a.imag() * b.real()};
}

// Values in double whose rounding errors are within this many times
// n 2^-53 sum |a_k| |x|^k are taken as noise.
constexpr double kDoubleNoise = 4.0;
constexpr double kDoubleLimitLow = 0x1p-500;
constexpr double kDoubleLimitHigh = 0x1p500;

}  // namespace

bool suitsDouble(std::span<const double> coefficients) {
  return std::all_of(coefficients.begin(), coefficients.end(), [](double a) {
    const double m = std::abs(a);
    return m == 0.0 || (m >= kDoubleLimitLow && m <= kDoubleLimitHigh);
  });
}

RoughStep roughStep(std::span<const double> coefficients,
                    std::complex<double> z, std::complex<double> s) {
  const std::size_t n = coefficients.size() - 1;
  const double size = std::max(std::abs(z.real()), std::abs(z.imag()));
  const bool reversed = size > 1.0;
  // The point of evaluation, inside the unit disk.
  const std::complex<double> x = reversed ? quotient({1.0, 0.0}, z) : z;
  const double absX = std::sqrt(x.real() * x.real() + x.imag() * x.imag());
  std::complex<double> p{0.0, 0.0};
  std::complex<double> d{0.0, 0.0};
  double sum = 0.0;
  for (std::size_t k = 0; k <= n; ++k) {
    const double a = coefficients[reversed ? n - k : k];
    d = times(d, x) + p;
    p = times(p, x) + a;
    sum = sum * absX + std::abs(a);
  }
  const double pSize = std::max(std::abs(p.real()), std::abs(p.imag()));
  if (!(pSize > kDoubleNoise * static_cast<double>(n + 1) * 0x1p-53 * sum))
    return {z, false, false};
  // p / (p' - p s), or z r / (n r - w r' - z r s) on the reversed side.
  const std::complex<double> c =
      reversed ? quotient(times(z, p), static_cast<double>(n) * p -
                                           times(x, d) - times(times(z, p), s))
               : quotient(p, d - times(p, s));
  const std::complex<double> next = z - c;
  if (!std::isfinite(next.real()) || !std::isfinite(next.imag()))
    return {z, false, false};
  const bool near = std::abs(c.real()) <= kNearCorrection * size &&
                    std::abs(c.imag()) <= kNearCorrection * size;
  return {next, true, near};
}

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
  // A correction that leaves both parts as they are is below the spacing of
  // doubles there, which for a subnormal approximation is wider than
  // kStoppingCorrection of its size.
  const bool unmoved = re == z.real() && im == z.imag();
  const bool small = magnitude(c.re) <= kStoppingCorrection * size &&
                     magnitude(c.im) <= kStoppingCorrection * size;
  return {{re, im}, small || unmoved};
}

}  // namespace polyroots
