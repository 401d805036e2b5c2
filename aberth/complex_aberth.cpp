// The sweeps of the Aberth-Ehrlich iteration for complex coefficients, in
// Jacobi order as for real ones: each approximation still moving steps from
// the approximations of the previous sweep, so the steps of a sweep are
// independent of each other and of how threads share them.
#include "aberth/complex_aberth.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "aberth/aberth_correction.h"
#include "aberth/correction_terms.h"
#include "aberth/starting_points.h"
#include "base/extended.h"
#include "base/extended_complex.h"
#include "base/shared_work.h"
#include "base/thread_pool.h"

namespace polyroots {

namespace {

// As for real coefficients: far beyond the few dozen sweeps simple roots
// take, and enough for the linear convergence toward multiple roots; and an
// end once this many sweeps in a row stop no approximation.
constexpr int kMaxSweeps = 500;
constexpr int kStalledSweeps = 100;

int threadCount(const AberthOptions& options, int n) {
  if (options.threads > 0) return boundedThreads(options.threads);
  if (n < kAberthParallelOrder) return 1;
  return boundedThreads(static_cast<int>(usableCores()));
}

using aberth_terms::absolute;
using aberth_terms::Correction;
using aberth_terms::correctionTerms;
using aberth_terms::doubleNoise;
using aberth_terms::extendedNoise;
using aberth_terms::larger;
using aberth_terms::Pair;
using aberth_terms::Terms;
using aberth_terms::times;

double squareRootOf(double x) { return std::sqrt(x); }
Extended squareRootOf(const Extended& x) { return squareRoot(x); }

// a / b scaled by the larger part of b; not finite where b is 0.
template <typename Real>
Pair<Real> quotient(const Pair<Real>& a, const Pair<Real>& b) {
  const Real inverse = Real(1) / larger(absolute(b.re), absolute(b.im));
  const Real br = b.re * inverse;
  const Real bi = b.im * inverse;
  const Real factor = inverse / (br * br + bi * bi);
  return {(a.re * br + a.im * bi) * factor, (a.im * br - a.re * bi) * factor};
}

// The correction p / (p' - p s) at z, by Horner's rule in z where |z| <= 1
// and otherwise in w = 1/z on the reversed polynomial r, where p = z^n r(w)
// and the correction is z r / (n r - w r' - z r s): the point of evaluation
// lies in the unit disk, so no partial sum exceeds the sum of the
// coefficients' moduli. Quiet, without a correction, where |p| lies within
// noise S, S = sum |a_k| |w|^k: the rounding error of Horner's rule in Real.

// The coefficients, and |Re a_k| + |Im a_k| for each, which S takes in
// place of |a_k|: at most sqrt(2) times it, rounded once.
struct Coefficients {
  std::span<const std::complex<double>> a;
  std::span<const double> sizes;
};

template <typename Real>
Correction<Real> correction(const Coefficients& polynomial,
                            std::complex<double> z, const Pair<Real>& s,
                            double noise) {
  const std::span<const std::complex<double>> a = polynomial.a;
  const std::span<const double> sizes = polynomial.sizes;
  const std::size_t n = a.size() - 1;
  const Pair<Real> point{z.real(), z.imag()};
  const Real square = point.re * point.re + point.im * point.im;
  const bool reversed = Real(1) < square;
  Pair<Real> x = point;
  if (reversed) {
    const Real inverse = Real(1) / square;
    x = {point.re * inverse, -(point.im * inverse)};
  }
  const Real absX = squareRootOf(x.re * x.re + x.im * x.im);
  const std::complex<double> first = a[reversed ? n : 0];
  Pair<Real> p{first.real(), first.imag()};
  Pair<Real> d{0.0, 0.0};
  Real sum = sizes[reversed ? n : 0];
  for (std::size_t k = 1; k <= n; ++k) {
    const std::complex<double> c = a[reversed ? n - k : k];
    d = {d.re * x.re - d.im * x.im + p.re, d.re * x.im + d.im * x.re + p.im};
    p = {p.re * x.re - p.im * x.im + c.real(),
         p.re * x.im + p.im * x.re + c.imag()};
    sum = sum * absX + sizes[reversed ? n - k : k];
  }
  if (!(larger(absolute(p.re), absolute(p.im)) > Real(noise) * sum)) {
    return {{}, true};
  }
  const Terms<Real> terms = correctionTerms(p, d, s, point, x, n, reversed);
  return {quotient(terms.numerator, terms.denominator)};
}

// The step in double; false where it is to be taken in Extended instead.
bool roughStep(const Coefficients& a, std::complex<double> z,
               std::complex<double> s, AberthStep& step) {
  const Correction<double> c = correction<double>(a, z, {s.real(), s.imag()},
                                                  doubleNoise(a.a.size() - 1));
  if (c.quiet) return false;
  const std::complex<double> next{z.real() - c.value.re, z.imag() - c.value.im};
  if (!std::isfinite(next.real()) || !std::isfinite(next.imag())) return false;
  const double size = std::max(std::abs(z.real()), std::abs(z.imag()));
  step.next = next;
  step.stopped = false;
  step.near = std::abs(c.value.re) <= kNearCorrection * size &&
              std::abs(c.value.im) <= kNearCorrection * size;
  return true;
}

// The step in Extended: stopped at z where |p| is noise, stopped after it
// where the correction is below kStoppingCorrection of z or leaves z as it
// is in double, and left where it is, not stopped, where it is not finite.
AberthStep extendedStep(const Coefficients& a, std::complex<double> z,
                        const Pair<Extended>& s) {
  const Correction<Extended> c =
      correction<Extended>(a, z, s, extendedNoise(a.a.size() - 1));
  if (c.quiet) return {z, true};
  const double re = toDouble(Extended(z.real()) - c.value.re);
  const double im = toDouble(Extended(z.imag()) - c.value.im);
  if (!std::isfinite(re) || !std::isfinite(im)) return {z, false};
  const double size = std::max(std::abs(z.real()), std::abs(z.imag()));
  const bool unmoved = re == z.real() && im == z.imag();
  const bool small = magnitude(c.value.re) <= kStoppingCorrection * size &&
                     magnitude(c.value.im) <= kStoppingCorrection * size;
  return {{re, im}, small || unmoved};
}

// The sum of 1 / (z_i - z_j) in Extended, for approximations of any size;
// not finite only where two coincide, and then left out, so that the step
// is Newton's.
Pair<Extended> extendedSum(std::span<const std::complex<double>> z,
                           std::size_t i) {
  Extended re = 0;
  Extended im = 0;
  for (std::size_t j = 0; j < z.size(); ++j) {
    if (j == i) continue;
    const Extended dr = Extended(z[i].real()) - z[j].real();
    const Extended di = Extended(z[i].imag()) - z[j].imag();
    const Extended norm = dr * dr + di * di;
    re = re + dr / norm;
    im = im - di / norm;
  }
  if (!isFiniteExtended(re) || !isFiniteExtended(im)) return {0, 0};
  return {re, im};
}

// Every non-zero part within 2^-500 to 2^500: the rough steps' partial
// sums then stay far inside the range of a double.
bool partsSuitDouble(std::span<const std::complex<double>> a) {
  return std::all_of(a.begin(), a.end(), [](std::complex<double> c) {
    const auto suits = [](double part) {
      const double m = std::abs(part);
      return m == 0.0 || (m >= 0x1p-500 && m <= 0x1p500);
    };
    return suits(c.real()) && suits(c.imag());
  });
}

// Starts from the closed formulas at orders 1 and 2, in double: -b / a, and
// the roots q / a and c / q of the quadratic with q = -(b + s sqrt(b^2 -
// 4ac)) / 2, the sign s making b and s sqrt(...) add up rather than cancel.
// Empty at other orders, or where a start is not finite or the two
// coincide, as the Newton polygon's starts then serve.
std::vector<std::complex<double>> closedFormStarts(
    std::span<const std::complex<double>> a) {
  std::vector<std::complex<double>> starts;
  if (a.size() == 2) {
    starts.push_back(-a[1] / a[0]);
  } else if (a.size() == 3) {
    const std::complex<double> root =
        std::sqrt(a[1] * a[1] - 4.0 * a[0] * a[2]);
    const double sign = std::real(std::conj(a[1]) * root) < 0 ? -1.0 : 1.0;
    const std::complex<double> q = -0.5 * (a[1] + sign * root);
    if (q == 0.0) return {};
    starts = {q / a[0], a[2] / q};
    if (starts[0] == starts[1]) return {};
  }
  for (const std::complex<double> z : starts) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return {};
  }
  return starts;
}

}  // namespace

AberthRoots complexAberthRoots(
    std::span<const std::complex<double>> coefficients,
    const AberthOptions& options) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  const int threads = threadCount(options, n);
  std::vector<double> sizes;
  sizes.reserve(coefficients.size());
  for (const std::complex<double> c : coefficients) {
    sizes.push_back(std::abs(c.real()) + std::abs(c.imag()));
  }
  const Coefficients polynomial{coefficients, sizes};
  AberthRoots result;
  std::vector<std::complex<double>>& z = result.roots;
  // Starts from the closed formulas lie near enough to their roots to take
  // their first step in Extended.
  z = closedFormStarts(coefficients);
  const bool close = !z.empty();
  if (!close) {
    std::vector<double> moduli;
    moduli.reserve(coefficients.size());
    for (const std::complex<double> c : coefficients) {
      moduli.push_back(std::abs(c));
    }
    z = startingPoints(moduli);
  }
  const std::size_t count = z.size();
  std::vector<std::size_t> moving(count);
  std::iota(moving.begin(), moving.end(), std::size_t{0});
  std::vector<char> isMoving(count, 1);
  std::vector<char> rough(count,
                          !close && partsSuitDouble(coefficients) ? 1 : 0);
  std::vector<AberthStep> steps(count);
  std::vector<std::complex<double>> sums(count);
  int stalled = 0;
  while (!moving.empty() && result.sweeps < kMaxSweeps &&
         stalled < kStalledSweeps) {
    ++result.sweeps;
    const bool doubleRange = std::all_of(
        z.begin(), z.end(), [](auto x) { return inDoubleRange(x); });
    if (doubleRange) doubleSums(z, isMoving, sums);
    shared(moving.size(), threads, [&](std::size_t k) {
      const std::size_t i = moving[k];
      const std::complex<double> s = sums[i];
      const bool finite =
          doubleRange && std::isfinite(s.real()) && std::isfinite(s.imag());
      if (rough[i] && finite && roughStep(polynomial, z[i], s, steps[k])) {
        return;
      }
      steps[k] = extendedStep(
          polynomial, z[i],
          finite ? Pair<Extended>{s.real(), s.imag()} : extendedSum(z, i));
    });
    std::size_t still = 0;
    for (std::size_t k = 0; k < moving.size(); ++k) {
      const std::size_t i = moving[k];
      z[i] = steps[k].next;
      if (steps[k].near) rough[i] = 0;
      if (steps[k].stopped) {
        isMoving[i] = 0;
      } else {
        moving[still++] = i;
      }
    }
    stalled = still < moving.size() ? 0 : stalled + 1;
    moving.resize(still);
  }
  result.converged = moving.empty();
  return result;
}

}  // namespace polyroots
