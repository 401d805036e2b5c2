// The double answer of an integer polynomial, scaled into range exactly,
// as the starts of the refinement.
#include "exact/double_start.h"

#include <flint/fmpz.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

namespace polyroots {

namespace {

// Coefficients whose magnitudes lie below 2^kPlainBits go to the engines as
// they are, which keeps the double answer the one the double entry gives.
constexpr slong kPlainBits = 1000;
// Scaled coefficients are centred about 2^0, the largest below 2^kTopBits.
constexpr slong kTopBits = 1000;

// The roots of q(y) = 2^t f(2^s y): s, and the doubles of q.
struct ScaledDoubles {
  slong rootExponent = 0;
  std::vector<double> coefficients;  // highest order first
};

ScaledDoubles scaledDoubles(const fmpz_poly_t f) {
  const slong n = fmpz_poly_degree(f);
  slong largest = 0;
  for (slong k = 0; k <= n; ++k) {
    largest = std::max(
        largest, static_cast<slong>(fmpz_bits(fmpz_poly_get_coeff_ptr(f, k))));
  }
  ScaledDoubles scaled;
  slong shift = 0;
  if (largest > kPlainBits) {
    const slong low = static_cast<slong>(fmpz_bits(f->coeffs));
    const slong high = static_cast<slong>(fmpz_bits(f->coeffs + n));
    scaled.rootExponent = (low - high) / n;
    slong top = 0;
    for (slong k = 0; k <= n; ++k) {
      if (fmpz_is_zero(f->coeffs + k)) continue;
      top = std::max(top, static_cast<slong>(fmpz_bits(f->coeffs + k)) +
                              k * scaled.rootExponent);
    }
    shift = kTopBits - top;
  }
  scaled.coefficients.resize(static_cast<std::size_t>(n) + 1);
  for (slong k = 0; k <= n; ++k) {
    slong exponent = 0;
    const double mantissa = fmpz_get_d_2exp(&exponent, f->coeffs + k);
    scaled.coefficients[static_cast<std::size_t>(n - k)] = std::ldexp(
        mantissa,
        static_cast<int>(std::clamp<slong>(
            exponent + k * scaled.rootExponent + shift, -100000, 100000)));
  }
  return scaled;
}

// n points on the unit circle, turned off the axes: times the geometric mean
// of the roots' magnitudes, the starts where the engines found none.
std::vector<std::complex<double>> circleStarts(std::size_t n) {
  std::vector<std::complex<double>> starts(n);
  for (std::size_t j = 0; j < n; ++j) {
    const double angle = 2 * std::numbers::pi *
                             (static_cast<double>(j) + 0.25) /
                             static_cast<double>(n) +
                         0.4;
    starts[j] = std::polar(1.0, angle);
  }
  return starts;
}

}  // namespace

DoubleAnswer doubleStart(const fmpz_poly_t f, const Options& options) {
  const ScaledDoubles scaled = scaledDoubles(f);
  Options doubleOptions = options;
  doubleOptions.bounds = false;
  doubleOptions.consoleRules = false;
  Solution solution = solve(scaled.coefficients, doubleOptions);
  if (solution.status == Status::invalidInput &&
      solution.reason == Reason::wrongOrder) {
    return {std::nullopt, std::move(solution)};
  }
  if (solution.status != Status::solved) {
    doubleOptions.engine = Engine::aberth;
    solution = solve(scaled.coefficients, doubleOptions);
  }
  DoubleStart start{BallVector(static_cast<std::size_t>(fmpz_poly_degree(f))),
                    solution.engine};
  const std::vector<std::complex<double>> roots =
      solution.status == Status::solved ? solution.roots
                                        : circleStarts(start.centres.size());
  slong rootExponent = scaled.rootExponent;
  if (solution.status != Status::solved) {
    start.engine = Engine::aberth;
    const slong n = fmpz_poly_degree(f);
    rootExponent = (static_cast<slong>(fmpz_bits(f->coeffs)) -
                    static_cast<slong>(fmpz_bits(f->coeffs + n))) /
                   n;
  }
  constexpr double kLargest = std::numeric_limits<double>::max();
  for (std::size_t j = 0; j < roots.size(); ++j) {
    // A root beyond the range of a double has an infinite part.
    const double re = std::clamp(roots[j].real(), -kLargest, kLargest);
    const double im = std::clamp(roots[j].imag(), -kLargest, kLargest);
    acb_set_d_d(start.centres[j], re, im);
    acb_mul_2exp_si(start.centres[j], start.centres[j], rootExponent);
  }
  return {std::move(start), Solution{}};
}

}  // namespace polyroots
