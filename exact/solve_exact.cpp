// The exact solve: the double answer of the doubles nearest to the exact
// coefficients, brought into range by an exact power-of-two change of
// variable where needed, with every disk proven in ball arithmetic on the
// exact coefficients; with multiplicity, the same for each square-free
// factor. Real and complex coefficients alike, the complex ones by the
// double solve for complex coefficients.
#include <fmpq_poly.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exact/complex_square_free.h"
#include "exact/digits_solve.h"
#include "exact/exact_polynomial.h"
#include "exact/exact_polynomial_solve.h"
#include "exact/gaussian_polynomial.h"
#include "exact/input_rejection.h"
#include "exact/integer_polynomial.h"
#include "exact/real_roots.h"
#include "exact/reported_disks.h"
#include "exact/square_free.h"
#include "exact/weierstrass_disks.h"
#include "polyroots/exact.h"

namespace polyroots {

namespace {

// The double answer for one polynomial: the roots of q(y) = 2^t p(2^s y) in
// doubles, those of p being 2^s times them.
struct DoubleAnswer {
  Solution solution;
  long exponent = 0;  // s
};

DoubleAnswer doubleAnswer(const ExactPolynomial& p, const Options& options) {
  const NearestDoubles nearest = nearestDoubles(p);
  Options doubleOptions = options;
  doubleOptions.bounds = false;
  doubleOptions.consoleRules = false;
  return {solve(nearest.coefficients, doubleOptions), nearest.rootExponent};
}

DoubleAnswer doubleAnswer(const GaussianRationalPolynomial& p,
                          const Options& options) {
  const NearestComplexDoubles nearest = nearestDoubles(p);
  Options doubleOptions = options;
  doubleOptions.bounds = false;
  doubleOptions.consoleRules = false;
  return {solve(nearest.coefficients, doubleOptions), nearest.rootExponent};
}

// The roots 2^s y as their nearest doubles, for an answer without disks.
void addScaledRoots(ExactSolution& solution, const DoubleAnswer& answer) {
  for (const std::complex<double> y : answer.solution.roots) {
    const int s = static_cast<int>(answer.exponent);
    const std::complex<double> x(std::ldexp(y.real(), s),
                                 std::ldexp(y.imag(), s));
    solution.roots.push_back(x);
    solution.beyondRange.push_back(!std::isfinite(x.real()) ||
                                   !std::isfinite(x.imag()));
  }
}

void takeReported(ExactSolution& solution, ReportedRoots reported) {
  solution.roots = std::move(reported.roots);
  solution.radii = std::move(reported.radii);
  solution.clusters = std::move(reported.clusters);
  solution.beyondRange = std::move(reported.beyondRange);
}

// Each root as often as its multiplicity: the double answer of the whole
// polynomial, its disks proven on the polynomial without its roots at zero,
// whose disks have radius 0.
template <typename Polynomial>
ExactSolution everyRoot(const Polynomial& p, const Options& options) {
  const DoubleAnswer answer = doubleAnswer(p, options);
  const Solution& found = answer.solution;
  if (found.status != Status::solved) {
    return rejected<ExactSolution>(found.status, found.reason, found.message);
  }
  ExactSolution solution;
  solution.status = Status::solved;
  solution.engine = found.engine;
  if (!options.bounds) {
    addScaledRoots(solution, answer);
    return solution;
  }
  // The roots the answer has at exactly zero stand for those of p, whose
  // disks are the points themselves; the rest are proven on p / x^m.
  long m = zeroRoots(p);
  std::vector<std::size_t> zeros;
  std::vector<std::size_t> others;
  for (std::size_t j = 0; j < found.roots.size(); ++j) {
    const bool zero = found.roots[j] == std::complex<double>(0.0, 0.0);
    (zero && static_cast<long>(zeros.size()) < m ? zeros : others).push_back(j);
  }
  if (static_cast<long>(zeros.size()) < m) {
    others.insert(others.end(), zeros.begin(), zeros.end());
    zeros.clear();
    m = 0;
  }
  const auto f = primitiveMultiple(shiftedRight(p, m));
  std::vector<std::complex<double>> approximations;
  for (const std::size_t j : others) approximations.push_back(found.roots[j]);
  const RootDisks atZero(zeros.size());
  const RootDisks elsewhere =
      weierstrassDisks(view(f), approximations, answer.exponent);
  const RootDisks* parts[] = {&atZero, &elsewhere};
  ReportedRoots reported = reportedRoots(parts);
  // Back in the answer's order.
  std::vector<std::size_t> places = zeros;
  places.insert(places.end(), others.begin(), others.end());
  ReportedRoots ordered;
  const std::size_t n = places.size();
  ordered.roots.resize(n);
  ordered.radii.resize(n);
  ordered.clusters.resize(n);
  ordered.beyondRange.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    ordered.roots[places[k]] = reported.roots[k];
    ordered.radii[places[k]] = reported.radii[k];
    ordered.clusters[places[k]] = reported.clusters[k];
    ordered.beyondRange[places[k]] = reported.beyondRange[k];
  }
  takeReported(solution, std::move(ordered));
  return solution;
}

// The distinct roots in the order Options::sort asks for, everything
// parallel to them moved along; stable, so that equal keys keep the
// factors' order. Each factor's double answer is sorted already, but the
// factors follow one another.
void sortDistinct(ExactSolution& solution, Sort sort) {
  if (sort == Sort::engine) return;
  const auto key = [sort](std::complex<double> z) {
    return sort == Sort::real ? std::pair(z.real(), z.imag())
                              : std::pair(std::abs(z), std::arg(z));
  };
  std::vector<std::size_t> order(solution.roots.size());
  for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) {
                     return key(solution.roots[a]) < key(solution.roots[b]);
                   });
  const auto permuted = [&order](auto& values) {
    if (values.empty()) return;
    auto copy = values;
    for (std::size_t j = 0; j < order.size(); ++j) values[j] = copy[order[j]];
  };
  permuted(solution.roots);
  permuted(solution.radii);
  permuted(solution.clusters);
  permuted(solution.beyondRange);
  permuted(solution.multiplicities);
  permuted(solution.real);
}

// Each distinct root once: the double answers of the square-free factors,
// the highest multiplicity first, each factor's disks proven on it.
template <typename Polynomial>
ExactSolution distinctRoots(const Polynomial& p, const Options& options) {
  ExactSolution solution;
  solution.status = Status::solved;
  std::vector<RootDisks> disks;
  long largestOrder = 0;
  for (const auto& factor : squareFreeFactors(p)) {
    const DoubleAnswer answer =
        doubleAnswer(rationalCopy(factor.factor), options);
    const Solution& found = answer.solution;
    if (found.status != Status::solved) {
      return rejected<ExactSolution>(found.status, found.reason, found.message);
    }
    const long order = orderOf(view(factor.factor));
    if (order > largestOrder) {
      largestOrder = order;
      solution.engine = found.engine;
    }
    addScaledRoots(solution, answer);
    solution.multiplicities.insert(solution.multiplicities.end(),
                                   found.roots.size(),
                                   static_cast<int>(factor.multiplicity));
    if (options.bounds) {
      disks.push_back(
          weierstrassDisks(view(factor.factor), found.roots, answer.exponent));
    }
  }
  if (options.bounds) {
    std::vector<const RootDisks*> parts;
    for (const RootDisks& part : disks) parts.push_back(&part);
    takeReported(solution, reportedRoots(parts));
  }
  sortDistinct(solution, options.sort);
  return solution;
}

// The roots to the digits asked for, with their nearest doubles.
template <typename Polynomial>
ExactSolution rootsToDigits(const Polynomial& p, const ExactOptions& options) {
  DigitsSolution found =
      solveToDigits(p, options.digits, options.options, options.multiplicity);
  if (found.status != Status::solved) {
    return rejected<ExactSolution>(found.status, found.reason,
                                   std::move(found.message));
  }
  ExactSolution solution;
  solution.status = Status::solved;
  solution.engine = found.engine;
  for (const PrintedRoot& root : found.roots) {
    solution.roots.emplace_back(std::strtod(root.real.c_str(), nullptr),
                                std::strtod(root.imag.c_str(), nullptr));
    // The nearest double may lie below the text: one step up covers it.
    const double radius = std::strtod(root.radius.c_str(), nullptr);
    solution.radii.push_back(
        radius == 0.0
            ? 0.0
            : std::nextafter(radius, std::numeric_limits<double>::infinity()));
    solution.beyondRange.push_back(
        !std::isfinite(solution.roots.back().real()) ||
        !std::isfinite(solution.roots.back().imag()));
    solution.realParts.push_back(root.real);
    solution.imagParts.push_back(root.imag);
    solution.radiusTexts.push_back(root.radius);
  }
  solution.clusters = std::move(found.clusters);
  solution.multiplicities = std::move(found.multiplicities);
  // Each distinct root once: its disk meets no other, so its group is
  // itself, as in the double answer with multiplicity.
  if (options.multiplicity) {
    solution.clusters.assign(solution.roots.size(), 1);
  }
  return solution;
}

ExactSolution solvePolynomial(const ExactPolynomial& p,
                              const ExactOptions& options) {
  if (options.digits > 0) return rootsToDigits(p, options);
  if (options.realOnly) return classifiedRoots(p, options);
  if (options.classify) {
    ExactSolution solution = classifiedRoots(p, options);
    sortDistinct(solution, options.options.sort);
    return solution;
  }
  return options.multiplicity ? distinctRoots(p, options.options)
                              : everyRoot(p, options.options);
}

// Complex coefficients: as solvePolynomial, without classification, which
// tells real roots by the conjugate pairs of real coefficients.
ExactSolution solveComplexPolynomial(const GaussianRationalPolynomial& p,
                                     const ExactOptions& options) {
  if (options.classify || options.realOnly) {
    return rejected<ExactSolution>(
        Status::invalidInput, Reason::notReal,
        "Complex coefficients have no real roots told apart: "
        "that takes the conjugate pairs of real ones.");
  }
  if (options.digits > 0) return rootsToDigits(p, options);
  return options.multiplicity ? distinctRoots(p, options.options)
                              : everyRoot(p, options.options);
}

// Why coefficients of this count and highest coefficient cannot be solved,
// with the messages of the double solve; nothing when they can.
std::optional<ExactSolution> rejection(std::size_t count, bool highestIsZero,
                                       const Options& options) {
  if (std::optional<Rejection> why = orderRejection(count, highestIsZero)) {
    return rejected<ExactSolution>(*std::move(why));
  }
  const long long n = static_cast<long long>(count) - 1;
  if (options.engine == Engine::bairstow && n > kMaxOrder) {
    return rejected<ExactSolution>(
        Status::invalidInput, Reason::wrongOrder,
        "Invalid order: n = " + std::to_string(n) +
            " (Bairstow's engine solves orders 1 to " +
            std::to_string(kMaxOrder) + ")");
  }
  return std::nullopt;
}

}  // namespace

ExactSolution solveExact(std::span<const std::string> coefficientWords,
                         const ExactOptions& options) {
  // Every word is read before the order is looked at, so that a lone word
  // that is no number is named as such.
  GaussianReading reading = readExactComplexPolynomial(coefficientWords);
  if (reading.reason != Reason::none) {
    return rejected<ExactSolution>(Status::invalidInput, reading.reason,
                                   std::move(reading.message));
  }
  const std::size_t count = coefficientWords.size();
  const bool highestIsZero =
      count > 0 && reading.polynomial.order() != static_cast<long>(count) - 1;
  if (auto rejected = rejection(count, highestIsZero, options.options)) {
    return *std::move(rejected);
  }
  return reading.polynomial.isReal()
             ? solvePolynomial(reading.polynomial.real, options)
             : solveComplexPolynomial(reading.polynomial, options);
}

ExactSolution solveExactPolynomial(const ExactPolynomial& p,
                                   const ExactOptions& options) {
  const std::size_t count =
      static_cast<std::size_t>(std::max(p.order(), 0L)) + 1;
  if (auto rejected = rejection(count, false, options.options)) {
    return *std::move(rejected);
  }
  return solvePolynomial(p, options);
}

ExactSolution solveExactPolynomial(const GaussianRationalPolynomial& p,
                                   const ExactOptions& options) {
  if (p.isReal()) return solveExactPolynomial(p.real, options);
  const std::size_t count =
      static_cast<std::size_t>(std::max(p.order(), 0L)) + 1;
  if (auto rejected = rejection(count, false, options.options)) {
    return *std::move(rejected);
  }
  return solveComplexPolynomial(p, options);
}

ExactSolution solveExact(std::span<const double> coefficients,
                         const ExactOptions& options) {
  if (std::optional<Rejection> why = valueRejection(coefficients)) {
    return rejected<ExactSolution>(*std::move(why));
  }
  const bool highestIsZero = !coefficients.empty() && coefficients[0] == 0.0;
  if (auto rejected =
          rejection(coefficients.size(), highestIsZero, options.options)) {
    return *std::move(rejected);
  }
  return solvePolynomial(exactFromDoubles(coefficients), options);
}

ExactSolution solveExact(std::span<const std::complex<double>> coefficients,
                         const ExactOptions& options) {
  if (std::optional<Rejection> why = valueRejection(coefficients)) {
    return rejected<ExactSolution>(*std::move(why));
  }
  const bool highestIsZero =
      !coefficients.empty() && coefficients[0] == std::complex<double>(0.0);
  if (auto rejected =
          rejection(coefficients.size(), highestIsZero, options.options)) {
    return *std::move(rejected);
  }
  const GaussianRationalPolynomial p = exactFromDoubles(coefficients);
  return p.isReal() ? solvePolynomial(p.real, options)
                    : solveComplexPolynomial(p, options);
}

}  // namespace polyroots
