// The compensated Horner scheme at a complex point, from the exact rounding
// errors of each step (the error-free transformations of Dekker and Knuth),
// and the choice between it and the plain evaluation.
#include "accuracy/compensated_value.h"

#include <complex>
#include <cstddef>
#include <span>

#include "base/extended_complex.h"

namespace polyroots {

namespace {

// The error-free transformations of Dekker ("A floating-point technique for
// extending the available precision", Numer. Math. 18, 1971) and Knuth (The
// Art of Computer Programming, vol. 2, 4.2.2): with every operation rounded
// to nearest with a 64-bit significand and no result leaving the range of
// normal numbers, a = high + low exactly with high of at most 32 and low of
// at most 31 significant bits; a*b = fl(a*b) + productError exactly; and
// a + b = fl(a + b) + sumError exactly.
struct Halves {
  Extended high;
  Extended low;
};

Halves split(const Extended& a) {
  const Extended c = a * (0x1p32 + 1);
  const Extended high = c - (c - a);
  return {high, a - high};
}

Extended productError(const Halves& a, const Halves& b,
                      const Extended& product) {
  return ((a.high * b.high - product) + a.high * b.low + a.low * b.high) +
         a.low * b.low;
}

Extended sumError(const Extended& a, const Extended& b, const Extended& sum) {
  const Extended bPart = sum - a;
  return (a - (sum - bPart)) + (b - bPart);
}

// Parts of the partial sums at or above this in magnitude, or zero, keep
// every transformation below exact.
const Extended kLeastExactPart = scaledByPowerOfTwo(Extended(1), -15000);

bool exactPart(const Extended& a) {
  return a == 0 || !(magnitude(a) < kLeastExactPart);
}

// The compensated Horner scheme (Graillat, Langlois and Louvet, "Algorithms
// for accurate, validated and fast polynomial evaluation", Japan J. Indust.
// Appl. Math. 26, 2009), here for a complex point: p(z) to nearly twice the
// precision of Extended, with a bound on its error; false, for the plain
// evaluation to stand, where a partial sum or a scaled coefficient comes
// near underflow.
//
// Each step computes P_k = fl(P_{k-1} z + a_k) as the plain one does, bit
// for bit, and the exact rounding error of each of its seven operations:
// with P_{k-1} = (r, i), z = (x, y), r x = t1 + e1, i y = t2 + e2, t1 - t2 =
// t3 + e3, t3 + a_k = Re P_k + e4, r y = t5 + e5, i x = t6 + e6 and t5 + t6
// = Im P_k + e7, so P_{k-1} z + a_k = P_k + E_k exactly with E_k = (e1 - e2
// + e3 + e4) + i (e5 + e6 + e7). Summed with the powers of z, p(z) = P_n +
// C_n exactly, where C_k = C_{k-1} z + E_k, C_0 = 0; scaling P_k and C_k
// alike by a power of two keeps this for the scaled polynomial.
//
// The transformations are exact: z's parts are doubles, so their magnitudes
// are at least 2^-1074 or zero; every operand P's part is at least 2^-15000
// or zero, which is checked; every scaled coefficient is at least 2^-15410
// or zero, as at most seven scalings of 2^-2048 are allowed; and no value
// here exceeds 2^10300 (the partial sums stay below 2^9300). Every value inside
// a transformation is then an integer multiple of the product of the operands'
// last places, at least 2^-16200, so no result lies below the smallest normal
// number 2^-16382 without being zero, and each is rounded as with an unbounded
// exponent.
//
// The errors, with m = |P_{k-1}||z| and |r x| + |i y| <= m, |r y| + |i x| <=
// m (Cauchy-Schwarz): |e1| + |e2| <= u m, |e3| <= u(1 + u) m, |e4| <= u((1 +
// u)^2 m + |a_k|), |e5| + |e6| <= u m, |e7| <= u(1 + u) m, so the sum e_k of
// the seven magnitudes, which bounds |E_k|, is at most 6u(m + |a_k|), and
// |P_k| <= (1 + 6u)(m + |a_k|). By induction |P_k| <= (1 + 6u)^k S_k, with
// S_k = sum_{j<=k} |a_j||z|^(k-j), and e_k <= 6u (1 + 6u)^k S_k; as S_k
// |z|^(n-k) <= S, T = sum_k e_k |z|^(n-k) <= 6nu (1 + 6u)^n S.
//
// C_k is computed in plain arithmetic. Each part of step k, ((c_r x - c_i
// y) + ((e1 - e2) + (e3 + e4))) and ((c_r y + c_i x) + ((e5 + e6) + e7)),
// rounds each of its terms at most three times on the way to the result, so
// it is off by at most g = 3u / (1 - 3u) of the sum of their magnitudes. By
// Cauchy-Schwarz again, the computed C'_k = C'_{k-1} z + E_k + d_k with
// |d_k| <= g (2|C'_{k-1}||z| + e_k) <= 7u (|C'_{k-1}||z| + e_k), so |C'_k|
// <= (1 + 7u)(|C'_{k-1}||z| + e_k) and |C'_{k-1}| |z|^(n-k+1) <= (1 + 7u)^n
// T. C'_n then differs from C_n by at most sum_k |d_k||z|^(n-k) <= 7u (n +
// 1)(1 + 7u)^n T <= 42 n (n + 1) u^2 (1 + 13u)^n S, below 48 n (n + 1) u^2 S
// for any order that fits in memory. The value P_n + C'_n, rounded in each
// part once, is off by at most u of its modulus more.
//
// Underflow can only touch C, the scaling of P and C, and the last sums: at
// most 20 operations a step, each losing at most the smallest normal
// number, carried by |z|^(n-k): for |z| < 1 at most 20(n + 1) losses; for
// |z| >= 1, S_k >= 2^-1074 at every step (an unscaled a_0 or a scaled s
// above 2^-1048, growing), so each carried loss is below 2^-15300 S. The
// bound holds 32(n + 1) of each, which also covers the losses' share in the
// d_k and in the bound's own products, and its margin (1 + 8u) covers the
// three roundings of its terms and its own.
bool compensated(std::span<const double> coefficients, std::complex<double> z,
                 const ScaledEvaluation& plain, ScaledValue& sharper) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  if (plain.rescaledAfter.size() > 7) return false;
  const Extended u = extendedRoundoff();
  const Extended x = z.real();
  const Extended y = z.imag();
  const Halves xHalves = split(x);
  const Halves yHalves = split(y);
  ExtendedComplex p{Extended(coefficients[0]), Extended(0)};
  ExtendedComplex c{Extended(0), Extended(0)};
  bool exact = true;
  auto scaleDown = [&p, &c](const Extended& factor) {
    p = {p.re * factor, p.im * factor};
    c = {c.re * factor, c.im * factor};
  };
  if (z.imag() == 0.0) {
    // The imaginary parts stay zero, and every error of the complex steps
    // that involves them is an exact zero: the same values in fewer steps.
    hornerSteps(
        coefficients, plain.rescaledAfter,
        [&](const Extended& a) {
          exact = exact && exactPart(p.re);
          const Halves r = split(p.re);
          const Extended t1 = p.re * x;
          const Extended e1 = productError(r, xHalves, t1);
          const Extended re = t1 + a;
          const Extended e4 = sumError(t1, a, re);
          c.re = c.re * x + (e1 + e4);
          p.re = re;
        },
        scaleDown);
  } else {
    hornerSteps(
        coefficients, plain.rescaledAfter,
        [&](const Extended& a) {
          exact = exact && exactPart(p.re) && exactPart(p.im);
          const Halves r = split(p.re);
          const Halves i = split(p.im);
          const Extended t1 = p.re * x;
          const Extended e1 = productError(r, xHalves, t1);
          const Extended t2 = p.im * y;
          const Extended e2 = productError(i, yHalves, t2);
          const Extended t3 = t1 - t2;
          const Extended e3 = sumError(t1, -t2, t3);
          const Extended re = t3 + a;
          const Extended e4 = sumError(t3, a, re);
          const Extended t5 = p.re * y;
          const Extended e5 = productError(r, yHalves, t5);
          const Extended t6 = p.im * x;
          const Extended e6 = productError(i, xHalves, t6);
          const Extended im = t5 + t6;
          const Extended e7 = sumError(t5, t6, im);
          c = {(c.re * x - c.im * y) + ((e1 - e2) + (e3 + e4)),
               (c.re * y + c.im * x) + ((e5 + e6) + e7)};
          p = {re, im};
        },
        scaleDown);
  }
  if (!exact) return false;
  const ExtendedComplex value{p.re + c.re, p.im + c.im};
  const Extended count = static_cast<double>(n);
  const Extended bound =
      (u * modulusAbove(value.re, value.im) +
       48 * count * (count + 1) * u * u * plain.sAbove +
       32 * (count + 1) * (underflowLoss() + kCarriedLosses * plain.sAbove)) *
      (1 + 8 * u);
  sharper = {value, plain.value.derivative, bound, plain.value.exponent};
  return true;
}

// The highest order evaluated with compensation. At every order the disks
// bound |p| at each of the n roots; beyond this order the ten times dearer
// compensated evaluations would take most of the time of the whole solve.
constexpr std::size_t kMostCompensatedOrder = 32;

}  // namespace

bool worthSharpening(std::span<const double> coefficients,
                     const ScaledValue& v) {
  return coefficients.size() <= kMostCompensatedOrder + 1 &&
         16 * v.errorBound > magnitude(v.value.re) + magnitude(v.value.im);
}

const ScaledValue& sharpened(std::span<const double> coefficients,
                             std::complex<double> z,
                             const ScaledEvaluation& plain,
                             ScaledValue& sharper) {
  if (worthSharpening(coefficients, plain.value) &&
      compensated(coefficients, z, plain, sharper)) {
    return sharper;
  }
  return plain.value;
}

}  // namespace polyroots
