// Pellet's theorem on circles of radius a power of two, and the bound on the
// outer factor of a polynomial that it gives beside a wide ring free of
// roots.
#include "api/inner_factor.h"

#include <cmath>
#include <limits>

#include "base/extended.h"
#include "base/extended_complex.h"

namespace polyroots {

namespace {

// A term below 2^kNegligible of |a_m| rho^m adds at most that much to the
// sum it is bounded by; the bound stays far inside Extended's range.
constexpr long long kNegligible = -16000;

// The ring must be wider than 2^kRingMargin k m, so that the low part's
// roots are those of p far below a double's precision, and the outer
// factor's bound is within 2^-24 of |a_m|.
constexpr int kRingMargin = 80;

// The evaluation points lie within 2^kReachAbove times the inner radius:
// the roots themselves, well within it, and points moved apart from them.
constexpr int kReachAbove = 8;

// ceil(log2(x)) for x >= 1: x = f 2^e with f in [1/2, 1).
long long ceilLog2(double x) {
  int e = 0;
  const double f = std::frexp(x, &e);
  return f == 0.5 ? e - 1 : e;
}

}  // namespace

// Each a_i = f_i 2^(x_i) with f_i in [1/2, 1), so each term relative to
// |a_m| rho^m is f_i 2^d_i / f_m with d_i an integer, and the sum of the
// others is taken in Extended, exactly but for its n roundings of at most
// u = 2^-64 each, which the margin (1 + 2(n + 2) u) covers with the
// product's own. A term with d_i > 0 is at least |a_m| rho^m and ends the
// test at once.
bool pelletHolds(std::span<const double> coefficients, int m,
                 long long exponent) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  const auto at = [&](int i) { return coefficients[n - i]; };
  if (at(m) == 0.0) return false;
  int xm = 0;
  const double fm = std::frexp(std::fabs(at(m)), &xm);
  Extended others = 0;
  for (int i = 0; i <= n; ++i) {
    if (i == m || at(i) == 0.0) continue;
    int xi = 0;
    const double fi = std::frexp(std::fabs(at(i)), &xi);
    const long long d = (xi - xm) + exponent * (i - m);
    if (d > 0) return false;
    others =
        others + (d < kNegligible ? scaledByPowerOfTwo(Extended(1), kNegligible)
                                  : scaledByPowerOfTwo(Extended(fi), d));
  }
  const Extended margin = 1 + 2 * (n + 2) * extendedRoundoff();
  return others * margin < Extended(fm);
}

// With B the monic polynomial of the k outer roots zeta, |zeta| > R, and S
// that of the m inner ones xi, |xi| < r, p = a_n B S, and its coefficient
// a_m is a_n times sum_j b_j s_(m-j), where b_0 = prod(-zeta), |b_j| <=
// C(k, j) |b_0| / R^j and |s_(m-j)| <= C(m, j) r^j. So a_m = a_n b_0 (1 +
// delta) with |delta| <= (1 + m r / R)^k - 1 <= 2 k m r / R while k m r / R
// <= 1. For |x| <= t < R, |a_n B(x)| >= |a_n b_0| prod (1 - |x| / |zeta|) >=
// |a_n b_0| (1 - k t / R). Thus |p(x) / S(x)| >= |a_m| (1 - delta) (1 - k t
// / R) there, which the lead bounds from below, its roundings counted by
// the margin.
//
// The circles come from the Newton polygon, the upper hull of (i, log2
// |a_i|): with s_in the least slope from a point left of m to m, and s_out
// the greatest from m to a point right of it, |a_m| rho^m dominates every
// other term for log2 rho between -s_in and -s_out, by 2^(log2 n + 2) at
// the circles taken, which Pellet's theorem then proves.
std::optional<InnerFactor> innerFactor(std::span<const double> coefficients,
                                       int m) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  if (m < 1 || m >= n) return std::nullopt;
  const auto height = [&](int i) {
    return std::log2(std::fabs(coefficients[n - i]));
  };
  if (coefficients[n - m] == 0.0) return std::nullopt;
  double inSlope = std::numeric_limits<double>::infinity();
  double outSlope = -std::numeric_limits<double>::infinity();
  for (int i = 0; i <= n; ++i) {
    if (i == m || coefficients[n - i] == 0.0) continue;
    const double slope = (height(m) - height(i)) / (m - i);
    if (i < m) inSlope = std::min(inSlope, slope);
    if (i > m) outSlope = std::max(outSlope, slope);
  }
  const long long k = n - m;
  const long long room = ceilLog2(n) + 2;
  const long long inner = static_cast<long long>(std::ceil(-inSlope)) + room;
  const long long outer = static_cast<long long>(std::floor(-outSlope)) - room;
  const long long wanted =
      ceilLog2(static_cast<double>(k) * static_cast<double>(m)) + kRingMargin;
  if (!(outer - inner >= wanted) || !pelletHolds(coefficients, m, inner) ||
      !pelletHolds(coefficients, m, outer)) {
    return std::nullopt;
  }
  const long long reach = inner + kReachAbove;
  const Extended u = extendedRoundoff();
  const Extended delta =
      scaledByPowerOfTwo(Extended(2.0 * static_cast<double>(k) * m),
                         inner - outer) *
      (1 + 4 * u);
  const Extended far =
      scaledByPowerOfTwo(Extended(static_cast<double>(k)), reach - outer) *
      (1 + 4 * u);
  const Extended lead = magnitude(Extended(coefficients[n - m])) *
                        (1 - delta - far) * (1 - 8 * u);
  return InnerFactor{.factor = {.lead = lead, .reachExponent = reach},
                     .innerExponent = inner,
                     .outerExponent = outer};
}

}  // namespace polyroots
