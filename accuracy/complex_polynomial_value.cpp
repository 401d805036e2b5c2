// Horner's rule with complex coefficients and its running error bound.
#include "accuracy/complex_polynomial_value.h"

#include <limits>

namespace polyroots {

// The running error bound of Horner's rule (after Wilkinson's; Higham,
// Accuracy and Stability of Numerical Algorithms, 5.1) with complex
// coefficients a_k = (alpha_k, beta_k) at z = (x, y).
//
// Each operation rounds to nearest: fl(s) = s + e with |e| <= u |fl(s)| + l,
// l the smallest normal number, the most underflow can lose. With P_{k-1} =
// (r, i), the real part takes t1 = fl(r x), t2 = fl(i y), t3 = fl(t1 - t2)
// and Re P_k = fl(t3 + alpha_k), the imaginary part t5 = fl(r y), t6 = fl(i
// x), t7 = fl(t5 + t6) and Im P_k = fl(t7 + beta_k): one rounding more than
// with a real coefficient. So P_k = P_{k-1} z + a_k + E_k exactly, with
// |E_k| <= u (|t1| + |t2| + |t3| + |t5| + |t6| + |t7| + m_k) + 8l, m_k =
// |Re P_k| + |Im P_k|. Since |r x| + |i y| and |r y| + |i x| are at most
// |P_{k-1}||z| <= m_{k-1}|z| (Cauchy-Schwarz), |t1| + |t2| and |t5| + |t6|
// are at most (1 + u) m_{k-1}|z| + 2l, and |t3| and |t7| at most (1 + u)^2
// m_{k-1}|z| + 3l: |E_k| <= u (4 + 7u) m_{k-1}|z| + u m_k + 9l. Unrolled,
// P_n = p(z) + sum_k E_k z^(n-k) exactly, so |P_n - p(z)| <= u (5 + 7u) M +
// 9l C, with M = sum_k m_k |z|^(n-k) and C = sum_k |z|^(n-k).
//
// The computed M and C: each step rounds a product and at most two sums of
// non-negative numbers, each by at most u of its result, and the product may
// lose l to underflow (carried to the end by at most C), so the exact ones
// are at most (1 - u)^(-3n) times the computed ones with |z| from above,
// plus 3l C for M. The margin (1 + (4n + 8)u) covers (1 - u)^(-3n) and 7u/5,
// 6u/5 the extra 3l C with room, and (1 + 8u) the bound's own roundings.
template <bool withDerivative>
ComplexValue complexValue(std::span<const std::complex<double>> coefficients,
                          std::complex<double> z) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  const Extended u = extendedRoundoff();
  const Extended x = z.real();
  const Extended y = z.imag();
  const Extended absZ = modulusAbove(x, y);
  const Extended grow = largerExtended(absZ, Extended(1));
  ExtendedComplex p{coefficients[0].real(), coefficients[0].imag()};
  ExtendedComplex d{0, 0};
  Extended m = magnitude(p.re) + magnitude(p.im);
  Extended c = 1;
  for (int k = 1; k <= n; ++k) {
    if constexpr (withDerivative) {
      d = {d.re * x - d.im * y + p.re, d.re * y + d.im * x + p.im};
    }
    p = {p.re * x - p.im * y + coefficients[k].real(),
         p.re * y + p.im * x + coefficients[k].imag()};
    m = m * absZ + (magnitude(p.re) + magnitude(p.im));
    c = c * grow + 1;
  }
  const Extended count = static_cast<double>(n);
  const Extended bound = (5 * u * m + 10 * underflowLoss() * c) *
                         (1 + (4 * count + 8) * u) * (1 + 8 * u);
  return {p, d, bound};
}

template ComplexValue complexValue<false>(std::span<const std::complex<double>>,
                                          std::complex<double>);
template ComplexValue complexValue<true>(std::span<const std::complex<double>>,
                                         std::complex<double>);

ScaledMagnitude complexMagnitudeAbove(
    std::span<const std::complex<double>> coefficients,
    std::complex<double> z) {
  const ComplexValue v = complexValue<false>(coefficients, z);
  const Extended u = extendedRoundoff();
  const Extended above =
      (modulusAbove(v.value.re, v.value.im) + v.errorBound) * (1 + 4 * u);
  if (!isFiniteExtended(above)) {
    return {Extended(std::numeric_limits<double>::infinity()), 0};
  }
  return {above, 0};
}

}  // namespace polyroots
