#include "accuracy/polynomial_value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace polyroots {

namespace {

// Partial sums of Horner's rule are scaled down by 2^-kRescaleStep once
// their bound passes kRescaleAbove; converted to a double, the bound
// compares with it cheaply in both variants of Extended.
constexpr double kRescaleAbove = 0x1p1000;
constexpr int kRescaleStep = 2048;
constexpr int kStepsBetweenChecks = 8;

// ldexp is found for both variants of Extended: std's for long double, and
// by argument-dependent lookup for the software type.
Extended powerOfTwo(int exponent) {
  using std::ldexp;
  return ldexp(Extended(1), exponent);
}

// The powers of two the bounds use, each computed once: ldexp is a call.
// The smallest normal number of Extended: the most any one operation loses
// to underflow.
Extended underflowLoss() {
  static const Extended loss = powerOfTwo(-16382);
  return loss;
}

Extended larger(const Extended& a, const Extended& b) { return a < b ? b : a; }

// The modulus computed as sqrt(a^2 + b^2) where the larger part m lies
// within 2^-8000 to 2^8000, so that neither square overflows and a square
// lost to underflow is below 2^-300 of the other, and as
// m * sqrt(1 + (s/m)^2), s the smaller part, elsewhere; and the relative
// error it can carry: at most six roundings, one of them a square root,
// each at most u, with room for a square root rounded one unit off.
struct Modulus {
  Extended value;
  Extended relativeError;
};

const Extended kSquaresLow = powerOfTwo(-8000);
const Extended kSquaresHigh = powerOfTwo(8000);

// What coefficients scaled out of range lose, carried to the end.
const Extended kLostCoefficients = powerOfTwo(-13000);

Modulus computedModulus(const Extended& a, const Extended& b) {
  const Extended x = magnitude(a);
  const Extended y = magnitude(b);
  // With a zero part the formulas below give the other part's magnitude
  // exactly: the square of a double-sized value rounds by at most 2^-64 of
  // itself, and its correctly rounded square root is then the value again.
  // Real points and the values there take this path.
  if (b == 0) return {x, 16 * extendedRoundoff()};
  const Extended m = larger(x, y);
  const Extended s = x < y ? x : y;
  if (m == 0) return {Extended(0), Extended(0)};
  if (kSquaresLow < m && m < kSquaresHigh) {
    return {squareRoot(x * x + y * y), 16 * extendedRoundoff()};
  }
  const Extended t = s / m;
  return {m * squareRoot(1 + t * t), 16 * extendedRoundoff()};
}

}  // namespace

Extended extendedFloor() {
  static const Extended floor = powerOfTwo(-16000);
  return floor;
}

namespace {

// modulusAbove, for the evaluations below to take inline: a call would
// store both parts to memory and load them back, which takes longer for
// Extended values than the arithmetic on them.
[[gnu::always_inline]] inline Extended modulusFromAbove(const Extended& a,
                                                        const Extended& b) {
  const Modulus m = computedModulus(a, b);
  return larger(m.value * (1 + m.relativeError), extendedFloor());
}

}  // namespace

Extended modulusAbove(const Extended& a, const Extended& b) {
  return modulusFromAbove(a, b);
}

Extended modulusBelow(const Extended& a, const Extended& b) {
  const Modulus m = computedModulus(a, b);
  return m.value * (1 - m.relativeError);
}

namespace {

// The steps of Horner's rule for k = 1 .. n, the coefficient a_k taken by
// the scale reached, and the partial sums scaled down by 2^-kRescaleStep,
// through scaleDown, after each step listed in rescaledAfter.
template <typename Step, typename ScaleDown>
void hornerSteps(std::span<const double> coefficients,
                 const std::vector<int>& rescaledAfter, Step step,
                 ScaleDown scaleDown) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  static const Extended down = powerOfTwo(-kRescaleStep);
  Extended scale = 1;
  bool scaled = false;
  int k = 1;
  auto stepsTo = [&](int end) {
    if (scaled) {
      for (; k <= end; ++k) step(Extended(coefficients[k]) * scale);
    } else {
      for (; k <= end; ++k) step(Extended(coefficients[k]));
    }
  };
  for (const int end : rescaledAfter) {
    stepsTo(end);
    scaleDown(down);
    scale = scale * down;
    scaled = true;
  }
  stepsTo(n);
}

// What the bounds allow for each loss to underflow carried to the end,
// against S, where |z| >= 1.
const Extended kCarriedLosses = powerOfTwo(-15300);

// The running error bound of Horner's rule (after Wilkinson's; Higham,
// Accuracy and Stability of Numerical Algorithms, 5.1), for a complex point,
// from the computed M = sum_k m_k |z|^(n-k), m_k = |Re P_k| + |Im P_k| for
// the computed partial sums P_k, P_0 = a_0, and S from above.
//
// Each operation rounds to nearest: fl(s) = s + e with |e| <= u |fl(s)| + l,
// l the smallest normal number, the most underflow can lose. With P_{k-1} =
// (r, i), z = (x, y), the real part takes t1 = fl(r x), t2 = fl(i y), t3 =
// fl(t1 - t2) and Re P_k = fl(t3 + a_k), the imaginary part t5 = fl(r y), t6
// = fl(i x) and Im P_k = fl(t5 + t6), so P_k = P_{k-1} z + a_k + E_k
// exactly, with |E_k| <= u (|t1| + |t2| + |t3| + |t5| + |t6| + m_k) + 7l.
// Since |r x| + |i y| and |r y| + |i x| are at most |P_{k-1}||z| <=
// m_{k-1}|z| (Cauchy-Schwarz), |t1| + |t2| and |t5| + |t6| are at most (1 +
// 2u)(m_{k-1}|z| + 2l), and |t3| at most (1 + 2u)^2 (m_{k-1}|z| + 3l): |E_k|
// <= u (3 + 9u) m_{k-1}|z| + u m_k + 8l. Unrolled, these identities give P_n
// = p(z) + sum_k E_k z^(n-k) exactly, so |P_n - p(z)| <= u (3 + 9u) |z|
// M_{n-1} + u M_n + 8 (n + 1) l carried, M_{n-1} the sum up to n - 1, and
// |z| M_{n-1} <= M_n: at most u (4 + 9u) M_n, and the losses carried.
//
// Scaling P_k by a power of two, as the evaluation does after some steps,
// keeps these identities for the polynomial whose coefficients are scaled
// alike, up to an underflow loss for each part; M is scaled with P, and a
// coefficient that the scaling takes out of range loses less than 2^-15000,
// as in the a priori bound, which carried to the end is below 2^-13900 S.
//
// The computed M: each step rounds a product and two sums of non-negative
// numbers, so it is at least (1 - u)^(3n) times the exact sum of the m_k
// with the same |z| (which M uses, from above, |z| itself being at most
// that), less three losses a step carried. Every loss to underflow, carried
// to the end by |z|^(n-k) and powers of two at most 1, is at most l for |z|
// < 1, and below 2^-15300 S for |z| >= 1, where S_k >= 2^-1074 at every
// step k (an unscaled a_0, or a scaled S above 2^-1048, growing) and S >=
// S_k |z|^(n-k) scaled alike; 16 (n + 1) of each cover the eleven a step and
// the three of each scaling. The margin (1 + (4n + 8)u) covers (1 - u)^(-3n)
// and 9u/4, and (1 + 8u) the six roundings of the bound itself.
Extended runningBound(int n, const Extended& m, const Extended& sAbove) {
  const Extended u = extendedRoundoff();
  const Extended count = static_cast<double>(n);
  return (4 * u * m * (1 + (4 * count + 8) * u) +
          16 * (count + 1) * (underflowLoss() + kCarriedLosses * sAbove) +
          (count + 1) * kLostCoefficients * sAbove) *
         (1 + 8 * u);
}

// One evaluation, with what a compensated one of the same polynomial at the
// same point needs: where the partial sums were scaled, and S.
struct Evaluation {
  ScaledValue value;
  std::vector<int> rescaledAfter;
  Extended sAbove;
};

// Which bound on the error of p(z) an evaluation gives: the a priori one,
// a multiple of n u S, or the running one, from the partial sums that the
// evaluation computes, which near a root is seldom more than a tenth of it.
enum class ErrorBound { apriori, running };

// p(z) with its bound, and p'(z) only where withDerivative is set (0
// otherwise); p and its bound do not depend on it.
template <bool withDerivative, ErrorBound kind = ErrorBound::apriori>
Evaluation evaluated(std::span<const double> coefficients,
                     std::complex<double> z) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  const Extended u = extendedRoundoff();
  const Extended x = z.real();
  const Extended y = z.imag();
  const Extended absZ = modulusFromAbove(x, y);
  static const Extended down = powerOfTwo(-kRescaleStep);

  // s = sum |a_k| |z|^k, which bounds |p| and, within a factor n, |p'| |z|,
  // first, on its own so that its few values stay in registers. Each step
  // multiplies it by at most 2^1025 and adds at most 2^1024, so from at most
  // kRescaleAbove no partial sum comes near overflow before the next check;
  // past it, the partial sums are scaled, and s is still above 2^-1048
  // afterwards. rescaledAfter holds the steps after which they are, once
  // for each scaling.
  std::vector<int> rescaledAfter;
  Extended scale = 1;
  Extended s = magnitude(Extended(coefficients[0]));
  for (int k = 1; k <= n;) {
    const int end = std::min(n, k + kStepsBetweenChecks - 1);
    if (rescaledAfter.empty()) {
      for (; k <= end; ++k) s = s * absZ + magnitude(Extended(coefficients[k]));
    } else {
      for (; k <= end; ++k)
        s = s * absZ + magnitude(Extended(coefficients[k]) * scale);
    }
    // s is infinite only at a point that is not finite, which no scaling
    // brings back: the bounds there come out infinite.
    while (toDouble(s) > kRescaleAbove && isFiniteExtended(s)) {
      s = s * down;
      scale = scale * down;
      rescaledAfter.push_back(end);
    }
  }

  // p and p' by Horner's rule, scaled after the same steps: 2^-exponent is
  // the scale by which each coefficient is taken, which reaches 0 only when
  // |z| > 1, far beyond the range of Extended.
  ExtendedComplex p{Extended(coefficients[0]), Extended(0)};
  ExtendedComplex d{Extended(0), Extended(0)};
  // For the running bound: M, the sum of (|Re P_k| + |Im P_k|) |z|^(n - k).
  Extended running = magnitude(p.re);
  const auto scaleDown = [&p, &d, &running](const Extended& factor) {
    p = {p.re * factor, p.im * factor};
    if constexpr (withDerivative) d = {d.re * factor, d.im * factor};
    if constexpr (kind == ErrorBound::running) running = running * factor;
  };
  if (kind == ErrorBound::running && z.imag() == 0.0) {
    // At a real point the imaginary parts of p and p' are zeros and every
    // product with one is a zero, so the real parts take the same values in
    // fewer steps, and so do M and the bounds. Only the signs of those
    // zeros may differ from the complex steps': no bound on |p| depends on
    // them, and of a Newton step only the sign of its zero imaginary part
    // does. The values of scaledValue, which the Aberth engine steps with,
    // keep the complex steps.
    hornerSteps(
        coefficients, rescaledAfter,
        [&x, &p, &d, &running, &absZ](const Extended& a) {
          if constexpr (withDerivative) d.re = d.re * x + p.re;
          p.re = p.re * x + a;
          running = running * absZ + magnitude(p.re);
        },
        scaleDown);
  } else if constexpr (withDerivative && kind == ErrorBound::running) {
    // p, p' and M in one pass need more values than the eight registers of
    // the x87 unit hold, and the spills to memory take longer than the
    // steps: M comes with p, and p' from a pass of its own, which takes the
    // same steps for p again, bit for bit, and keeps them as q.
    ExtendedComplex q = p;
    hornerSteps(
        coefficients, rescaledAfter,
        [&x, &y, &p, &running, &absZ](const Extended& a) {
          p = {p.re * x - p.im * y + a, p.re * y + p.im * x};
          running = running * absZ + (magnitude(p.re) + magnitude(p.im));
        },
        [&p, &running](const Extended& factor) {
          p = {p.re * factor, p.im * factor};
          running = running * factor;
        });
    hornerSteps(
        coefficients, rescaledAfter,
        [&x, &y, &q, &d](const Extended& a) {
          d = {d.re * x - d.im * y + q.re, d.re * y + d.im * x + q.im};
          q = {q.re * x - q.im * y + a, q.re * y + q.im * x};
        },
        [&q, &d](const Extended& factor) {
          q = {q.re * factor, q.im * factor};
          d = {d.re * factor, d.im * factor};
        });
  } else {
    hornerSteps(
        coefficients, rescaledAfter,
        [&x, &y, &p, &d, &running, &absZ](const Extended& a) {
          if constexpr (withDerivative) {
            d = {d.re * x - d.im * y + p.re, d.re * y + d.im * x + p.im};
          }
          p = {p.re * x - p.im * y + a, p.re * y + p.im * x};
          if constexpr (kind == ErrorBound::running) {
            running = running * absZ + (magnitude(p.re) + magnitude(p.im));
          }
        },
        scaleDown);
  }
  const long long exponent =
      static_cast<long long>(rescaledAfter.size()) * kRescaleStep;

  // S = sum |a_k| |z|^k from above: 2n roundings of sums and products of
  // non-negative numbers, each at most u, and up to one underflow loss per
  // step, which only |z| < 1 can incur and which shrinks as it is carried.
  const Extended sAbove =
      s * (1 + (4 * n + 4) * u) + 2 * (n + 1) * underflowLoss();

  // Each Horner step multiplies by z with an error of at most 2*sqrt(2)*u
  // |q||z| and adds the coefficient with an error of at most u of the sum,
  // so |computed - p(z)| <= ((1 + 2.83u)^n (1 + u)^n - 1) S < 4nu S (the
  // rounding error analysis of Horner's rule, with the complex product's
  // error); 8n u S leaves room for the bound's own roundings. Underflow adds at
  // most six losses per step: carried by |z|^k, they are at most 6(n+1)
  // losses for |z| < 1, and below u S for |z| >= 1, since S >= |a_n||z|^n
  // and |a_n| is at least the smallest double. Scaling by powers of two is
  // exact; a coefficient whose scaled value leaves the range (only for
  // |z| > 1, where s has passed 2^-1048 and only grows) loses less than
  // 2^-15000, which carried to the end is below 2^-13900 S: the last term.
  const Extended bound =
      kind == ErrorBound::running
          ? runningBound(n, running, sAbove)
          : ((8 * n + 2) * u * sAbove + 8 * (n + 1) * underflowLoss()) *
                    (1 + 4 * u) +
                (n + 1) * kLostCoefficients * sAbove;
  return {{p, d, bound, exponent}, std::move(rescaledAfter), sAbove};
}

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
const Extended kLeastExactPart = powerOfTwo(-15000);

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
                 const Evaluation& plain, ScaledValue& sharper) {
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
      (u * modulusFromAbove(value.re, value.im) +
       48 * count * (count + 1) * u * u * plain.sAbove +
       32 * (count + 1) * (underflowLoss() + kCarriedLosses * plain.sAbove)) *
      (1 + 8 * u);
  sharper = {value, plain.value.derivative, bound, plain.value.exponent};
  return true;
}

}  // namespace

ScaledValue scaledValue(std::span<const double> coefficients,
                        std::complex<double> z) {
  return evaluated<true>(coefficients, z).value;
}

namespace {

// extendedQuotient, for newtonPoint to take inline, as modulusFromAbove.
[[gnu::always_inline]] inline bool quotientOf(const ExtendedComplex& a,
                                              const ExtendedComplex& b,
                                              ExtendedComplex& quotient) {
  const Extended scale = larger(magnitude(b.re), magnitude(b.im));
  if (scale == 0) return false;
  if (b.im == 0 && isFiniteExtended(scale)) {
    // A finite real divisor, as at every real point: b.re / scale is
    // exactly +-1, b.im / scale is b.im, a zero of the same sign, and the
    // denominator is exactly 1, so the same quotient comes with one
    // division a part.
    const Extended br = b.re < 0 ? Extended(-1) : Extended(1);
    quotient = {(a.re * br + a.im * b.im) / scale,
                (a.im * br - a.re * b.im) / scale};
    return true;
  }
  const Extended br = b.re / scale;
  const Extended bi = b.im / scale;
  const Extended denominator = br * br + bi * bi;
  quotient = {(a.re * br + a.im * bi) / denominator / scale,
              (a.im * br - a.re * bi) / denominator / scale};
  return true;
}

}  // namespace

bool extendedQuotient(const ExtendedComplex& a, const ExtendedComplex& b,
                      ExtendedComplex& quotient) {
  return quotientOf(a, b, quotient);
}

BoundedValue valueWithBound(std::span<const double> coefficients,
                            std::complex<double> z) {
  const ScaledValue p = evaluated<false>(coefficients, z).value;
  return {{scaledByPowerOfTwo(p.value.re, p.exponent),
           scaledByPowerOfTwo(p.value.im, p.exponent)},
          scaledByPowerOfTwo(p.errorBound, p.exponent)};
}

namespace {

ScaledMagnitude scaledMagnitudeOf(const ScaledValue& p) {
  const Extended u = extendedRoundoff();
  return {
      (modulusFromAbove(p.value.re, p.value.im) + p.errorBound) * (1 + 4 * u),
      p.exponent};
}

// The highest order evaluated with compensation. At every order the disks
// bound |p| at each of the n roots; beyond this order the ten times dearer
// compensated evaluations would take most of the time of the whole solve.
constexpr std::size_t kMostCompensatedOrder = 32;

// Whether the compensated evaluation may stand for the plain one v: where
// the plain error bound is more than a sixteenth of the value and the order
// at most kMostCompensatedOrder, the plain bound on |p| is mostly its error
// term, which the compensated one shrinks by about u, at about ten times
// the cost.
bool worthSharpening(std::span<const double> coefficients,
                     const ScaledValue& v) {
  return coefficients.size() <= kMostCompensatedOrder + 1 &&
         16 * v.errorBound > magnitude(v.value.re) + magnitude(v.value.im);
}

// The plain evaluation, or the compensated one, computed into sharper,
// where it is worth it and exact.
const ScaledValue& sharpened(std::span<const double> coefficients,
                             std::complex<double> z, const Evaluation& plain,
                             ScaledValue& sharper) {
  if (worthSharpening(coefficients, plain.value) &&
      compensated(coefficients, z, plain, sharper)) {
    return sharper;
  }
  return plain.value;
}

}  // namespace

ScaledMagnitude scaledMagnitudeAbove(std::span<const double> coefficients,
                                     std::complex<double> z) {
  const Evaluation plain =
      evaluated<false, ErrorBound::running>(coefficients, z);
  ScaledValue sharper;
  return scaledMagnitudeOf(sharpened(coefficients, z, plain, sharper));
}

NewtonPoint newtonPoint(std::span<const double> coefficients,
                        std::complex<double> z) {
  // Where the rounding errors of p move the step by at most E / |p'| <
  // 2^-60 (|x| + |y|)(|p'_r| + |p'_i|) / |p'| <= 2^-59 |z|, below a hundredth
  // of a unit of z, the plain value steps as well as the compensated one,
  // at a tenth of the cost; its bound on |p| only ranks the iterates.
  static const Extended kStepNoise = powerOfTwo(-60);
  const Evaluation plain =
      evaluated<true, ErrorBound::running>(coefficients, z);
  const ExtendedComplex& slope = plain.value.derivative;
  const Extended noise =
      kStepNoise * (magnitude(slope.re) + magnitude(slope.im)) *
      (magnitude(Extended(z.real())) + magnitude(Extended(z.imag())));
  const bool plainStep = plain.value.errorBound < noise;
  ScaledValue sharper;
  const ScaledValue& v =
      plainStep ? plain.value : sharpened(coefficients, z, plain, sharper);
  NewtonPoint point{Extended(std::numeric_limits<double>::infinity()),
                    std::nullopt, z};
  const ScaledMagnitude p = scaledMagnitudeOf(v);
  if (!plainStep || !worthSharpening(coefficients, plain.value)) {
    point.above = p;
  }
  const Extended above = scaledByPowerOfTwo(p.fraction, p.exponent);
  if (isFiniteExtended(above)) point.magnitude = above;
  // p and p' share their power of two, which their quotient cancels.
  const Extended x = z.real();
  const Extended y = z.imag();
  ExtendedComplex step;
  if (!quotientOf(v.value, v.derivative, step)) return point;
  const double re = toDouble(x - step.re);
  const double im = toDouble(y - step.im);
  if (std::isfinite(re) && std::isfinite(im)) point.next = {re, im};
  return point;
}

}  // namespace polyroots
