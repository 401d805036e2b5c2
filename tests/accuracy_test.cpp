// Inclusion disks and the polish, checked on polynomials multiplied out from
// known roots. Every root and every product below is a small integer or a
// dyadic fraction, so the coefficients are exact and the known roots are
// the true roots of the polynomial solved.
#include <gtest/gtest.h>

#include <bit>
#include <boost/multiprecision/cpp_complex.hpp>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "accuracy/inclusion_disks.h"
#include "accuracy/polish.h"
#include "accuracy/polynomial_value.h"
#include "polyroots/polyroots.h"
#include "root_bits.h"

namespace polyroots {
namespace {

using Complex = std::complex<double>;

// The product of these polynomials, each highest order first.
std::vector<double> product(const std::vector<std::vector<double>>& factors) {
  std::vector<double> p = {1.0};
  for (const std::vector<double>& factor : factors) {
    std::vector<double> next(p.size() + factor.size() - 1, 0.0);
    for (std::size_t i = 0; i < p.size(); ++i) {
      for (std::size_t j = 0; j < factor.size(); ++j) {
        next[i + j] += p[i] * factor[j];
      }
    }
    p = next;
  }
  return p;
}

// The monic polynomial with these roots, highest order first. A complex root
// stands for itself and its conjugate, so its factor is x^2 - 2re x + |z|^2.
std::vector<double> multipliedOut(const std::vector<Complex>& roots) {
  std::vector<std::vector<double>> factors;
  for (const Complex& z : roots) {
    if (z.imag() == 0.0) {
      factors.push_back({1.0, -z.real()});
    } else {
      factors.push_back({1.0, -2.0 * z.real(), std::norm(z)});
    }
  }
  return product(factors);
}

// Every root counted with multiplicity, conjugates included.
std::vector<Complex> allRoots(const std::vector<Complex>& roots) {
  std::vector<Complex> all;
  for (const Complex& z : roots) {
    all.push_back(z);
    if (z.imag() != 0.0) all.push_back(std::conj(z));
  }
  return all;
}

bool inDisk(Complex x, Complex centre, double radius) {
  return std::abs(x - centre) <= radius;
}

// Checks what the disks claim against the true roots: each disk holds one,
// and the disks of a group hold exactly as many as the group has disks.
void expectDisksHoldTrueRoots(const Solution& solution,
                              const std::vector<Complex>& trueRoots,
                              const char* name) {
  const std::size_t n = solution.roots.size();
  ASSERT_EQ(solution.radii.size(), n) << name;
  ASSERT_EQ(solution.clusters.size(), n) << name;
  for (std::size_t i = 0; i < n; ++i) {
    bool holdsOne = false;
    for (const Complex& x : trueRoots) {
      holdsOne = holdsOne || inDisk(x, solution.roots[i], solution.radii[i]);
    }
    EXPECT_TRUE(holdsOne) << name << ": disk " << i << " around "
                          << solution.roots[i] << " radius "
                          << solution.radii[i];
    // The group of disk i: the disks whose group has disk i's size and
    // which reach it through disks that meet.
    std::vector<bool> inGroup(n, false);
    inGroup[i] = true;
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t k = 0; k < n && !inGroup[j]; ++k) {
          if (inGroup[k] && std::abs(solution.roots[j] - solution.roots[k]) <=
                                solution.radii[j] + solution.radii[k]) {
            inGroup[j] = grew = true;
          }
        }
      }
    }
    int members = 0;
    for (bool member : inGroup) members += member;
    EXPECT_EQ(members, solution.clusters[i]) << name << ": disk " << i;
    int held = 0;
    for (const Complex& x : trueRoots) {
      bool inUnion = false;
      for (std::size_t j = 0; j < n; ++j) {
        inUnion = inUnion || (inGroup[j] &&
                              inDisk(x, solution.roots[j], solution.radii[j]));
      }
      held += inUnion;
    }
    EXPECT_EQ(held, solution.clusters[i]) << name << ": disk " << i;
  }
}

// The multiplicity of the true root nearest to z.
int multiplicityNear(Complex z, const std::vector<Complex>& trueRoots) {
  Complex nearest = trueRoots[0];
  for (const Complex& x : trueRoots) {
    if (std::abs(x - z) < std::abs(nearest - z)) nearest = x;
  }
  int count = 0;
  for (const Complex& x : trueRoots) count += x == nearest;
  return count;
}

// Radii for the roots as found; a test that polishes says so.
// Bairstow's roots, whose disks these tests examine, unpolished.
Options withBounds() {
  Options options;
  options.engine = Engine::bairstow;
  options.bounds = true;
  options.polish = false;
  return options;
}

struct KnownRoots {
  const char* name;
  std::vector<Complex> roots;  // complex roots stand for their pair
  // Each disk's group is the multiplicity of its root; otherwise only the
  // claims themselves are checked, as roots this close may share a group.
  bool groupsAreMultiplicities;
};

const KnownRoots kKnownRoots[] = {
    {"distinct real and complex", {1, -2, 3, 0.5, {1, 2}, {-3, 0.25}}, true},
    {"triple root (x - 1)^3 (x + 2)", {1, 1, 1, -2}, true},
    {"double pair (x^2 + 1)^2 (x - 3)", {{0, 1}, {0, 1}, 3}, true},
    {"double root of a quadratic", {1.5, 1.5}, true},
    {"double root among others", {2, 2, -1, 5, {0, 3}}, true},
    {"cluster around 1", {1, 1 + 0x1p-12, 1 - 0x1p-12, -3, 4}, false},
    {"widely spread", {0x1p-10, 1, 0x1p10, -0x1p20, {0x1p5, 0x1p6}}, true},
    // Found only to about 1e-5, as the factors' remainders are accepted
    // below a fixed size: the disks form one group that says so.
    {"tiny", {0x1p-30, -0x3p-30, 0x5p-31, {0x1p-29, 0x1p-30}}, false},
    {"Wilkinson order 10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
};

using Complex50 = boost::multiprecision::cpp_complex_50;
using Real50 = boost::multiprecision::cpp_bin_float_50;

// x * 2^exponent exactly, in 50 digits: brought within 1 to 2^64 by exact
// scalings, x's 64-bit significand is the sum of two doubles.
Real50 exactly(const Extended& x, long long exponent) {
  Extended scaled = x;
  while (scaled != Extended(0) && magnitude(scaled) < Extended(1)) {
    scaled = scaledByPowerOfTwo(scaled, 64);
    exponent -= 64;
  }
  while (!(magnitude(scaled) < scaledByPowerOfTwo(Extended(1), 64))) {
    scaled = scaledByPowerOfTwo(scaled, -64);
    exponent += 64;
  }
  const double high = toDouble(scaled);
  const double low = toDouble(scaled - Extended(high));
  return ldexp(Real50(high) + low, static_cast<int>(exponent));
}

// p(z) in 50 digits, exact for these coefficients and points.
Complex50 valueIn50Digits(const std::vector<double>& coefficients, Complex z) {
  const Complex50 x(z.real(), z.imag());
  Complex50 p(coefficients[0]);
  for (std::size_t k = 1; k < coefficients.size(); ++k)
    p = p * x + coefficients[k];
  return p;
}

// Close pairs of roots, real and complex, with exact coefficients: (x^2 - 2)
// (x^2 - 2 - 2^-16)(x - 5)(x + 7)(x^2 - 2x + 2)(x^2 - 2x + 2 + 2^-20). Near
// each, the rounding errors of Horner's rule exceed |p| many times over; the
// bound on |p| is within one part in a thousand of it, above it, at the
// doubles nearest to each root and a few units around them.
TEST(PolynomialValue, BoundNearIllConditionedRootsIsWithinAThousandthOfIt) {
  const std::vector<double> coefficients = product({{1, 0, -2},
                                                    {1, 0, -2 - 0x1p-16},
                                                    {1, -5},
                                                    {1, 7},
                                                    {1, -2, 2},
                                                    {1, -2, 2 + 0x1p-20}});
  const double rootTwo = std::sqrt(2.0);
  const double nearRootTwo = std::sqrt(2.0 + 0x1p-16);
  const double rootOnePlus = std::sqrt(1.0 + 0x1p-20);
  const Complex nearRoots[] = {rootTwo,          -rootTwo,
                               nearRootTwo,      -nearRootTwo,
                               {1, rootOnePlus}, {1, -rootOnePlus}};
  for (const Complex& root : nearRoots) {
    for (int units : {-3, -1, 0, 1, 3}) {
      // A few units off the real part of a real root, the imaginary part of
      // a complex one.
      auto nudged = [units](double v) { return v + units * 0x1p-52 * v; };
      const Complex at{root.imag() == 0.0 ? nudged(root.real()) : root.real(),
                       nudged(root.imag())};
      const ScaledMagnitude bound = scaledMagnitudeAbove(coefficients, at);
      const double above =
          toDouble(scaledByPowerOfTwo(bound.fraction, bound.exponent));
      const double exact =
          static_cast<double>(abs(valueIn50Digits(coefficients, at)));
      EXPECT_GE(above, exact) << at;
      EXPECT_LE(above, exact * (1 + 1e-3)) << at;
    }
  }
  // At an exact root the bound is far below any rounding of Horner's rule.
  const ScaledMagnitude atRoot = scaledMagnitudeAbove(coefficients, {1, 1});
  EXPECT_LT(toDouble(scaledByPowerOfTwo(atRoot.fraction, atRoot.exponent)),
            1e-29);
}

// Random integer polynomials with their roots scaled by 2^s, at the roots
// found and a few units from them, where the plain evaluation's bound stands
// (order 40 is never compensated), where the compensated one takes over,
// and where the partial sums are scaled against overflow (roots near 2^15,
// coefficients up to 2^1000): the bound on |p| is at least |p|, and it is
// the same, bit for bit, at the conjugate point, which the disks rely on to
// evaluate each conjugate pair once.
TEST(PolynomialValue, BoundHoldsNearRootsAndIsTheSameAtTheConjugate) {
  struct Case {
    int order;
    int lead;   // the highest coefficient's power of two
    int scale;  // s
  };
  const Case cases[] = {{5, 0, 0},     {12, 0, 0},    {20, 0, 0},
                        {40, 0, 0},    {20, 700, 15}, {20, -700, -15},
                        {12, -1000, 0}};
  std::mt19937_64 engine(15);
  for (const Case& c : cases) {
    std::vector<double> coefficients(c.order + 1);
    for (int k = 0; k <= c.order; ++k) {
      const int digit = static_cast<int>(engine() % 19) - 9;
      coefficients[k] =
          std::ldexp(digit == 0 ? 1 : digit, c.lead + c.scale * k);
    }
    Options options;
    options.engine = Engine::aberth;
    options.polish = false;
    const Solution solution = solve(coefficients, options);
    ASSERT_EQ(solution.status, Status::solved) << c.order << " " << c.scale;
    for (const Complex& root : solution.roots) {
      for (int units : {-3, 0, 1}) {
        auto nudged = [units](double v) { return v + units * 0x1p-52 * v; };
        const Complex at{nudged(root.real()), nudged(root.imag())};
        const ScaledMagnitude bound = scaledMagnitudeAbove(coefficients, at);
        const Real50 exact = abs(valueIn50Digits(coefficients, at));
        EXPECT_GE(exactly(bound.fraction, bound.exponent), exact)
            << "order " << c.order << " scale " << c.scale << " at " << at;
        const ScaledMagnitude mirrored =
            scaledMagnitudeAbove(coefficients, std::conj(at));
        EXPECT_TRUE(mirrored.fraction == bound.fraction &&
                    mirrored.exponent == bound.exponent)
            << "order " << c.order << " scale " << c.scale << " at " << at;
      }
    }
  }
}

TEST(InclusionDisks, HoldTheTrueRootsInGroupsOfTheRightSize) {
  for (const KnownRoots& c : kKnownRoots) {
    const std::vector<Complex> trueRoots = allRoots(c.roots);
    const std::vector<double> coefficients = multipliedOut(c.roots);
    for (bool polish : {false, true}) {
      Options options = withBounds();
      options.polish = polish;
      const Solution solution = solve(coefficients, options);
      ASSERT_EQ(solution.status, Status::solved) << c.name;
      expectDisksHoldTrueRoots(solution, trueRoots, c.name);
      for (std::size_t i = 0; i < solution.roots.size(); ++i) {
        EXPECT_LT(solution.radii[i], 1e-3 * (1 + std::abs(solution.roots[i])))
            << c.name << ": root " << i;
        if (c.groupsAreMultiplicities) {
          EXPECT_EQ(solution.clusters[i],
                    multiplicityNear(solution.roots[i], trueRoots))
              << c.name << ": root " << i;
        }
      }
    }
  }
}

// A close pair among roots far from it, (x - 1/2)(x - 1/2 - 2^-30)(x + 5)
// (x - 6)(x + 7)(x^2 + 2x + 5), and a double root among others, (x - 2)^2
// (x + 3)(x - 4)(x^2 + 1): the group's disks, scaled as one block
// against the others, hold its two true roots and are smaller than the
// Braess-Hadeler disks' group (2.4e-9 and 7.3e-12).
TEST(InclusionDisks, GroupsApartFromTheRestGetTheBlockScaledRadii) {
  const struct {
    std::vector<Complex> roots;
    Complex groupNear;
    double below;
    Engine engine;
  } cases[] = {
      {{0.5, 0.5 + 0x1p-30, -5, 6, -7, {-1, 2}},
       0.5,
       1.7e-9,
       Engine::automatic},
      // Bairstow's method from the console's start finds the double root
      // as an exact pair.
      {{2, 2, -3, 4, {0, 1}}, 2, 3.7e-12, Engine::bairstow},
  };
  Options options;
  options.bounds = true;
  options.polish = false;
  for (const auto& c : cases) {
    options.engine = c.engine;
    const std::vector<Complex> trueRoots = allRoots(c.roots);
    std::vector<double> coefficients = multipliedOut(c.roots);
    const Solution solution = solve(coefficients, options);
    ASSERT_EQ(solution.status, Status::solved);
    expectDisksHoldTrueRoots(solution, trueRoots, "close pair");
    int grouped = 0;
    for (std::size_t i = 0; i < solution.roots.size(); ++i) {
      if (std::abs(solution.roots[i] - c.groupNear) > 1e-6) continue;
      ++grouped;
      EXPECT_EQ(solution.clusters[i], 2) << solution.roots[i];
      EXPECT_LT(solution.radii[i], c.below) << solution.roots[i];
    }
    EXPECT_EQ(grouped, 2);
  }
}

// Roots that no double holds: (x^2 - 2)(x^2 - 3)(x^2 + x + 1)(x^2 - x - 1)
// (x - 5)(x + 7).
const std::vector<double> kIrrational =
    product({{1, 0, -2}, {1, 0, -3}, {1, 1, 1}, {1, -1, -1}, {1, -5}, {1, 7}});

// The distance from z to the nearest true root of kIrrational, from the
// roots in 50 digits: the radii come within a few parts in 10^5 of it.
long double trueError(Complex z) {
  using Real50 = boost::multiprecision::cpp_bin_float_50;
  const Real50 two = sqrt(Real50(2));
  const Real50 three = sqrt(Real50(3));
  const Real50 five = sqrt(Real50(5));
  const Complex50 roots[] = {two,
                             -two,
                             three,
                             -three,
                             {-0.5, three / 2},
                             {-0.5, -three / 2},
                             (1 + five) / 2,
                             (1 - five) / 2,
                             Real50(5),
                             Real50(-7)};
  const Complex50 at(z.real(), z.imag());
  Real50 nearest = abs(at - roots[0]);
  for (const Complex50& x : roots) {
    const Real50 distance = abs(at - x);
    if (distance < nearest) nearest = distance;
  }
  return static_cast<long double>(nearest);
}

TEST(InclusionDisks, IsolatedRadiiAreWithinTwiceTheTrueError) {
  const Solution solution = solve(kIrrational, withBounds());
  ASSERT_EQ(solution.status, Status::solved);
  const int n = static_cast<int>(solution.roots.size());
  for (int i = 0; i < n; ++i) {
    const Complex z = solution.roots[i];
    ASSERT_EQ(solution.clusters[i], 1) << z;
    const long double error = trueError(z);
    EXPECT_GE(solution.radii[i], error) << z;
    // The true error may be far below a unit in the last place by luck, so
    // the radius is measured against the larger of the two.
    const long double ulp = 0x1p-52L * std::abs(z);
    EXPECT_LE(solution.radii[i], 2 * std::max(error, ulp)) << z;
  }
}

TEST(Polish, BringsIsolatedRootsToTheNearestDoublesWithoutWideningADisk) {
  const Solution found = solve(kIrrational, withBounds());
  Options options = withBounds();
  options.polish = true;
  const Solution polished = solve(kIrrational, options);
  ASSERT_EQ(found.status, Status::solved);
  ASSERT_EQ(polished.status, Status::solved);
  ASSERT_EQ(polished.roots.size(), found.roots.size());
  for (std::size_t i = 0; i < found.roots.size(); ++i) {
    const Complex z = polished.roots[i];
    // The disk of a root that stayed follows the others' new places, which
    // moves its radius in its last bits at most.
    const double widening = z == found.roots[i] ? 1 + 0x1p-40 : 1;
    EXPECT_LE(polished.radii[i], found.radii[i] * widening) << z;
    EXPECT_EQ(polished.clusters[i], 1) << z;
    // Within a unit in the last place of each part.
    EXPECT_LE(trueError(z), 0x1p-52L * std::abs(z)) << z;
    if (found.roots[i].imag() == 0.0) {
      EXPECT_EQ(z.imag(), 0.0) << z;
    }
  }
  // Pairs of conjugates stay exact conjugates.
  for (std::size_t i = 0; i < found.roots.size(); ++i) {
    for (std::size_t j = 0; j < found.roots.size(); ++j) {
      if (found.roots[j] == std::conj(found.roots[i])) {
        EXPECT_EQ(polished.roots[j], std::conj(polished.roots[i]));
      }
    }
  }
}

// A root's distance to the nearest root of the polynomial with exactly
// these coefficients, which Newton's method in 50 digits finds from the
// root itself: each case's roots are found far closer to their own true
// root than to any other.
double trueErrorOf(const std::vector<double>& coefficients, Complex z) {
  using Complex50 = boost::multiprecision::cpp_complex_50;
  const Complex50 start(z.real(), z.imag());
  Complex50 x = start;
  for (int step = 0; step < 100; ++step) {
    Complex50 p(coefficients[0]);
    Complex50 d(0);
    for (std::size_t k = 1; k < coefficients.size(); ++k) {
      d = d * x + p;
      p = p * x + coefficients[k];
    }
    x -= p / d;
  }
  return static_cast<double>(abs(x - start));
}

TEST(Polish, NeverMovesARootFurtherFromTheTrueRoot) {
  const std::vector<double> cases[] = {
      // Two roots 7e-8 apart, each found about 1e-9 off: a step whose
      // effect the error bound of p cannot tell from noise.
      {1, -2.9512772020768576, 2.5793165594180683, -0.5623031862630763},
      kIrrational,
      multipliedOut({1 + 0x1p-20, 1 - 0x1p-20, 1.5, {0.25, 2}}),
      {3, -7, 2, 9, -1, 4, 5},
  };
  for (const std::vector<double>& coefficients : cases) {
    Options options = withBounds();
    options.polish = false;
    const Solution found = solve(coefficients, options);
    options.polish = true;
    const Solution polished = solve(coefficients, options);
    ASSERT_EQ(found.status, Status::solved);
    ASSERT_EQ(polished.status, Status::solved);
    for (std::size_t i = 0; i < found.roots.size(); ++i) {
      if (found.clusters[i] != 1) continue;
      EXPECT_LE(trueErrorOf(coefficients, polished.roots[i]),
                trueErrorOf(coefficients, found.roots[i]))
          << "order " << coefficients.size() - 1 << ", root " << found.roots[i]
          << " polished to " << polished.roots[i];
    }
  }
}

TEST(Polish, LeavesRootsInGroupsAsFound) {
  const std::vector<Complex> roots = {2, 2, 2, -1, {0, 3}};
  const std::vector<double> coefficients = multipliedOut(roots);
  const Solution found = solve(coefficients, withBounds());
  Options options = withBounds();
  options.polish = true;
  const Solution polished = solve(coefficients, options);
  ASSERT_EQ(found.status, Status::solved);
  ASSERT_EQ(polished.status, Status::solved);
  int grouped = 0;
  for (std::size_t i = 0; i < found.roots.size(); ++i) {
    EXPECT_LE(polished.radii[i], found.radii[i]);
    if (found.clusters[i] > 1) {
      ++grouped;
      EXPECT_EQ(polished.roots[i], found.roots[i]);
    }
  }
  EXPECT_EQ(grouped, 3);
  expectDisksHoldTrueRoots(polished, allRoots(roots), "polished triple root");
}

TEST(InclusionDisks, ShowThatRootsOfATinyTailAreNotAccurate) {
  // x^3 + 1e-308 x^2 + 1e-308 x + 1e-308: the true roots lie near the cube
  // roots of -1e-308, about 2.2e-103 from zero, while the roots found are
  // about 1e-6. Each disk reaches past zero: no digit of the root is proven.
  // Bairstow's engine finds them; the automatic choice, seeing the disks,
  // takes the other engine's accurate roots.
  const std::vector<double> coefficients = {1, 1e-308, 1e-308, 1e-308};
  const Solution solution = solve(coefficients, withBounds());
  ASSERT_EQ(solution.status, Status::solved);
  ASSERT_EQ(solution.radii.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_GT(solution.radii[i], std::abs(solution.roots[i]))
        << solution.roots[i];
  }
}

TEST(InclusionDisks, RootsFoundAtZeroGetDisksOfTheRootsOwnSize) {
  // x^4 - 1e-60: the roots found are zeros, the true ones the four fourth
  // roots of 1e-60, at 1e-15 from zero. (The automatic choice takes the
  // other engine's roots instead.)
  const Solution solution =
      solve(std::vector<double>{1, 0, 0, 0, -1e-60}, withBounds());
  ASSERT_EQ(solution.status, Status::solved);
  for (std::size_t i = 0; i < solution.roots.size(); ++i) {
    ASSERT_EQ(solution.roots[i], 0.0);
    EXPECT_GE(solution.radii[i], 1e-15);
    EXPECT_LE(solution.radii[i], 1e-14);
    EXPECT_EQ(solution.clusters[i], 4);
  }
}

TEST(InclusionDisks, ApproximationsThatAreNotFiniteGetInfiniteRadii) {
  // (x - 1)(x - 2) with one approximation at infinity: no bound on |p| is
  // finite there, so that disk is not proven, and its group takes in the
  // other; the polish leaves both approximations as they are.
  const std::vector<double> coefficients = {1, -3, 2};
  const double infinity = std::numeric_limits<double>::infinity();
  for (const double re : {infinity, -infinity}) {
    const std::vector<Complex> roots = {{re, 0.0}, {1.0, 0.0}};
    const InclusionDisks disks = inclusionDisks(coefficients, roots);
    EXPECT_EQ(disks.radii[0], infinity) << re;
    EXPECT_EQ(disks.clusters, (std::vector<int>{2, 2})) << re;
    const PolishedRoots polished = polishRoots(coefficients, roots);
    EXPECT_EQ(polished.roots, roots) << re;
    EXPECT_EQ(polished.disks.radii[0], infinity) << re;
  }
}

TEST(InclusionDisks, EmptyUnlessAskedFor) {
  const Solution solution = solve(multipliedOut({1, 2, 3}));
  ASSERT_EQ(solution.status, Status::solved);
  EXPECT_TRUE(solution.radii.empty());
  EXPECT_TRUE(solution.clusters.empty());
}

// The radii, clusters and polished roots are shared among threads root by
// root and pair by pair; the same solve on one thread and on several gives
// the same bits. A triple root among random ones makes the disks move points
// apart and merge groups, which a random polynomial alone does not.
TEST(InclusionDisks, SameBitsForEveryThreadCount) {
  std::mt19937_64 engine(20261222);
  std::vector<double> random(1001);
  for (double& a : random) {
    a = static_cast<double>(static_cast<int>(engine() % 21) - 10);
  }
  random.front() = 3;
  random.back() = -7;
  std::vector<double> tripled = random;
  for (int k = 0; k < 3; ++k) {
    tripled.push_back(0.0);
    for (std::size_t j = tripled.size() - 1; j > 0; --j) {
      tripled[j] -= 0.5 * tripled[j - 1];
    }
  }
  for (const std::vector<double>& p : {random, tripled}) {
    for (bool polish : {false, true}) {
      Options options;
      options.bounds = true;
      options.polish = polish;
      options.threads = 1;
      const Solution one = solve(p, options);
      ASSERT_EQ(one.status, Status::solved);
      for (int threads : {3, 8}) {
        options.threads = threads;
        const Solution more = solve(p, options);
        const auto label = ::testing::Message()
                           << "order " << p.size() - 1 << ", polish " << polish
                           << ", " << threads << " threads";
        EXPECT_TRUE(tests::sameRootBits(more.roots, one.roots)) << label;
        ASSERT_EQ(more.radii.size(), one.radii.size()) << label;
        for (std::size_t i = 0; i < one.radii.size(); ++i) {
          ASSERT_EQ(std::bit_cast<std::uint64_t>(more.radii[i]),
                    std::bit_cast<std::uint64_t>(one.radii[i]))
              << label << ", root " << i;
        }
        EXPECT_EQ(more.clusters, one.clusters) << label;
      }
    }
  }
}

}  // namespace
}  // namespace polyroots
