// Horner's rule for p(z) and p'(z) at a complex double point, in Extended,
// with its partial sums scaled separately by powers of two so that any order
// and scale stays in range, and a rigorous bound on the error of p(z): the a
// priori bound of the rounding error analysis of Horner's rule, or the
// running one (after Wilkinson's; Higham, Accuracy and Stability of
// Numerical Algorithms, 5.1).
//
// Coefficients are highest order first, as everywhere in the library. The
// second engine steps with these values, and the certificate bounds |p| with
// them (polynomial_value.h there).
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "base/extended.h"
#include "base/extended_complex.h"

namespace polyroots {

// p(z) and p'(z) by Horner's rule, with a bound on |computed - exact| for
// p(z), all three carried as multiples of 2^exponent. The exponent stays 0
// while every partial sum lies far inside the range of Extended, so these are
// then the plain values; at high orders with |z| > 1, or with coefficients
// near the top of the double range, the partial sums are scaled down by
// powers of two as they grow, which keeps any order and scale in range.
struct ScaledValue {
  ExtendedComplex value;
  ExtendedComplex derivative;
  Extended errorBound;
  long long exponent = 0;
};
ScaledValue scaledValue(std::span<const double> coefficients,
                        std::complex<double> z);

// Partial sums of Horner's rule are scaled down by 2^-kRescaleStep once
// their bound passes kRescaleAbove; converted to a double, the bound
// compares with it cheaply in both variants of Extended.
inline constexpr double kRescaleAbove = 0x1p1000;
inline constexpr int kRescaleStep = 2048;

// What the bounds allow for each loss to underflow carried to the end,
// against S, where |z| >= 1.
inline const Extended kCarriedLosses = scaledByPowerOfTwo(Extended(1), -15300);

// The steps of Horner's rule for k = 1 .. n, the coefficient a_k taken by
// the scale reached, and the partial sums scaled down by 2^-kRescaleStep,
// through scaleDown, after each step listed in rescaledAfter.
template <typename Step, typename ScaleDown>
inline void hornerSteps(std::span<const double> coefficients,
                        const std::vector<int>& rescaledAfter, Step step,
                        ScaleDown scaleDown) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  static const Extended down = scaledByPowerOfTwo(Extended(1), -kRescaleStep);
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

// One evaluation, with what a compensated one of the same polynomial at the
// same point needs: where the partial sums were scaled, and S.
struct ScaledEvaluation {
  ScaledValue value;
  std::vector<int> rescaledAfter;
  Extended sAbove;
};

// Which bound on the error of p(z) an evaluation gives: the a priori one,
// a multiple of n u S, or the running one, from the partial sums that the
// evaluation computes, which near a root is seldom more than a tenth of it.
enum class ErrorBound { apriori, running };

// p(z) with its bound, and p'(z) only where withDerivative is set (0
// otherwise); p and its bound do not depend on it. Compiled in
// scaled_horner.cpp for each of the four choices.
template <bool withDerivative, ErrorBound kind = ErrorBound::apriori>
ScaledEvaluation scaledEvaluation(std::span<const double> coefficients,
                                  std::complex<double> z);

}  // namespace polyroots
