#include "polynomial_value.h"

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

Extended extendedRoundoff() {
  static const Extended u = powerOfTwo(-64);
  return u;
}

Extended extendedFloor() {
  static const Extended floor = powerOfTwo(-16000);
  return floor;
}

Extended modulusAbove(const Extended& a, const Extended& b) {
  const Modulus m = computedModulus(a, b);
  return larger(m.value * (1 + m.relativeError), extendedFloor());
}

Extended modulusBelow(const Extended& a, const Extended& b) {
  const Modulus m = computedModulus(a, b);
  return m.value * (1 - m.relativeError);
}

namespace {

// p(z) with its bound, and p'(z) only where withDerivative is set (0
// otherwise); p and its bound do not depend on it.
template <bool withDerivative>
ScaledValue evaluated(std::span<const double> coefficients,
                      std::complex<double> z) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  const Extended u = extendedRoundoff();
  const Extended x = z.real();
  const Extended y = z.imag();
  const Extended absZ = modulusAbove(x, y);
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
    while (toDouble(s) > kRescaleAbove) {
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
  auto step = [&x, &y, &p, &d](const Extended& a) {
    if constexpr (withDerivative) {
      d = {d.re * x - d.im * y + p.re, d.re * y + d.im * x + p.im};
    }
    p = {p.re * x - p.im * y + a, p.re * y + p.im * x};
  };
  scale = 1;
  long long exponent = 0;
  int k = 1;
  for (const int end : rescaledAfter) {
    if (exponent == 0) {
      for (; k <= end; ++k) step(Extended(coefficients[k]));
    } else {
      for (; k <= end; ++k) step(Extended(coefficients[k]) * scale);
    }
    p = {p.re * down, p.im * down};
    if constexpr (withDerivative) d = {d.re * down, d.im * down};
    scale = scale * down;
    exponent += kRescaleStep;
  }
  if (exponent == 0) {
    for (; k <= n; ++k) step(Extended(coefficients[k]));
  } else {
    for (; k <= n; ++k) step(Extended(coefficients[k]) * scale);
  }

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
      ((8 * n + 2) * u * sAbove + 8 * (n + 1) * underflowLoss()) * (1 + 4 * u) +
      (n + 1) * kLostCoefficients * sAbove;
  return {p, d, bound, exponent};
}

}  // namespace

ScaledValue scaledValue(std::span<const double> coefficients,
                        std::complex<double> z) {
  return evaluated<true>(coefficients, z);
}

bool extendedQuotient(const ExtendedComplex& a, const ExtendedComplex& b,
                      ExtendedComplex& quotient) {
  const Extended scale = larger(magnitude(b.re), magnitude(b.im));
  if (scale == 0) return false;
  const Extended br = b.re / scale;
  const Extended bi = b.im / scale;
  const Extended denominator = br * br + bi * bi;
  quotient = {(a.re * br + a.im * bi) / denominator / scale,
              (a.im * br - a.re * bi) / denominator / scale};
  return true;
}

Extended scaledByPowerOfTwo(const Extended& x, long long exponent) {
  using std::ldexp;
  if (exponent == 0) return x;
  // Beyond these, every finite non-zero Extended overflows or vanishes.
  constexpr long long kLimit = 40000;
  return ldexp(x, static_cast<int>(std::clamp(exponent, -kLimit, kLimit)));
}

BoundedValue valueWithBound(std::span<const double> coefficients,
                            std::complex<double> z) {
  const ScaledValue p = evaluated<false>(coefficients, z);
  return {{scaledByPowerOfTwo(p.value.re, p.exponent),
           scaledByPowerOfTwo(p.value.im, p.exponent)},
          scaledByPowerOfTwo(p.errorBound, p.exponent)};
}

namespace {

ScaledMagnitude scaledMagnitudeOf(const ScaledValue& p) {
  const Extended u = extendedRoundoff();
  return {(modulusAbove(p.value.re, p.value.im) + p.errorBound) * (1 + 4 * u),
          p.exponent};
}

}  // namespace

ScaledMagnitude scaledMagnitudeAbove(std::span<const double> coefficients,
                                     std::complex<double> z) {
  return scaledMagnitudeOf(evaluated<false>(coefficients, z));
}

NewtonPoint newtonPoint(std::span<const double> coefficients,
                        std::complex<double> z) {
  const ScaledValue v = scaledValue(coefficients, z);
  const ScaledMagnitude p = scaledMagnitudeOf(v);
  NewtonPoint point{Extended(std::numeric_limits<double>::infinity()), p, z};
  const Extended above = scaledByPowerOfTwo(p.fraction, p.exponent);
  if (isFiniteExtended(above)) point.magnitude = above;
  // p and p' share their power of two, which their quotient cancels.
  const Extended x = z.real();
  const Extended y = z.imag();
  ExtendedComplex step;
  if (!extendedQuotient(v.value, v.derivative, step)) return point;
  const double re = toDouble(x - step.re);
  const double im = toDouble(y - step.im);
  if (std::isfinite(re) && std::isfinite(im)) point.next = {re, im};
  return point;
}

}  // namespace polyroots
