// The Aberth-Ehrlich correction of each approximation in one sweep: in double
// far from a root, in Extended near it, and shared among threads at high
// orders.
#include "aberth/aberth_correction.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "aberth/correction_terms.h"
#include "base/shared_work.h"

namespace polyroots {

namespace {

using aberth_terms::absolute;
using aberth_terms::Correction;
using aberth_terms::correctionTerms;
using aberth_terms::doubleNoise;
using aberth_terms::extendedNoise;
using aberth_terms::larger;
using aberth_terms::Pair;
using aberth_terms::Terms;
using aberth_terms::times;

double nearestDouble(double x) { return x; }
double nearestDouble(const Extended& x) { return toDouble(x); }

// Where both parts of a lie below kPlainQuotient and those of b within
// 1/kPlainQuotient to kPlainQuotient, a / b takes no scaling in double.
constexpr double kPlainQuotient = 0x1p450;

// a / b, scaled by the larger part of b against overflow where it needs
// it; not finite when b is 0.
template <typename Real>
inline Pair<Real> quotient(const Pair<Real>& a, const Pair<Real>& b) {
  const Real size = larger(absolute(b.re), absolute(b.im));
  if (larger(absolute(a.re), absolute(a.im)) < Real(kPlainQuotient) &&
      Real(1 / kPlainQuotient) < size && size < Real(kPlainQuotient)) {
    const Real factor = Real(1) / (b.re * b.re + b.im * b.im);
    return {(a.re * b.re + a.im * b.im) * factor,
            (a.im * b.re - a.re * b.im) * factor};
  }
  const Real inverse = Real(1) / size;
  const Real br = b.re * inverse;
  const Real bi = b.im * inverse;
  const Real factor = inverse / (br * br + bi * bi);
  return {(a.re * br + a.im * bi) * factor, (a.im * br - a.re * bi) * factor};
}

// Horner's rule in z itself for |z| <= 1 and where |z|^n < 2^kHornerInZ:
// then with coefficients that suit double the partial sums and S below
// stay far inside the range of a double at any order. For z in the double
// range |z|^2 neither overflows nor becomes subnormal.
constexpr std::size_t kHornerInZ = 400;

bool hornerInZ(std::complex<double> z, std::size_t n) {
  const double square = z.real() * z.real() + z.imag() * z.imag();
  if (square <= 1.0) return true;
  // 2^e <= |z|^2 < 2^(e + 1) for a normal square above 1, so that
  // |z|^n < 2^(n (e + 1) / 2).
  const auto e =
      static_cast<std::size_t>(std::bit_cast<std::uint64_t>(square) >> 52) -
      1023;
  return n * (e + 1) <= 2 * kHornerInZ;
}

// The correction p / (p' - p s) at z, or z r / (n r - w r' - z r s) on the
// reversed side, computed in Real for coefficients that suit double and z
// in the double range: there the partial sums of Horner's rule stay below
// (n + 1) 2^500. Quiet, without a correction, where |p| lies within
// noise S, S = sum |a_k| |x|^k at the point x of evaluation: the rounding
// error of Horner's rule in Real.
template <typename Real>
Correction<Real> correction(std::span<const double> coefficients,
                            std::complex<double> z, const Pair<Real>& s,
                            double noise) {
  const std::size_t n = coefficients.size() - 1;
  const bool reversed = !hornerInZ(z, n);
  const Pair<Real> point{z.real(), z.imag()};
  // The point of evaluation.
  Pair<Real> x = point;
  if (reversed) {
    const Real inverse = Real(1) / (point.re * point.re + point.im * point.im);
    x = {point.re * inverse, -(point.im * inverse)};
  }
  const double xr = nearestDouble(x.re);
  const double xi = nearestDouble(x.im);
  const double absX = std::sqrt(xr * xr + xi * xi);
  const double first = coefficients[reversed ? n : 0];
  Pair<Real> p{first, 0.0};
  Pair<Real> d{0.0, 0.0};
  double sum = std::abs(first);
  for (std::size_t k = 1; k <= n; ++k) {
    const double a = coefficients[reversed ? n - k : k];
    d = {d.re * x.re - d.im * x.im + p.re, d.re * x.im + d.im * x.re + p.im};
    p = {p.re * x.re - p.im * x.im + a, p.re * x.im + p.im * x.re};
    sum = sum * absX + std::abs(a);
  }
  const Real pSize = larger(absolute(p.re), absolute(p.im));
  if (!(pSize > Real(noise * sum))) {
    return {{}, true};
  }
  const Terms<Real> terms = correctionTerms(p, d, s, point, x, n, reversed);
  return {quotient(terms.numerator, terms.denominator)};
}

constexpr double kDoubleLimitLow = 0x1p-500;
constexpr double kDoubleLimitHigh = 0x1p500;

// The step to z - c in Extended, rounded to double.
AberthStep corrected(std::complex<double> z, const ExtendedComplex& c) {
  const double re = toDouble(Extended(z.real()) - c.re);
  const double im = toDouble(Extended(z.imag()) - c.im);
  if (!std::isfinite(re) || !std::isfinite(im)) return {z, false};
  const double size = std::max(std::abs(z.real()), std::abs(z.imag()));
  // A correction that leaves both parts as they are is below the spacing of
  // doubles there, which for a subnormal approximation is wider than
  // kStoppingCorrection of its size.
  const bool unmoved = re == z.real() && im == z.imag();
  const bool small = magnitude(c.re) <= kStoppingCorrection * size &&
                     magnitude(c.im) <= kStoppingCorrection * size;
  return {{re, im}, small || unmoved};
}

// The step with the scale-safe evaluation, for coefficients or
// approximations of any size.
AberthStep scaledStep(std::span<const double> coefficients,
                      std::complex<double> z, const ExtendedComplex& s) {
  const ScaledValue v = scaledValue(coefficients, z);
  const ExtendedComplex& p = v.value;
  if (!(v.errorBound < modulusBelow(p.re, p.im))) return {z, true};
  ExtendedComplex ps{p.re * s.re - p.im * s.im, p.re * s.im + p.im * s.re};
  if (!isFiniteExtended(ps.re) || !isFiniteExtended(ps.im)) ps = {0, 0};
  const ExtendedComplex denominator{v.derivative.re - ps.re,
                                    v.derivative.im - ps.im};
  ExtendedComplex c;
  if (!extendedQuotient(p, denominator, c)) return {z, false};
  return corrected(z, c);
}

// The sum of 1 / (z_i - z_j) in Extended, for approximations of any size;
// not finite only where two approximations coincide.
ExtendedComplex extendedSum(std::span<const std::complex<double>> z,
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
  return {re, im};
}

// The step in double; false where it is to be taken in Extended instead.
bool roughStep(std::span<const double> coefficients, std::complex<double> z,
               std::complex<double> s, AberthStep& step) {
  const Correction<double> c =
      correction<double>(coefficients, z, {s.real(), s.imag()},
                         doubleNoise(coefficients.size() - 1));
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

// Two doubles side by side, each operation taken on both as on each alone:
// the rough steps of two approximations in the instructions of one.
using Lanes = double __attribute__((vector_size(16)));

// The rough steps of the approximations z[0] and z[1] with sums s[0] and
// s[1], both evaluated in z itself, lane by lane bit for bit those of
// roughStep; done[l] is false where roughStep takes another way for
// approximation l (its value is quiet or the correction not finite, or its
// quotient needs scaling), and steps[l] is then left as it is.
void roughSteps(std::span<const double> coefficients,
                const std::complex<double> (&z)[2],
                const std::complex<double> (&s)[2],
                AberthStep* const (&steps)[2], bool (&done)[2]) {
  const std::size_t n = coefficients.size() - 1;
  const Lanes xr{z[0].real(), z[1].real()};
  const Lanes xi{z[0].imag(), z[1].imag()};
  const Lanes squares = xr * xr + xi * xi;
  const Lanes absX{std::sqrt(squares[0]), std::sqrt(squares[1])};
  const double first = coefficients[0];
  Lanes pr{first, first};
  Lanes pi{0.0, 0.0};
  Lanes dr{0.0, 0.0};
  Lanes di{0.0, 0.0};
  Lanes sum{std::abs(first), std::abs(first)};
  for (std::size_t k = 1; k <= n; ++k) {
    const double a = coefficients[k];
    const Lanes nextDr = dr * xr - di * xi + pr;
    const Lanes nextDi = dr * xi + di * xr + pi;
    const Lanes nextPr = pr * xr - pi * xi + a;
    pi = pr * xi + pi * xr;
    pr = nextPr;
    dr = nextDr;
    di = nextDi;
    sum = sum * absX + std::abs(a);
  }
  const Lanes sr{s[0].real(), s[1].real()};
  const Lanes si{s[0].imag(), s[1].imag()};
  const Lanes br = dr - (pr * sr - pi * si);
  const Lanes bi = di - (pr * si + pi * sr);
  const Lanes factor = 1.0 / (br * br + bi * bi);
  const Lanes cr = (pr * br + pi * bi) * factor;
  const Lanes ci = (pi * br - pr * bi) * factor;
  const Lanes nextR = xr - cr;
  const Lanes nextI = xi - ci;
  const double noise = doubleNoise(n);
  for (int l = 0; l < 2; ++l) {
    const double pSize = larger(std::abs(pr[l]), std::abs(pi[l]));
    const double bSize = larger(std::abs(br[l]), std::abs(bi[l]));
    done[l] = pSize > noise * sum[l] && pSize < kPlainQuotient &&
              1 / kPlainQuotient < bSize && bSize < kPlainQuotient &&
              std::isfinite(nextR[l]) && std::isfinite(nextI[l]);
    if (!done[l]) continue;
    const double size = std::max(std::abs(z[l].real()), std::abs(z[l].imag()));
    *steps[l] = {{nextR[l], nextI[l]},
                 false,
                 std::abs(cr[l]) <= kNearCorrection * size &&
                     std::abs(ci[l]) <= kNearCorrection * size};
  }
}

AberthStep extendedStep(std::span<const double> coefficients,
                        std::complex<double> z, const ExtendedComplex& s) {
  const bool helped = isFiniteExtended(s.re) && isFiniteExtended(s.im);
  const Correction<Extended> c = correction<Extended>(
      coefficients, z,
      helped ? Pair<Extended>{s.re, s.im} : Pair<Extended>{0, 0},
      extendedNoise(coefficients.size() - 1));
  if (c.quiet) return {z, true};
  return corrected(z, {c.value.re, c.value.im});
}

// The sum of 1 / (z_i - z_j) in double, for approximations all in the
// double range; not finite where a difference is too small for double.
std::complex<double> doubleSum(std::span<const std::complex<double>> z,
                               std::size_t i) {
  const double x = z[i].real();
  const double y = z[i].imag();
  double re = 0.0;
  double im = 0.0;
  auto add = [&](std::size_t from, std::size_t to) {
    for (std::size_t j = from; j < to; ++j) {
      const double dr = x - z[j].real();
      const double di = y - z[j].imag();
      const double q = 1.0 / (dr * dr + di * di);
      re += dr * q;
      im -= di * q;
    }
  };
  add(0, i);
  add(i + 1, z.size());
  return {re, im};
}

}  // namespace

void doubleSums(std::span<const std::complex<double>> z,
                std::span<const char> moving,
                std::span<std::complex<double>> sums) {
  const std::size_t n = z.size();
  std::fill(sums.begin(), sums.end(), std::complex<double>{0.0, 0.0});
  for (std::size_t i = 0; i < n; ++i) {
    // The term of i and j > i, added to i's sum and subtracted from j's, in
    // the order of j for i and of i for j, as doubleSum adds them; i's sum
    // stays in registers for its row, as no j is i.
    const double x = z[i].real();
    const double y = z[i].imag();
    double re = sums[i].real();
    double im = sums[i].imag();
    auto pair = [&](std::size_t j) {
      const double dr = x - z[j].real();
      const double di = y - z[j].imag();
      const double q = 1.0 / (dr * dr + di * di);
      const double termRe = dr * q;
      const double termIm = di * q;
      re += termRe;
      im -= termIm;
      sums[j] = {sums[j].real() - termRe, sums[j].imag() + termIm};
    };
    if (moving[i]) {
      for (std::size_t j = i + 1; j < n; ++j) pair(j);
    } else {
      for (std::size_t j = i + 1; j < n; ++j) {
        if (moving[j]) pair(j);
      }
    }
    sums[i] = {re, im};
  }
}

namespace {

void aberthStep(std::span<const double> coefficients,
                std::span<const std::complex<double>> z, std::size_t i,
                std::complex<double> sum, bool rough, bool suits,
                AberthStep& step) {
  const bool finite = std::isfinite(sum.real()) && std::isfinite(sum.imag());
  if (rough && finite && roughStep(coefficients, z[i], sum, step)) return;
  const ExtendedComplex s =
      finite ? ExtendedComplex{sum.real(), sum.imag()} : extendedSum(z, i);
  step = suits && inDoubleRange(z[i]) ? extendedStep(coefficients, z[i], s)
                                      : scaledStep(coefficients, z[i], s);
}

}  // namespace

bool suitsDouble(std::span<const double> coefficients) {
  return std::all_of(coefficients.begin(), coefficients.end(), [](double a) {
    const double m = std::abs(a);
    return m == 0.0 || (m >= kDoubleLimitLow && m <= kDoubleLimitHigh);
  });
}

void aberthSweep(const Sweep& sweep, std::span<std::complex<double>> sums,
                 std::span<AberthStep> steps) {
  const std::span<const double> coefficients = sweep.coefficients;
  const std::span<const std::complex<double>> z = sweep.z;
  const std::span<const std::size_t> moving = sweep.moving;
  if (!sweep.doubleRange || sweep.threads > 1) {
    constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
    shared(moving.size(), sweep.threads, [&](std::size_t k) {
      const std::size_t i = moving[k];
      const std::complex<double> sum =
          sweep.doubleRange ? doubleSum(z, i)
                            : std::complex<double>{kNotANumber, kNotANumber};
      aberthStep(coefficients, z, i, sum, sweep.rough[i] != 0, sweep.suits,
                 steps[k]);
    });
    return;
  }
  doubleSums(z, sweep.isMoving, sums);
  const std::size_t n = coefficients.size() - 1;
  // Approximations whose rough steps can be taken two at a time.
  const auto pairs = [&](std::size_t i) {
    return sweep.rough[i] && std::isfinite(sums[i].real()) &&
           std::isfinite(sums[i].imag()) && hornerInZ(z[i], n);
  };
  for (std::size_t k = 0; k < moving.size();) {
    const std::size_t i = moving[k];
    if (k + 1 < moving.size() && pairs(i) && pairs(moving[k + 1])) {
      const std::size_t j = moving[k + 1];
      bool done[2];
      roughSteps(coefficients, {z[i], z[j]}, {sums[i], sums[j]},
                 {&steps[k], &steps[k + 1]}, done);
      for (int l = 0; l < 2; ++l) {
        if (!done[l]) {
          aberthStep(coefficients, z, moving[k + l], sums[moving[k + l]], true,
                     sweep.suits, steps[k + l]);
        }
      }
      k += 2;
    } else {
      aberthStep(coefficients, z, i, sums[i], sweep.rough[i] != 0, sweep.suits,
                 steps[k]);
      ++k;
    }
  }
}

}  // namespace polyroots
