// The double answer of a Gaussian integer polynomial, scaled into range
// exactly, as the starts of the refinement.
#include "exact/complex_start.h"

#include <flint/fmpz.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <utility>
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

// log2 |c_k|, about, or nothing where c_k is 0.
std::optional<double> magnitudeBits(const GaussianView& f, slong k) {
  std::optional<double> bits;
  for (const fmpz_poly_struct* part : {f.real, f.imag}) {
    const fmpz* c =
        part == nullptr ? nullptr : fmpz_poly_get_coeff_ptr(part, k);
    if (c == nullptr || fmpz_is_zero(c)) continue;
    slong exponent = 0;
    const double mantissa = std::fabs(fmpz_get_d_2exp(&exponent, c));
    const double b = std::log2(mantissa) + static_cast<double>(exponent);
    // log2 (2^a + 2^b) from the larger one.
    bits = bits ? std::max(*bits, b) +
                      std::log2(1 + std::exp2(-std::fabs(*bits - b)))
                : b;
  }
  return bits;
}

// The starts of the Aberth-Ehrlich iteration on the circles of the Newton
// polygon, reckoned in exponents so that no magnitude overflows: for each
// edge of the upper hull of the points (k, log2 |c_k|) from k = i to j, j - i
// points on the circle of radius |c_i / c_j|^(1 / (j - i)), turned off the
// axes and from one circle to the next.
void polygonStarts(const GaussianView& f, BallVector& centres) {
  const slong n = orderOf(f);
  std::vector<std::pair<slong, double>> hull;
  for (slong k = 0; k <= n; ++k) {
    const std::optional<double> bits = magnitudeBits(f, k);
    if (!bits) continue;
    // Upper hull: the last point goes where it lies on or below the line
    // from the one before it to this one.
    while (hull.size() >= 2) {
      const auto [i, a] = hull[hull.size() - 2];
      const auto [j, b] = hull.back();
      if ((b - a) * static_cast<double>(k - i) >
          (*bits - a) * static_cast<double>(j - i)) {
        break;
      }
      hull.pop_back();
    }
    hull.emplace_back(k, *bits);
  }
  std::size_t next = 0;
  for (std::size_t e = 0; e + 1 < hull.size(); ++e) {
    const auto [i, a] = hull[e];
    const auto [j, b] = hull[e + 1];
    const double radiusBits = (a - b) / static_cast<double>(j - i);
    const double whole = std::floor(radiusBits);
    for (slong m = 0; m < j - i; ++m) {
      const double angle = 2 * std::numbers::pi *
                               (static_cast<double>(m) + 0.25) /
                               static_cast<double>(j - i) +
                           0.4 + 0.7 * static_cast<double>(e);
      const std::complex<double> point =
          std::polar(std::exp2(radiusBits - whole), angle);
      acb_set_d_d(centres[next], point.real(), point.imag());
      acb_mul_2exp_si(centres[next], centres[next], static_cast<slong>(whole));
      ++next;
    }
  }
}

}  // namespace

DoubleAnswer complexStart(const GaussianView& f, const Options& options) {
  const slong n = orderOf(f);
  slong largest = 0;
  for (slong k = 0; k <= n; ++k) {
    largest = std::max(largest, coefficientBits(f, k));
  }
  slong s = 0;
  slong shift = 0;
  if (largest > kPlainBits) {
    // 2^s about the roots' geometric mean magnitude.
    s = (coefficientBits(f, 0) - coefficientBits(f, n)) / n;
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
  // Only the engine's refusal stands; coefficients that the scaling took
  // out of range (a highest one become 0) leave the polygon's starts.
  if (solution.status == Status::invalidInput &&
      solution.reason == Reason::notReal) {
    return {std::nullopt, std::move(solution)};
  }
  DoubleStart start{BallVector(static_cast<std::size_t>(n)), Engine::aberth};
  const std::vector<std::complex<double>>& roots = solution.roots;
  const bool finite =
      std::all_of(roots.begin(), roots.end(), [](std::complex<double> z) {
        return std::isfinite(z.real()) && std::isfinite(z.imag());
      });
  if (solution.status != Status::solved || !finite) {
    polygonStarts(f, start.centres);
  } else {
    for (std::size_t j = 0; j < roots.size(); ++j) {
      acb_set_d_d(start.centres[j], roots[j].real(), roots[j].imag());
      acb_mul_2exp_si(start.centres[j], start.centres[j], s);
    }
  }
  return {std::move(start), Solution{}};
}

DoubleAnswer startOf(const IntegerPolynomial& f, const Options& options,
                     slong relativeBits) {
  return doubleStart(f.get(), options, relativeBits);
}

DoubleAnswer startOf(const GaussianIntegerPolynomial& f, const Options& options,
                     slong relativeBits) {
  const GaussianView v = view(f);
  return v.imag == nullptr ? doubleStart(v.real, options, relativeBits)
                           : complexStart(v, options);
}

}  // namespace polyroots
