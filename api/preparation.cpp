// The steps before an engine runs: roots at zero split off and the variable
// scaled by a power of two, both exact, and the scale undone on the roots.
#include "api/preparation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "accuracy/polynomial_value.h"
#include "base/extended.h"

namespace polyroots {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Roots whose bound reaches 2^kLargeRootExponent may overflow a double, or
// come near enough to the largest one that the engines' values do.
constexpr int kLargeRootExponent = 1000;

// The monic coefficient as Bairstow's engine computes it: the quotient in
// the extended format, rounded to double once.
double monicCoefficient(double coefficient, double lead) {
  return toDouble(Extended(coefficient) / lead);
}

bool monicFormInRange(std::span<const double> coefficients) {
  const double lead = coefficients[0];
  for (std::size_t i = 1; i < coefficients.size(); ++i) {
    const double monic = monicCoefficient(coefficients[i], lead);
    if (!std::isfinite(monic)) return false;
    if (monic == 0.0 && coefficients[i] != 0.0) return false;
  }
  return true;
}

// s such that every root is at most 2^(s + 2) in magnitude: with e_k the
// binary exponent of a_k, |a_(n-i) / a_n| < 2^(e_(n-i) - e_n + 1), and
// every root lies within twice the largest of their i-th roots (Fujiwara).
long long rootBoundExponent(std::span<const double> coefficients) {
  const long long lead = std::ilogb(coefficients[0]);
  long long exponent = LLONG_MIN;
  for (std::size_t i = 1; i < coefficients.size(); ++i) {
    if (coefficients[i] == 0.0) continue;
    const long long rise = std::ilogb(coefficients[i]) - lead;
    const long long steps = static_cast<long long>(i);
    // The ceiling of rise / steps, for either sign of rise.
    const long long ceiling =
        rise >= 0 ? (rise + steps - 1) / steps : -((-rise) / steps);
    exponent = std::max(exponent, ceiling);
  }
  return exponent;
}

// ldexp with an exponent that may exceed the range of int: any such power
// of two over- or underflows every double anyway.
double timesPowerOfTwo(double x, long long exponent) {
  constexpr long long kBeyondAnyDouble = 1 << 20;
  return std::ldexp(x, static_cast<int>(std::clamp(exponent, -kBeyondAnyDouble,
                                                   kBeyondAnyDouble)));
}

// q(y) = 2^t p(2^s y) with t such that the highest coefficient of q lies in
// [1, 2), each coefficient rounded to the nearest double; nothing when one
// overflows.
std::optional<PowerOfTwoScaling> scalingBy(std::span<const double> coefficients,
                                           long long s) {
  const long long n = static_cast<long long>(coefficients.size()) - 1;
  const long long t = -(std::ilogb(coefficients[0]) + s * n);
  PowerOfTwoScaling scaling;
  scaling.rootExponent = static_cast<int>(s);
  scaling.coefficients.reserve(coefficients.size());
  for (long long i = 0; i <= n; ++i) {
    const long long shift = s * (n - i) + t;
    const double scaled = timesPowerOfTwo(coefficients[i], shift);
    if (!std::isfinite(scaled)) return std::nullopt;
    scaling.exact =
        scaling.exact && timesPowerOfTwo(scaled, -shift) == coefficients[i];
    scaling.coefficients.push_back(scaled);
  }
  return scaling;
}

// The scalings worth trying: the least one that keeps the largest roots in
// range comes first, as it keeps the small ones from underflowing; then the
// one that makes the largest roots of order 1. The first that gives the
// monic form in range, and exact where asked.
std::optional<PowerOfTwoScaling> firstScaling(
    std::span<const double> coefficients, bool exact) {
  const long long bound = rootBoundExponent(coefficients);
  for (const long long s : {std::max(bound - kLargeRootExponent, 0LL), bound}) {
    std::optional<PowerOfTwoScaling> scaling = scalingBy(coefficients, s);
    if (scaling && (scaling->exact || !exact) &&
        monicFormInRange(scaling->coefficients)) {
      return scaling;
    }
  }
  return std::nullopt;
}

// z times 2^s, each part rounded to the nearest double.
std::complex<double> scaledRoot(std::complex<double> z, int s) {
  // ldexp is a call, and by 2^0 it changes nothing.
  if (s == 0) return z;
  return {std::ldexp(z.real(), s), std::ldexp(z.imag(), s)};
}

bool isFinite(std::complex<double> z) {
  return std::isfinite(z.real()) && std::isfinite(z.imag());
}

bool needsScaling(std::span<const double> coefficients) {
  if (inPlainRange(coefficients)) return false;
  return !monicFormInRange(coefficients) ||
         rootBoundExponent(coefficients) >= kLargeRootExponent;
}

}  // namespace

bool inPlainRange(std::span<const double> coefficients) {
  return std::all_of(coefficients.begin(), coefficients.end(), [](double a) {
    const double m = std::abs(a);
    return m == 0.0 || (m >= 0x1p-490 && m <= 0x1p490);
  });
}

int zeroRootCount(std::span<const double> coefficients) {
  int count = 0;
  for (auto it = coefficients.rbegin(); it != coefficients.rend() && *it == 0.0;
       ++it) {
    ++count;
  }
  return count;
}

std::optional<PowerOfTwoScaling> rangeScaling(
    std::span<const double> coefficients) {
  if (!needsScaling(coefficients)) return std::nullopt;
  return firstScaling(coefficients, true);
}

std::optional<PowerOfTwoScaling> roundedScaling(
    std::span<const double> coefficients) {
  if (!needsScaling(coefficients)) return std::nullopt;
  std::optional<PowerOfTwoScaling> scaling = firstScaling(coefficients, false);
  if (scaling && scaling->exact) return std::nullopt;
  return scaling;
}

bool lostBelowNormal(std::span<const std::complex<double>> roots) {
  constexpr double kLeastNormal = std::numeric_limits<double>::min();
  const auto subnormal = [](double part) {
    return part != 0.0 && std::fabs(part) < kLeastNormal;
  };
  return std::any_of(roots.begin(), roots.end(), [&](std::complex<double> z) {
    return z == 0.0 || subnormal(z.real()) || subnormal(z.imag());
  });
}

std::vector<bool> scaledBack(std::span<std::complex<double>> roots,
                             int rootExponent) {
  std::vector<bool> beyondRange(roots.size());
  for (std::size_t j = 0; j < roots.size(); ++j) {
    roots[j] = scaledRoot(roots[j], rootExponent);
    if (!isFinite(roots[j])) beyondRange[j] = true;
  }
  return beyondRange;
}

std::vector<std::complex<double>> pointsInRange(
    std::span<const std::complex<double>> roots) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  std::vector<std::complex<double>> points;
  points.reserve(roots.size());
  for (const std::complex<double> root : roots) {
    points.emplace_back(std::clamp(root.real(), -kLargest, kLargest),
                        std::clamp(root.imag(), -kLargest, kLargest));
  }
  return points;
}

int splitDegree(std::span<const double> coefficients) {
  // The vertices of the upper convex hull of (k, log2 |a_k|), from k = 0.
  const int n = static_cast<int>(coefficients.size()) - 1;
  const auto height = [&](int k) {
    return std::log2(std::abs(coefficients[n - k]));
  };
  std::vector<int> hull;
  for (int k = 0; k <= n; ++k) {
    if (coefficients[n - k] == 0.0) continue;
    while (hull.size() >= 2) {
      const int i = hull[hull.size() - 2];
      const int j = hull.back();
      // j lies on or below the line from i to k.
      if ((height(j) - height(i)) * (k - i) > (height(k) - height(i)) * (j - i))
        break;
      hull.pop_back();
    }
    hull.push_back(k);
  }
  const auto slope = [&](int i, int j) {
    return (height(j) - height(i)) / (j - i);
  };
  int degree = 0;
  double widest = 0.0;
  for (std::size_t v = 1; v + 1 < hull.size(); ++v) {
    const double gap =
        slope(hull[v - 1], hull[v]) - slope(hull[v], hull[v + 1]);
    if (gap > widest) {
      widest = gap;
      degree = hull[v];
    }
  }
  return degree;
}

std::vector<std::complex<double>> reciprocalPoints(
    std::span<const std::complex<double>> roots) {
  std::vector<std::complex<double>> reciprocals;
  reciprocals.reserve(roots.size());
  for (const std::complex<double> z : roots) {
    if (z == 0.0) {
      reciprocals.push_back(std::numeric_limits<double>::max());
    } else {
      reciprocals.push_back(isFinite(z) ? 1.0 / z : 0.0);
    }
  }
  return pointsInRange(reciprocals);
}

double reciprocalRadius(std::complex<double> w, double rho,
                        std::complex<double> z) {
  const Extended u = extendedRoundoff();
  const Extended size = modulusBelow(w.real(), w.imag());
  const Extended room = (size - rho) * (1 - u);
  if (!(room > 0) || !std::isfinite(rho)) return kInfinity;
  // 1 - wz, each product and sum rounded once by at most u of its result,
  // all of them below 1 + the sum of the products' magnitudes.
  const Extended re = Extended(1) - (Extended(w.real()) * z.real() -
                                     Extended(w.imag()) * z.imag());
  const Extended im =
      Extended(w.real()) * z.imag() + Extended(w.imag()) * z.real();
  const Extended products = magnitude(Extended(w.real()) * z.real()) +
                            magnitude(Extended(w.imag()) * z.imag()) +
                            magnitude(Extended(w.real()) * z.imag()) +
                            magnitude(Extended(w.imag()) * z.real());
  const Extended off =
      (modulusAbove(re, im) + 8 * u * (1 + products)) * (1 + 2 * u) / size;
  const Extended reach = Extended(rho) / (size * room) * (1 + 4 * u);
  const Extended radius = (off + reach) * (1 + 4 * u);
  if (!isFiniteExtended(radius)) return kInfinity;
  double rounded = toDouble(radius);
  if (Extended(rounded) < radius) rounded = std::nextafter(rounded, kInfinity);
  return rounded;
}

double scaledBackRadius(double radius, std::complex<double> rootOfQ,
                        int rootExponent) {
  if (!std::isfinite(radius) || !isFinite(scaledRoot(rootOfQ, rootExponent))) {
    return kInfinity;
  }
  if (rootExponent == 0) return radius;
  double scaled = std::ldexp(radius, rootExponent);
  if (std::ldexp(scaled, -rootExponent) < radius) {
    scaled = std::nextafter(scaled, kInfinity);
  }
  const auto rounded = [rootExponent](double part) {
    return std::ldexp(std::ldexp(part, rootExponent), -rootExponent) != part;
  };
  if (rounded(rootOfQ.real()) || rounded(rootOfQ.imag())) {
    // Each part is within half the least double of its exact value.
    scaled = std::nextafter(scaled + std::numeric_limits<double>::denorm_min(),
                            kInfinity);
  }
  return scaled;
}

}  // namespace polyroots
