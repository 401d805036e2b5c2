// The double answer of an integer polynomial, scaled into range exactly,
// as the starts of the refinement.
#include "exact/double_start.h"

#include <flint/fmpq.h>
#include <flint/fmpz.h>
#include <flint/fmpz_poly.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <numeric>
#include <vector>

#include "exact/root_refinement.h"

namespace polyroots {

namespace {

// Coefficients whose magnitudes lie below 2^kPlainBits go to the engines as
// they are, which keeps the double answer the one the double entry gives.
constexpr slong kPlainBits = 1000;
// Scaled coefficients are centred about 2^0, the largest below 2^kTopBits.
constexpr slong kTopBits = 1000;
// The bits beyond those asked to which the roots of g are refined where
// f(x) = g(x^d), with those of f's order: their d-th roots are then as
// close to f's roots as f's disks must be small, and f's refinement has
// only to prove them.
constexpr slong kPowerGuardBits = 8;
// The bits to which the roots of g are refined first: starts far from their
// roots take many steps, in which those that have converged would otherwise
// be taken on to all the bits.
constexpr slong kApartBits = 128;

// The roots of q(y) = 2^t f(2^s y): s, and the doubles of q.
struct ScaledDoubles {
  slong rootExponent = 0;
  std::vector<double> coefficients;  // highest order first
};

ScaledDoubles scaledDoubles(const fmpz_poly_t f) {
  const slong n = fmpz_poly_degree(f);
  slong largest = 0;
  for (slong k = 0; k <= n; ++k) {
    largest = std::max(
        largest, static_cast<slong>(fmpz_bits(fmpz_poly_get_coeff_ptr(f, k))));
  }
  ScaledDoubles scaled;
  slong shift = 0;
  if (largest > kPlainBits) {
    const slong low = static_cast<slong>(fmpz_bits(f->coeffs));
    const slong high = static_cast<slong>(fmpz_bits(f->coeffs + n));
    scaled.rootExponent = (low - high) / n;
    slong top = 0;
    for (slong k = 0; k <= n; ++k) {
      if (fmpz_is_zero(f->coeffs + k)) continue;
      top = std::max(top, static_cast<slong>(fmpz_bits(f->coeffs + k)) +
                              k * scaled.rootExponent);
    }
    shift = kTopBits - top;
  }
  scaled.coefficients.resize(static_cast<std::size_t>(n) + 1);
  for (slong k = 0; k <= n; ++k) {
    slong exponent = 0;
    const double mantissa = fmpz_get_d_2exp(&exponent, f->coeffs + k);
    scaled.coefficients[static_cast<std::size_t>(n - k)] = std::ldexp(
        mantissa,
        static_cast<int>(std::clamp<slong>(
            exponent + k * scaled.rootExponent + shift, -100000, 100000)));
  }
  return scaled;
}

// n points on the unit circle, turned off the axes: times the geometric mean
// of the roots' magnitudes, the starts where the engines found none.
std::vector<std::complex<double>> circleStarts(std::size_t n) {
  std::vector<std::complex<double>> starts(n);
  for (std::size_t j = 0; j < n; ++j) {
    const double angle = 2 * std::numbers::pi *
                             (static_cast<double>(j) + 0.25) /
                             static_cast<double>(n) +
                         0.4;
    starts[j] = std::polar(1.0, angle);
  }
  return starts;
}

// The integer s nearest the mean m = -a_{n-1} / (n a_n) of the roots of f,
// where the roots lie farther from 0 than from m: |m|^2 above their
// spread |(sum of r^2) / n - m^2|, with sum of r^2 = e1^2 - 2 e2 from the
// coefficients. 0 otherwise, or where the order is below 2. Where the
// roots lie off 0 together, as (x - 1) ... (x - 100), the doubles of
// f(y + s) are far better conditioned than those of f, and their answer a
// far better start.
void centringShift(fmpz_t shift, const fmpz_poly_t f) {
  fmpz_zero(shift);
  const slong n = fmpz_poly_degree(f);
  if (n < 2) return;
  fmpq_t mean;
  fmpq_t squares;
  fmpq_t spread;
  fmpq_init(mean);
  fmpq_init(squares);
  fmpq_init(spread);
  // e1 = -a_{n-1} / a_n, e2 = a_{n-2} / a_n.
  fmpq_set_fmpz_frac(mean, f->coeffs + n - 1, f->coeffs + n);
  fmpq_neg(mean, mean);
  fmpq_mul(squares, mean, mean);
  fmpq_set_fmpz_frac(spread, f->coeffs + n - 2, f->coeffs + n);
  fmpq_mul_2exp(spread, spread, 1);
  fmpq_sub(squares, squares, spread);
  fmpz_t order;
  fmpz_init_set_si(order, n);
  fmpq_div_fmpz(squares, squares, order);
  fmpq_div_fmpz(mean, mean, order);
  fmpz_clear(order);
  fmpq_mul(spread, mean, mean);
  fmpq_sub(squares, squares, spread);
  fmpq_abs(squares, squares);
  if (fmpq_cmp(spread, squares) > 0) {
    // The nearest integer: floor(m + 1/2).
    fmpz_mul_2exp(fmpq_numref(mean), fmpq_numref(mean), 1);
    fmpz_add(fmpq_numref(mean), fmpq_numref(mean), fmpq_denref(mean));
    fmpz_mul_2exp(fmpq_denref(mean), fmpq_denref(mean), 1);
    fmpz_fdiv_q(shift, fmpq_numref(mean), fmpq_denref(mean));
  }
  fmpq_clear(spread);
  fmpq_clear(squares);
  fmpq_clear(mean);
}

// The double answer of f itself, and whether the engine found it (rather
// than the circle giving the starts).
DoubleAnswer unshiftedStart(const fmpz_poly_t f, const Options& options,
                            bool& found) {
  const ScaledDoubles scaled = scaledDoubles(f);
  Options doubleOptions = options;
  doubleOptions.bounds = false;
  doubleOptions.consoleRules = false;
  Solution solution = solve(scaled.coefficients, doubleOptions);
  if (solution.status == Status::invalidInput &&
      solution.reason == Reason::wrongOrder) {
    return {std::nullopt, std::move(solution)};
  }
  if (solution.status != Status::solved) {
    doubleOptions.engine = Engine::aberth;
    solution = solve(scaled.coefficients, doubleOptions);
  }
  found = solution.status == Status::solved;
  DoubleStart start{BallVector(static_cast<std::size_t>(fmpz_poly_degree(f))),
                    solution.engine};
  const std::vector<std::complex<double>> roots =
      solution.status == Status::solved ? solution.roots
                                        : circleStarts(start.centres.size());
  slong rootExponent = scaled.rootExponent;
  if (solution.status != Status::solved) {
    start.engine = Engine::aberth;
    const slong n = fmpz_poly_degree(f);
    rootExponent = (static_cast<slong>(fmpz_bits(f->coeffs)) -
                    static_cast<slong>(fmpz_bits(f->coeffs + n))) /
                   n;
  }
  constexpr double kLargest = std::numeric_limits<double>::max();
  for (std::size_t j = 0; j < roots.size(); ++j) {
    // A root beyond the range of a double has an infinite part.
    const double re = std::clamp(roots[j].real(), -kLargest, kLargest);
    const double im = std::clamp(roots[j].imag(), -kLargest, kLargest);
    acb_set_d_d(start.centres[j], re, im);
    acb_mul_2exp_si(start.centres[j], start.centres[j], rootExponent);
  }
  return {std::move(start), Solution{}};
}

DoubleAnswer centredStart(const fmpz_poly_t f, const Options& options) {
  bool found = false;
  fmpz_t shift;
  fmpz_init(shift);
  centringShift(shift, f);
  if (!fmpz_is_zero(shift)) {
    fmpz_poly_t shifted;
    fmpz_poly_init(shifted);
    fmpz_poly_taylor_shift(shifted, f, shift);
    DoubleAnswer answer = unshiftedStart(shifted, options, found);
    fmpz_poly_clear(shifted);
    if (found) {
      BallVector& centres = answer.start->centres;
      for (std::size_t j = 0; j < centres.size(); ++j) {
        arb_add_fmpz(acb_realref(centres[j]), acb_realref(centres[j]), shift,
                     ARF_PREC_EXACT);
      }
      fmpz_clear(shift);
      return answer;
    }
  }
  fmpz_clear(shift);
  return unshiftedStart(f, options, found);
}

// The largest d with f(x) = g(x^d): the gcd of the orders of f's nonzero
// coefficients (1 where there is none but the constant).
slong powerStep(const fmpz_poly_t f) {
  const slong n = fmpz_poly_degree(f);
  slong d = 0;
  for (slong k = 1; k <= n; ++k) {
    if (!fmpz_is_zero(f->coeffs + k)) d = std::gcd(d, k);
  }
  return std::max<slong>(d, 1);
}

}  // namespace

DoubleAnswer doubleStart(const fmpz_poly_t f, const Options& options,
                         slong relativeBits) {
  // Bairstow's engine answers f itself, so that an order it rejects stays
  // rejected.
  const slong d = options.engine == Engine::bairstow ? 1 : powerStep(f);
  if (d == 1) return centredStart(f, options);
  // f(x) = g(x^d): the roots of g, of order n / d, refined to bits, and
  // their d-th roots; g is square-free where f is.
  const slong n = fmpz_poly_degree(f);
  const slong bits = relativeBits +
                     static_cast<slong>(std::bit_width(static_cast<ulong>(n))) +
                     kPowerGuardBits;
  fmpz_poly_t g;
  fmpz_poly_init(g);
  for (slong k = 0; k <= n / d; ++k) {
    fmpz_poly_set_coeff_fmpz(g, k, f->coeffs + k * d);
  }
  DoubleAnswer answer = centredStart(g, options);
  bool refined = false;
  MagnitudeVector radii(static_cast<std::size_t>(n / d));
  if (answer.start) {
    refined = refineRoots(g, answer.start->centres, radii,
                          RefinementGoal{.relativeBits = kApartBits}) &&
              refineRoots(g, answer.start->centres, radii,
                          RefinementGoal{.relativeBits = bits,
                                         .startBits = kApartBits});
  }
  fmpz_poly_clear(g);
  if (!refined) return centredStart(f, options);
  DoubleStart start{BallVector(static_cast<std::size_t>(n)),
                    answer.start->engine, bits};
  acb_t turn;
  acb_init(turn);
  acb_unit_root(turn, static_cast<ulong>(d), bits + 64);
  for (std::size_t j = 0; j < answer.start->centres.size(); ++j) {
    acb_ptr first = start.centres[j * static_cast<std::size_t>(d)];
    acb_root_ui(first, answer.start->centres[j], static_cast<ulong>(d),
                bits + 64);
    for (slong i = 1; i < d; ++i) {
      acb_mul(first + i, first + i - 1, turn, bits + 64);
    }
    for (slong i = 0; i < d; ++i) acb_get_mid(first + i, first + i);
  }
  acb_clear(turn);
  return {std::move(start), Solution{}};
}

}  // namespace polyroots
