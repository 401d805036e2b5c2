// Horner's rule with separately scaled partial sums, and its a priori and
// running error bounds.
#include "base/scaled_horner.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <span>
#include <utility>
#include <vector>

namespace polyroots {

namespace {

// How many steps run between two checks of the partial sums' bound.
constexpr int kStepsBetweenChecks = 8;

// What coefficients scaled out of range lose, carried to the end.
const Extended kLostCoefficients = scaledByPowerOfTwo(Extended(1), -13000);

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

}  // namespace

template <bool withDerivative, ErrorBound kind>
ScaledEvaluation scaledEvaluation(std::span<const double> coefficients,
                                  std::complex<double> z) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  const Extended u = extendedRoundoff();
  const Extended x = z.real();
  const Extended y = z.imag();
  const Extended absZ = modulusAbove(x, y);
  static const Extended down = scaledByPowerOfTwo(Extended(1), -kRescaleStep);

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

template ScaledEvaluation scaledEvaluation<false, ErrorBound::apriori>(
    std::span<const double>, std::complex<double>);
template ScaledEvaluation scaledEvaluation<true, ErrorBound::apriori>(
    std::span<const double>, std::complex<double>);
template ScaledEvaluation scaledEvaluation<false, ErrorBound::running>(
    std::span<const double>, std::complex<double>);
template ScaledEvaluation scaledEvaluation<true, ErrorBound::running>(
    std::span<const double>, std::complex<double>);

ScaledValue scaledValue(std::span<const double> coefficients,
                        std::complex<double> z) {
  return scaledEvaluation<true>(coefficients, z).value;
}

}  // namespace polyroots
