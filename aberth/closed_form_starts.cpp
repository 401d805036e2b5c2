#include "closed_form_starts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "aberth_correction.h"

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

constexpr std::uint64_t kExponentBits = 0x7ffULL << 52;
constexpr std::uint64_t kExponentOne = 1023ULL << 52;

// 2^k for a normal power, -1022 <= k <= 1023.
double powerOfTwo(int k) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

// The roots of t^3 + p t + q, the real one first; false where the formula
// divides by zero.
bool depressedCubicRoots(double p, double q, std::array<Complex, 3>& t) {
  const double discriminant = q * q / 4 + p * p * p / 27;
  if (discriminant > 0) {
    // One real root u + v, u^3 and v^3 the roots of w^2 + q w - p^3/27, u
    // the one of larger size, and a pair -(u + v)/2 +- i sqrt(3)/2 (u - v).
    const double root = std::sqrt(discriminant);
    const double u = std::cbrt(q > 0 ? -q / 2 - root : -q / 2 + root);
    if (u == 0) return false;
    const double v = -p / (3 * u);
    const double im = std::numbers::sqrt3 / 2 * std::abs(u - v);
    t = {{{u + v, 0}, {-(u + v) / 2, im}, {-(u + v) / 2, -im}}};
    return true;
  }
  // Three real roots 2 sqrt(-p/3) cos(theta/3 - 2 pi k/3), the largest
  // first.
  if (!(p < 0)) return false;
  const double radius = 2 * std::sqrt(-p / 3);
  const double cosine = std::clamp(3 * q / (p * radius), -1.0, 1.0);
  const double angle = std::acos(cosine) / 3;
  const double c = radius * std::cos(angle);
  const double s = radius * std::sin(angle) * (std::numbers::sqrt3 / 2);
  t = {{{c, 0}, {-c / 2 + s, 0}, {-c / 2 - s, 0}}};
  return true;
}

// The roots of t^2 + a t + b.
std::array<Complex, 2> quadraticRoots(double a, double b) {
  const double half = -a / 2;
  const double discriminant = half * half - b;
  if (discriminant < 0) {
    const double im = std::sqrt(-discriminant);
    return {{{half, im}, {half, -im}}};
  }
  // The root of larger size without cancellation, the other from the product.
  const double large = half + std::copysign(std::sqrt(discriminant), half);
  return {{{large, 0}, {large == 0 ? 0 : b / large, 0}}};
}

// The roots of y^3 + b y^2 + c y + d.
bool cubicRoots(const double* a, Complex* y) {
  const double b = a[1];
  const double third = b / 3;
  std::array<Complex, 3> t;
  if (!depressedCubicRoots(a[2] - b * third,
                           (2 * third * third - a[2]) * third + a[3], t))
    return false;
  for (int i = 0; i < 3; ++i) y[i] = t[i] - third;
  return true;
}

// The roots of y^4 + b y^3 + c y^2 + d y + e by Ferrari's method: with
// y = t - b/4 and m > 0 a root of the resolvent cubic
// m^3 + p m^2 + (p^2/4 - r) m - q^2/8, the depressed quartic
// t^4 + p t^2 + q t + r is the product of
// t^2 +- sqrt(2m) t + p/2 + m -+ q / (2 sqrt(2m)).
bool quarticRoots(const double* a, Complex* y) {
  const double b = a[1];
  const double c = a[2];
  const double d = a[3];
  const double quarter = b / 4;
  const double square = quarter * quarter;
  const double p = c - 6 * square;
  const double q = d - 2 * quarter * (c - 4 * square);
  const double r = a[4] - quarter * (d - quarter * (c - 3 * square));
  if (q == 0) {
    // t^4 + p t^2 + r, a quadratic in t^2.
    const auto squares = quadraticRoots(p, r);
    for (int i = 0; i < 2; ++i) {
      const Complex root = std::sqrt(squares[i]);
      y[2 * i] = root - quarter;
      y[2 * i + 1] = -root - quarter;
    }
    return true;
  }
  // The resolvent's largest real root, the first of its roots, positive as
  // the resolvent is -q^2/8 at 0.
  const double third = p / 3;
  std::array<Complex, 3> t;
  const double linear = p * p / 4 - r;
  if (!depressedCubicRoots(linear - p * third,
                           (2 * third * third - linear) * third - q * q / 8, t))
    return false;
  const double m = t[0].real() - third;
  if (!(m > 0)) return false;
  const double w = std::sqrt(2 * m);
  const double offset = q / (2 * w);
  const auto first = quadraticRoots(w, p / 2 + m - offset);
  const auto second = quadraticRoots(-w, p / 2 + m + offset);
  y[0] = first[0] - quarter;
  y[1] = first[1] - quarter;
  y[2] = second[0] - quarter;
  y[3] = second[1] - quarter;
  return true;
}

}  // namespace

std::vector<Complex> closedFormStarts(std::span<const double> coefficients) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  if (n != 3 && n != 4) return {};
  // a_k = m_k 2^(e_k), 1 <= |m_k| < 2; x = 2^s y turns the polynomial into
  // the monic one in y whose constant term is of about unit size.
  double m[5] = {};
  int e[5] = {};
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
  double scaled[5] = {1, 0, 0, 0, 0};
  for (int k = 1; k <= n; ++k) {
    const int exponent = e[k] - e[0] - k * s;
    if (m[k] != 0 && exponent > kLargestScaledExponent) return {};
    scaled[k] = m[k] / m[0] * powerOfTwo(std::max(exponent, -1022));
  }
  Complex y[4];
  const bool solved = n == 3 ? cubicRoots(scaled, y) : quarticRoots(scaled, y);
  if (!solved) return {};

  // The coefficients of the product of y - y_i, highest order first.
  Complex product[5] = {1};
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
