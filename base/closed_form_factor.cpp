// A quadratic factor of a cubic or a quartic, from the closed formulas'
// roots in double.
#include "base/closed_form_factor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <span>

namespace polyroots {

namespace {

// Of the real roots of x^3 + a x^2 + b x + c, the largest in magnitude, or,
// where largest is false, the largest in value.
double realCubicRoot(double a, double b, double c, bool largest) {
  // x = y - a/3 gives y^3 + p y + q.
  const double shift = a / 3;
  const double p = b - a * shift;
  const double q = (2 * a * a / 27 - b / 3) * a + c;
  const double discriminant = q * q / 4 + p * p * p / 27;
  if (discriminant > 0) {
    // One real root; u is taken on the side where nothing cancels.
    const double u =
        std::cbrt(-q / 2 - std::copysign(std::sqrt(discriminant), q));
    return (u == 0 ? 0 : u - p / (3 * u)) - shift;
  }
  // Three real roots, 2 sqrt(-p/3) cos(theta/3 - 2 pi k/3) - a/3.
  const double m = 2 * std::sqrt(-p / 3);
  if (m == 0) return -shift;  // a triple root
  const double third = std::acos(std::clamp(3 * q / (p * m), -1.0, 1.0)) / 3;
  double root = m * std::cos(third) - shift;
  if (!largest) return root;
  for (const double turn : {2.0, 4.0}) {
    const double other =
        m * std::cos(third - turn * std::numbers::pi / 3) - shift;
    if (std::abs(other) > std::abs(root)) root = other;
  }
  return root;
}

// Two roots apart by no more than this, relative to the largest root in
// size, go into one factor.
constexpr double kNearRoots = 0x1p-10;

// The roots of x^2 + r x + s where they are real.
std::optional<std::array<double, 2>> realRoots(QuadraticFactor f) {
  const std::array<std::complex<double>, 2> roots = quadraticRoots(f);
  if (roots[0].imag() != 0) return std::nullopt;
  return std::array{roots[0].real(), roots[1].real()};
}

// The factor chosen, unless one of its real roots lies near one of the
// other real roots: the formulas split a double root into two nearly equal
// ones, and a factor that holds only one of them converges to half the
// digits, so a double root at the mean of the nearest such two is taken
// instead.
QuadraticFactor withNearRootsTogether(QuadraticFactor chosen,
                                      std::span<const double> others) {
  const std::optional<std::array<double, 2>> own = realRoots(chosen);
  if (!own) return chosen;
  double largest = 0;
  for (const double x : *own) largest = std::max(largest, std::abs(x));
  for (const double x : others) largest = std::max(largest, std::abs(x));
  double nearest = kNearRoots * largest;
  QuadraticFactor together = chosen;
  for (const double u : *own) {
    for (const double v : others) {
      if (std::abs(u - v) <= nearest) {
        nearest = std::abs(u - v);
        const double mean = u / 2 + v / 2;
        together = {.r = -2 * mean, .s = mean * mean};
      }
    }
  }
  return together;
}

QuadraticFactor cubicFactor(double a, double b, double c) {
  // x^3 + a x^2 + b x + c = (x - t)(x^2 + (a + t) x + b + t (a + t)).
  const double t = realCubicRoot(a, b, c, true);
  const double r = a + t;
  return withNearRootsTogether({.r = r, .s = b + t * r}, std::array{t});
}

QuadraticFactor quarticFactor(double a, double b, double c, double d) {
  // With y a root of the resolvent cubic
  // y^3 - b y^2 + (ac - 4d) y - (a^2 d - 4bd + c^2), the polynomial is
  // (x^2 + a/2 x + y/2)^2 - (alpha x + beta)^2; its largest real root keeps
  // alpha^2 = a^2/4 - b + y from below 0.
  const double y =
      realCubicRoot(-b, a * c - 4 * d, -(a * a * d - 4 * b * d + c * c), false);
  const double alpha = std::sqrt(std::max(a * a / 4 - b + y, 0.0));
  const double beta =
      std::copysign(std::sqrt(std::max(y * y / 4 - d, 0.0)), a * y / 2 - c);
  const QuadraticFactor minus{.r = a / 2 - alpha, .s = y / 2 - beta};
  const QuadraticFactor plus{.r = a / 2 + alpha, .s = y / 2 + beta};
  const bool minusSmaller = std::abs(minus.s) <= std::abs(plus.s);
  const QuadraticFactor chosen = minusSmaller ? minus : plus;
  const std::optional<std::array<double, 2>> others =
      realRoots(minusSmaller ? plus : minus);
  return others ? withNearRootsTogether(chosen, *others) : chosen;
}

}  // namespace

std::array<std::complex<double>, 2> quadraticRoots(QuadraticFactor factor) {
  const double half = -factor.r / 2;
  const double discriminant = half * half - factor.s;
  if (discriminant < 0) {
    const double im = std::sqrt(-discriminant);
    return {{{half, im}, {half, -im}}};
  }
  const double large = half + std::copysign(std::sqrt(discriminant), half);
  return {{{large, 0}, {large == 0 ? 0 : factor.s / large, 0}}};
}

std::optional<QuadraticFactor> closedFormFactor(
    std::span<const double> coefficients) {
  const std::size_t n = coefficients.size() - 1;
  if (n != 3 && n != 4) return std::nullopt;
  const auto monic = [&](std::size_t i) {
    return coefficients[i] / coefficients[0];
  };
  const QuadraticFactor factor =
      n == 3 ? cubicFactor(monic(1), monic(2), monic(3))
             : quarticFactor(monic(1), monic(2), monic(3), monic(4));
  if (!std::isfinite(factor.r) || !std::isfinite(factor.s)) return std::nullopt;
  return factor;
}

}  // namespace polyroots
