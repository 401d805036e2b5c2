// The double answer of a Gaussian integer polynomial, scaled into range
// exactly, as the starts of the refinement.
#include "exact/complex_start.h"

#include <flint/fmpz.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

namespace polyroots {

namespace {

// As in doubleStart: coefficients below 2^kPlainBits go to the engine as
// they are; scaled ones are centred about 2^0, the largest below
// 2^kTopBits.
constexpr slong kPlainBits = 1000;
constexpr slong kTopBits = 1000;

// The bits of part k of one polynomial, 0 beyond its order.
slong partBits(const fmpz_poly_struct* part, slong k) {
  const fmpz* c = part == nullptr ? nullptr : fmpz_poly_get_coeff_ptr(part, k);
  return c == nullptr ? 0 : static_cast<slong>(fmpz_bits(c));
}

// The bits of the larger part of coefficient k.
slong coefficientBits(const GaussianView& f, slong k) {
  return std::max(partBits(f.real, k), partBits(f.imag, k));
}

// Part k of one polynomial times 2^scale, as a double.
double scaledPart(const fmpz_poly_struct* part, slong k, slong scale) {
  const fmpz* c = fmpz_poly_get_coeff_ptr(part, k);
  if (c == nullptr) return 0.0;
  slong exponent = 0;
  const double mantissa = fmpz_get_d_2exp(&exponent, c);
  return std::ldexp(mantissa, static_cast<int>(std::clamp<slong>(
                                  exponent + scale, -100000, 100000)));
}

}  // namespace

DoubleAnswer complexStart(const GaussianView& f, const Options& options) {
  const slong n = orderOf(f);
  slong largest = 0;
  for (slong k = 0; k <= n; ++k) {
    largest = std::max(largest, coefficientBits(f, k));
  }
  // The roots' geometric mean magnitude, about 2^rootExponent.
  const slong rootExponent =
      (coefficientBits(f, 0) - coefficientBits(f, n)) / n;
  slong s = 0;
  slong shift = 0;
  if (largest > kPlainBits) {
    s = rootExponent;
    slong top = 0;
    for (slong k = 0; k <= n; ++k) {
      const slong bits = coefficientBits(f, k);
      if (bits > 0) top = std::max(top, bits + k * s);
    }
    shift = kTopBits - top;
  }
  std::vector<std::complex<double>> coefficients(static_cast<std::size_t>(n) +
                                                 1);
  for (slong k = 0; k <= n; ++k) {
    const double im =
        f.imag == nullptr ? 0.0 : scaledPart(f.imag, k, k * s + shift);
    coefficients[static_cast<std::size_t>(n - k)] = {
        scaledPart(f.real, k, k * s + shift), im};
  }
  Options doubleOptions = options;
  doubleOptions.bounds = false;
  doubleOptions.consoleRules = false;
  Solution solution = solve(coefficients, doubleOptions);
  if (solution.status == Status::invalidInput) {
    return {std::nullopt, std::move(solution)};
  }
  DoubleStart start{BallVector(static_cast<std::size_t>(n)), Engine::aberth};
  std::vector<std::complex<double>> roots = solution.roots;
  if (solution.status != Status::solved) {
    // n points on the unit circle, turned off the axes, times the mean.
    s = rootExponent;
    roots.resize(static_cast<std::size_t>(n));
    for (slong j = 0; j < n; ++j) {
      const double angle = 2 * std::numbers::pi *
                               (static_cast<double>(j) + 0.25) /
                               static_cast<double>(n) +
                           0.4;
      roots[static_cast<std::size_t>(j)] = std::polar(1.0, angle);
    }
  }
  constexpr double kLargest = std::numeric_limits<double>::max();
  for (std::size_t j = 0; j < roots.size(); ++j) {
    const double re = std::clamp(roots[j].real(), -kLargest, kLargest);
    const double im = std::clamp(roots[j].imag(), -kLargest, kLargest);
    acb_set_d_d(start.centres[j], re, im);
    acb_mul_2exp_si(start.centres[j], start.centres[j], s);
  }
  return {std::move(start), Solution{}};
}

DoubleAnswer startOf(const IntegerPolynomial& f, const Options& options) {
  return doubleStart(f.get(), options);
}

DoubleAnswer startOf(const GaussianIntegerPolynomial& f,
                     const Options& options) {
  const GaussianView v = view(f);
  return v.imag == nullptr ? doubleStart(v.real, options)
                           : complexStart(v, options);
}

}  // namespace polyroots
