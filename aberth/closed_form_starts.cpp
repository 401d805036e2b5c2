// Starting points at orders 3 to 5 from the roots of the cubic and quartic
// formulas, where the circles of the Newton polygon would start far off.
#include "aberth/closed_form_starts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "aberth/aberth_correction.h"
#include "base/closed_form_factor.h"

namespace polyroots {

namespace {

using Complex = std::complex<double>;

// Scaled coefficients beyond 2^kLargestScaledExponent mean roots of very
// different sizes, which the Newton polygon's circles separate better.
constexpr int kLargestScaledExponent = 60;
// Roots nearer each other than this, relative to the largest, are left to
// the circles.
constexpr double kLeastSeparation = 0x1p-12;
// The formulas' roots are kept where the coefficients of the product of
// y - y_i lie this close to the polynomial's, relative to its largest
// coefficient: where the rounding of a nearly vanishing quantity took
// them astray (a resolvent root that should be 0, say), they do not.
constexpr double kLargestBackwardError = 0x1p-26;

// The quintic's real root is searched in at most this many steps, and
// taken where a step moves it by at most kRealRootSettled of its size.
constexpr int kRealRootSteps = 100;
constexpr double kRealRootSettled = 0x1p-44;

constexpr std::uint64_t kExponentBits = 0x7ffULL << 52;
constexpr std::uint64_t kExponentOne = 1023ULL << 52;

// 2^k for a normal power, -1022 <= k <= 1023.
double powerOfTwo(int k) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

// The roots of the monic cubic or quartic a: those of the quadratic factor
// of the closed formulas and of its cofactor, or for x^4 + c x^2 + e, the
// square roots of those of the quadratic in x^2, which the general formula
// would give to half the digits.
bool cubicOrQuarticRoots(std::span<const double> a, Complex* y) {
  if (a.size() == 5 && a[1] == 0 && a[3] == 0) {
    const auto squares = quadraticRoots({.r = a[2], .s = a[4]});
    for (int i = 0; i < 2; ++i) {
      y[2 * i] = std::sqrt(squares[i]);
      y[2 * i + 1] = -y[2 * i];
    }
    return true;
  }
  const std::optional<QuadraticFactor> factor = closedFormFactor(a);
  if (!factor) return false;
  const auto pair = quadraticRoots(*factor);
  y[0] = pair[0];
  y[1] = pair[1];
  // a = (x^2 + r x + s)(x + u) or (x^2 + r x + s)(x^2 + u x + v).
  const double u = a[1] - factor->r;
  if (a.size() == 4) {
    y[2] = -u;
    return true;
  }
  const auto rest =
      quadraticRoots({.r = u, .s = a[2] - factor->s - factor->r * u});
  y[2] = rest[0];
  y[3] = rest[1];
  return true;
}

// A real root of the monic quintic y^5 + a_1 y^4 + ... + a_5 by Newton's
// method kept inside an interval where the quintic changes sign, halved
// where a step would leave it; then the quartic left by dividing out y - x,
// by Ferrari's method.
bool quinticRoots(const double* a, Complex* y) {
  // Every root lies below 1 + max |a_k| in size (Cauchy's bound).
  double bound = 0;
  for (int k = 1; k <= 5; ++k) bound = std::max(bound, std::abs(a[k]));
  double low = -1 - bound;
  double high = 1 + bound;
  double x = 0;
  for (int step = 0;; ++step) {
    if (step == kRealRootSteps) return false;
    double p = 1;
    double d = 0;
    for (int k = 1; k <= 5; ++k) {
      d = d * x + p;
      p = p * x + a[k];
    }
    if (p == 0) break;
    (p < 0 ? low : high) = x;
    const double newton = x - p / d;
    if (std::abs(newton - x) <= kRealRootSettled * std::abs(newton)) {
      x = newton;
      break;
    }
    x = low < newton && newton < high ? newton : low / 2 + high / 2;
  }
  double quartic[5] = {1};
  for (int k = 1; k <= 4; ++k) quartic[k] = a[k] + x * quartic[k - 1];
  y[0] = x;
  return cubicOrQuarticRoots(quartic, y + 1);
}

}  // namespace

std::vector<Complex> closedFormStarts(std::span<const double> coefficients) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  if (n < 3 || n > 5) return {};
  // a_k = m_k 2^(e_k), 1 <= |m_k| < 2; x = 2^s y turns the polynomial into
  // the monic one in y whose constant term is of about unit size.
  double m[6] = {};
  int e[6] = {};
  for (int k = 0; k <= n; ++k) {
    const auto bits = std::bit_cast<std::uint64_t>(coefficients[k]);
    e[k] = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    // Subnormal coefficients lie far outside the sizes the formulas suit.
    if (coefficients[k] != 0 && e[k] == -1023) return {};
    m[k] = coefficients[k] == 0
               ? 0.0
               : std::bit_cast<double>((bits & ~kExponentBits) | kExponentOne);
  }
  const int s = (e[n] - e[0]) / n;
  double scaled[6] = {1};
  for (int k = 1; k <= n; ++k) {
    const int exponent = e[k] - e[0] - k * s;
    if (m[k] != 0 && exponent > kLargestScaledExponent) return {};
    scaled[k] = m[k] / m[0] * powerOfTwo(std::max(exponent, -1022));
  }
  Complex y[5];
  const bool solved =
      n == 5 ? quinticRoots(scaled, y)
             : cubicOrQuarticRoots(std::span<const double>(scaled, n + 1), y);
  if (!solved) return {};

  // The coefficients of the product of y - y_i, highest order first.
  Complex product[6] = {1};
  for (int i = 0; i < n; ++i) {
    for (int k = i + 1; k >= 1; --k) product[k] -= y[i] * product[k - 1];
  }
  double size = 0;
  double error = 0;
  for (int k = 0; k <= n; ++k) {
    size = std::max(size, std::abs(scaled[k]));
    error = std::max({error, std::abs(product[k].real() - scaled[k]),
                      std::abs(product[k].imag())});
  }
  if (!(error <= kLargestBackwardError * size)) return {};

  double largest = 0;
  for (int i = 0; i < n; ++i) {
    largest = std::max({largest, std::abs(y[i].real()), std::abs(y[i].imag())});
  }
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const double apart = std::max(std::abs(y[i].real() - y[j].real()),
                                    std::abs(y[i].imag() - y[j].imag()));
      if (!(apart > kLeastSeparation * largest)) return {};
    }
  }
  // 2^s in two halves, each a normal power of two.
  const double half = powerOfTwo(s / 2);
  const double rest = powerOfTwo(s - s / 2);
  std::vector<Complex> x(n);
  for (int i = 0; i < n; ++i) {
    x[i] = {y[i].real() * half * rest, y[i].imag() * half * rest};
    if (!inDoubleRange(x[i])) return {};
  }
  return x;
}

}  // namespace polyroots
