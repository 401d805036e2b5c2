// The Aberth-Ehrlich engine on polynomials whose roots are known: built from
// their roots, their definitions or their recurrences. Where rounding the
// coefficients to doubles moves the roots, the true roots of the polynomial
// solved are found from the known ones by Newton's method in 50 digits, and
// every claim of the inclusion disks is checked against those.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "aberth/aberth_roots.h"
#include "aberth/closed_form_starts.h"
#include "aberth/conjugate_pairs.h"
#include "aberth/starting_points.h"
#include "accuracy/disk_groups.h"
#include "accuracy/inclusion_disks.h"

namespace polyroots {
namespace {

using Complex = std::complex<double>;
using Real = boost::multiprecision::cpp_bin_float_50;
using Polynomial = std::vector<double>;  // highest order first

struct Precise {
  Real re;
  Real im;
};

Precise operator*(const Precise& a, const Precise& b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

Real magnitude(const Precise& a) { return sqrt(a.re * a.re + a.im * a.im); }

Real distance(const Precise& a, Complex b) {
  return magnitude({a.re - b.real(), a.im - b.imag()});
}

// The root of the polynomial with exactly these coefficients that Newton's
// method reaches from the seed, in 50 digits.
Precise preciseRoot(const Polynomial& coefficients, Complex seed) {
  Precise z{seed.real(), seed.imag()};
  for (int iteration = 0; iteration < 200; ++iteration) {
    Precise p{coefficients[0], 0};
    Precise d{0, 0};
    for (std::size_t k = 1; k < coefficients.size(); ++k) {
      d = d * z;
      d = {d.re + p.re, d.im + p.im};
      p = p * z;
      p.re += coefficients[k];
    }
    const Real norm = d.re * d.re + d.im * d.im;
    if (norm == 0) break;
    const Precise step{(p.re * d.re + p.im * d.im) / norm,
                       (p.im * d.re - p.re * d.im) / norm};
    z = {z.re - step.re, z.im - step.im};
    if (magnitude(step) <= Real("1e-45") * magnitude(z)) break;
  }
  return z;
}

Polynomial fromRoots(const std::vector<Complex>& roots) {
  // Complex roots stand for their pair; products in long double.
  std::vector<long double> p{1.0L};
  auto multiply = [&p](const std::vector<long double>& factor) {
    std::vector<long double> next(p.size() + factor.size() - 1, 0.0L);
    for (std::size_t i = 0; i < p.size(); ++i)
      for (std::size_t j = 0; j < factor.size(); ++j)
        next[i + j] += p[i] * factor[j];
    p = next;
  };
  for (const Complex& z : roots) {
    if (z.imag() == 0.0) {
      multiply({1.0L, -static_cast<long double>(z.real())});
    } else {
      multiply(
          {1.0L, -2.0L * z.real(), static_cast<long double>(std::norm(z))});
    }
  }
  return Polynomial(p.begin(), p.end());
}

// Polynomials of the three-term recurrence p_{k+1} = (a_k x) p_k - b_k p_{k-1}
// from p_0 = 1 and p_1 = first, highest order first.
Polynomial recurrence(int n, Polynomial first, double (*a)(int),
                      double (*b)(int)) {
  Polynomial previous{1.0};
  Polynomial current = std::move(first);
  for (int k = 1; k < n; ++k) {
    Polynomial next(current.size() + 1, 0.0);
    for (std::size_t i = 0; i < current.size(); ++i)
      next[i] = a(k) * current[i];
    for (std::size_t i = 0; i < previous.size(); ++i)
      next[next.size() - previous.size() + i] -= b(k) * previous[i];
    previous = std::move(current);
    current = std::move(next);
  }
  return current;
}

struct Case {
  std::string name;
  Polynomial coefficients;
  // Where Newton's method starts toward each true root, one per root counted
  // with multiplicity; empty to start from the engine's own roots, for
  // families whose roots have no closed form (the roots found must then be
  // distinct).
  std::vector<Complex> seeds;
  // The coefficients are exact, the seeds the true roots: a multiple root
  // stays multiple.
  bool exactRoots = false;
  // Each disk's group is the multiplicity of its root; otherwise only the
  // claims themselves are checked, as roots this close may share a group.
  bool groupsAreMultiplicities = true;
};

// Solves the case and checks: converged, conjugates exact, every group of
// disks holding as many true roots as it has disks.
void expectSolvedWithProof(const Case& c) {
  SCOPED_TRACE(c.name);
  const std::size_t n = c.coefficients.size() - 1;
  const AberthRoots found = aberthRoots(c.coefficients);
  EXPECT_TRUE(found.converged);
  ASSERT_EQ(found.roots.size(), n);
  for (const Complex& z : found.roots) {
    if (z.imag() == 0.0) continue;
    EXPECT_EQ(std::count(found.roots.begin(), found.roots.end(), std::conj(z)),
              std::count(found.roots.begin(), found.roots.end(), z))
        << z << " without its conjugate";
  }

  std::vector<Precise> truth;
  const std::vector<Complex>& seeds = c.seeds.empty() ? found.roots : c.seeds;
  ASSERT_EQ(seeds.size(), n);
  for (const Complex& seed : seeds) {
    truth.push_back(c.exactRoots ? Precise{seed.real(), seed.imag()}
                                 : preciseRoot(c.coefficients, seed));
  }
  if (!c.exactRoots) {
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j)
        ASSERT_GT(
            magnitude({truth[i].re - truth[j].re, truth[i].im - truth[j].im}),
            Real("1e-40") * magnitude(truth[i]))
            << "the reference roots coincide: " << seeds[i] << " " << seeds[j];
  }

  const InclusionDisks disks = inclusionDisks(c.coefficients, found.roots);
  const std::vector<int> groups = diskGroups(found.roots, disks.radii);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_TRUE(std::isfinite(disks.radii[i])) << found.roots[i];
    const int members =
        static_cast<int>(std::count(groups.begin(), groups.end(), groups[i]));
    EXPECT_EQ(disks.clusters[i], members);
    int held = 0;
    for (const Precise& x : truth) {
      bool inGroup = false;
      for (std::size_t j = 0; j < n && !inGroup; ++j) {
        inGroup = groups[j] == groups[i] &&
                  distance(x, found.roots[j]) <= disks.radii[j];
      }
      held += inGroup;
    }
    EXPECT_EQ(held, members)
        << "group of " << found.roots[i] << ", radius " << disks.radii[i];
    if (c.groupsAreMultiplicities) {
      int multiplicity = 0;
      for (const Precise& x : truth)
        multiplicity += distance(x, found.roots[i]) <= disks.radii[i];
      EXPECT_EQ(members, c.exactRoots ? multiplicity : 1) << found.roots[i];
    }
  }
}

std::vector<Case> peerFamilies() {
  std::vector<Case> cases;
  for (int n = 12; n <= 20; ++n) {
    std::vector<Complex> roots;
    for (int k = 1; k <= n; ++k) roots.push_back(k);
    cases.push_back(
        {"Wilkinson " + std::to_string(n), fromRoots(roots), roots});
  }
  for (int n : {10, 20}) {
    std::vector<Complex> roots;
    for (int k = 1; k <= n; ++k)
      roots.push_back(std::cos((2 * k - 1) * std::numbers::pi / (2 * n)));
    cases.push_back(
        {"Chebyshev " + std::to_string(n),
         recurrence(
             n, {1, 0}, [](int) { return 2.0; }, [](int) { return 1.0; }),
         roots});
  }
  // (k + 1) P_{k+1} = (2k + 1) x P_k - k P_{k-1}, scaled by (k + 1) each step
  // into integers times a constant, which changes no root.
  cases.push_back(
      {"Legendre 20",
       recurrence(
           20, {1, 0}, [](int k) { return (2.0 * k + 1) / (k + 1); },
           [](int k) { return k / (k + 1.0); }),
       {}});
  cases.push_back(
      {"Hermite 20",
       recurrence(
           20, {2, 0}, [](int) { return 2.0; }, [](int k) { return 2.0 * k; }),
       {}});
  {
    // n! L_n(x) = sum_k (-1)^k C(n, k) n! / k! x^k.
    const int n = 20;
    Polynomial laguerre(n + 1);
    double term = 1.0;  // n! / k! * C(n, k) for k = n down
    for (int k = n; k >= 0; --k) {
      laguerre[n - k] = (k % 2 == 0 ? 1.0 : -1.0) * term;
      term *= static_cast<double>(k) * k / (n - k + 1);
    }
    cases.push_back({"Laguerre 20", laguerre, {}});
  }
  // x^12 - 2 (10 x - 1)^2: two roots 1.4e-7 apart near 0.1.
  cases.push_back({"Mignotte 12",
                   {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -200, 40, -2},
                   {},
                   false,
                   false});
  {
    std::vector<Complex> roots;
    for (int k = 0; k < 10; ++k) roots.push_back(std::pow(10.0, k));
    cases.push_back({"geometric 10^k, k = 0 to 9", fromRoots(roots), roots});
  }
  {
    // 1e-30 x^6 + (x - 1)(x - 2)(x - 3): three roots of size 1e10 with the
    // three near 1, 2 and 3.
    Polynomial p{1e-30, 0, 0, 1, -6, 11, -6};
    std::vector<Complex> seeds{1, 2, 3};
    for (int k = 0; k < 3; ++k)
      seeds.push_back(std::polar(1e10, std::numbers::pi * (2 * k + 1) / 3));
    cases.push_back({"tiny leading coefficient", p, seeds});
  }
  cases.push_back({"x^4 - 1e-300",
                   {1, 0, 0, 0, -1e-300},
                   {1e-75, -1e-75, {0, 1e-75}, {0, -1e-75}}});
  // A root near the largest double and two below the least normal one,
  // where no correction moves an approximation by 2^-48 of its size.
  for (const double large : {1e300, 1e308}) {
    const Polynomial p{1, -large, 1e-308, 5e-324};
    const double small = std::sqrt(5e-324) / std::sqrt(large);
    cases.push_back({"x^3 - 1e" +
                         std::to_string(std::lround(std::log10(large))) +
                         " x^2 + 1e-308 x + 5e-324",
                     p,
                     {large, small, -small}});
  }
  // Of three approximations around 1, two formed a pair and the third
  // stayed off the axis without a partner.
  cases.push_back({"(x - 1)^3", {1, -3, 3, -1}, {1, 1, 1}, true});
  cases.push_back({"(x - 1)^5 (x + 2)^3",
                   fromRoots({1, 1, 1, 1, 1, -2, -2, -2}),
                   {1, 1, 1, 1, 1, -2, -2, -2},
                   true});
  for (double scale : {1e-150, 1e150}) {
    const std::vector<Complex> roots{scale, 3 * scale};
    cases.push_back(
        {"roots scaled by 1e" + std::to_string(std::lround(std::log10(scale))),
         {1, -4 * scale, 3 * scale * scale},
         roots});
  }
  // Quartics with two pairs, and with two real roots 1e-5 apart, which the
  // closed formulas leave to the circles.
  for (double scale : {1e-60, 1.0, 1e60}) {
    const std::vector<Complex> roots{{-scale, 2 * scale}, {3 * scale, scale}};
    cases.push_back(
        {"quartic of two pairs, scale 1e" +
             std::to_string(std::lround(std::log10(scale))),
         fromRoots(roots),
         {roots[0], std::conj(roots[0]), roots[1], std::conj(roots[1])}});
  }
  cases.push_back(
      {"quintic of a real root and two pairs, scale 1e40",
       fromRoots({-2e40, {1e40, 1e40}, {3e40, -5e40}}),
       {-2e40, {1e40, 1e40}, {1e40, -1e40}, {3e40, -5e40}, {3e40, 5e40}}});
  cases.push_back({"(x - 1)(x - 1.00001)(x^2 + 1)",
                   fromRoots({1, 1.00001, {0, 1}}),
                   {1, 1.00001, {0, 1}, {0, -1}}});
  for (double scale : {1e-100, 1e-50, 1e50, 1e100}) {
    // (x - s)(x^2 + 2 s x + 5 s^2): roots s and s (-1 +- 2i).
    const std::vector<Complex> roots{
        scale, {-scale, 2 * scale}, {-scale, -2 * scale}};
    cases.push_back(
        {"roots scaled by 1e" + std::to_string(std::lround(std::log10(scale))),
         {1, scale, 3 * scale * scale, -5 * scale * scale * scale},
         roots});
  }
  return cases;
}

TEST(AberthRoots, PeerFamiliesAreSolvedAndEveryTrueRootLiesInItsDisk) {
  for (const Case& c : peerFamilies()) expectSolvedWithProof(c);
}

// Uniform integer coefficients from -10 to 10, seeded, none of the end ones 0.
Polynomial randomPolynomial(int n, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  Polynomial p(n + 1);
  for (double& a : p)
    a = static_cast<double>(static_cast<int>(engine() % 21) - 10);
  while (p.front() == 0.0) p.front() = static_cast<double>(engine() % 10 + 1);
  while (p.back() == 0.0) p.back() = static_cast<double>(engine() % 10 + 1);
  return p;
}

TEST(AberthRoots, RandomPolynomialsOfOrder50AreSolvedAndProven) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    expectSolvedWithProof({"order 50, seed " + std::to_string(seed),
                           randomPolynomial(50, seed),
                           {}});
  }
}

// At order 10,000, |z|^n overflows a double for approximations that pass
// through 1 < |z| <= sqrt(2) on their way, whose larger part is still at
// most 1.
TEST(AberthRoots, RandomPolynomialsOfOrders1000And10000IsolateEveryRoot) {
  for (const int n : {1000, 10000}) {
    const Polynomial p = randomPolynomial(n, 7);
    const AberthRoots found = aberthRoots(p);
    EXPECT_TRUE(found.converged);
    ASSERT_EQ(found.roots.size(), static_cast<std::size_t>(n));
    const InclusionDisks disks = inclusionDisks(p, found.roots);
    // n disjoint disks each hold exactly one root: all of them.
    EXPECT_EQ(std::count(disks.clusters.begin(), disks.clusters.end(), 1), n)
        << "order " << n;
    const double worst =
        *std::max_element(disks.radii.begin(), disks.radii.end());
    EXPECT_LT(worst, 1e-9) << "order " << n;
  }
}

// One thread takes the sums by pairs and the rough steps two at a time,
// more threads one approximation at a time.
TEST(AberthRoots, SameBitsForEveryThreadCount) {
  for (const int n : {5, 20, 300}) {
    const Polynomial p = randomPolynomial(n, 11);
    const AberthRoots one = aberthRoots(p, {.threads = 1});
    for (int threads : {2, 5}) {
      const AberthRoots more = aberthRoots(p, {.threads = threads});
      EXPECT_EQ(more.sweeps, one.sweeps);
      EXPECT_EQ(more.roots, one.roots)
          << "order " << n << ", " << threads << " threads";
    }
  }
}

TEST(AberthRoots, LinearAndQuadraticEndCases) {
  const AberthRoots linear = aberthRoots(std::vector<double>{4, -2});
  ASSERT_EQ(linear.roots.size(), 1u);
  EXPECT_EQ(linear.roots[0], Complex(0.5, 0.0));
  const AberthRoots pair = aberthRoots(std::vector<double>{1, 0, 1});
  ASSERT_EQ(pair.roots.size(), 2u);
  EXPECT_EQ(pair.roots[0], std::conj(pair.roots[1]));
  EXPECT_NEAR(std::abs(pair.roots[0].imag()), 1.0, 1e-15);
  EXPECT_EQ(pair.roots[0].real(), 0.0);
}

// Regression: an approximation whose distances to every mirror image
// overflowed had no nearest one, and its pairing read past the arrays.
TEST(PairConjugates, ApproximationsWithoutAFiniteDistancePairWithNone) {
  constexpr double kMax = std::numeric_limits<double>::max();
  struct Case {
    const char* name;
    std::vector<Complex> approximations;
    std::vector<Complex> paired;
  };
  const Case cases[] = {
      {"5e-324 x^4 + 1e308 x^2 + 1 by the Aberth-Ehrlich iteration",
       {{0.0, 0x1.573d68f903ea2p-512},
        {-0x1.36292p-726, -0x1.573d68f903ea2p-512},
        {-0x1.b2dd8b4230804p+1023, -0x1.6e48364ef04bep+1023},
        {0x1.b2dd8b4230804p+1023, 0x1.6e48364ef04bep+1023}},
       {{-0x1.36292p-727, 0x1.573d68f903ea2p-512},
        {-0x1.36292p-727, -0x1.573d68f903ea2p-512},
        {-0x1.b2dd8b4230804p+1023, -0x1.6e48364ef04bep+1023},
        {0x1.b2dd8b4230804p+1023, 0x1.6e48364ef04bep+1023}}},
      {"opposite corners of the double range",
       {{kMax, kMax}, {-kMax, kMax}},
       {{kMax, kMax}, {-kMax, kMax}}},
  };
  for (const Case& c : cases) {
    std::vector<Complex> z = c.approximations;
    pairConjugates(z);
    EXPECT_EQ(z, c.paired) << c.name;
  }
}

TEST(ClosedFormStarts, LieNearTheRootsOfWellSeparatedPolynomialsOfOrders3To5) {
  // A complex root stands for its pair.
  const std::vector<std::vector<Complex>> rootSets{
      {1, 2, 3},
      {-1, {2, 1}},
      {1e-90, 3e-90, -2e-90},
      {5e90, {1e90, 7e90}},
      {1, -2, 3, -4},
      {{0, 1}, {0, 2}},  // x^4 + 5 x^2 + 4, a quadratic in x^2
      {{1, 1}, {-3, 0.5}},
      {-1e-60, 2e-60, {5e-60, 1e-60}},
      {1e70, 2e70, 3e70, 4e70},
      {1, 2, 3, 4, 5},
      {-7, {1, 2}, {0.5, -0.1}},
      {3e-50, {-1e-50, 1e-50}, {2e-50, 4e-50}},
  };
  for (const std::vector<Complex>& pairs : rootSets) {
    std::vector<Complex> roots;
    for (const Complex& root : pairs) {
      roots.push_back(root);
      if (root.imag() != 0.0) roots.push_back(std::conj(root));
    }
    const std::vector<Complex> starts = closedFormStarts(fromRoots(pairs));
    ASSERT_EQ(starts.size(), roots.size()) << roots[0];
    for (const Complex& root : roots) {
      double nearest = std::numeric_limits<double>::infinity();
      for (const Complex& start : starts)
        nearest = std::min(nearest, std::abs(start - root));
      EXPECT_LT(nearest, 1e-9 * std::abs(root)) << root;
    }
  }
  // Multiple and close roots, roots of very different sizes, other orders:
  // the circles start there.
  const std::vector<Polynomial> leftToCircles{
      {1, -3, 3, -1}, fromRoots({1, 1 + 1e-6, 5}), fromRoots({1e-8, 1, 1e8}),
      {1, -2, 1},     {1, 0, 0, 0, 0, -1},
  };
  for (const Polynomial& p : leftToCircles)
    EXPECT_TRUE(closedFormStarts(p).empty()) << p.size() << " " << p[1];
}

TEST(StartingPoints, OneCirclePerEdgeOfTheNewtonPolygon) {
  // Roots 1e-8, 1 and 1e8: three edges of length one, radii near each root.
  const Polynomial p = fromRoots({1e-8, 1, 1e8});
  const std::vector<Complex> starts = startingPoints(p);
  ASSERT_EQ(starts.size(), 3u);
  std::vector<double> moduli;
  for (const Complex& z : starts) moduli.push_back(std::abs(z));
  std::sort(moduli.begin(), moduli.end());
  EXPECT_NEAR(moduli[0], 1e-8, 1e-9);
  EXPECT_NEAR(moduli[1], 1.0, 1e-1);
  EXPECT_NEAR(moduli[2], 1e8, 1e7);
  // x^6 - 1: one edge, six points on the unit circle, none on the real axis.
  const std::vector<Complex> six =
      startingPoints(Polynomial{1, 0, 0, 0, 0, 0, -1});
  for (std::size_t i = 0; i < six.size(); ++i) {
    EXPECT_NEAR(std::abs(six[i]), 1.0, 1e-15);
    EXPECT_NE(six[i].imag(), 0.0);
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_GT(std::abs(six[i] - six[j]), 0.5);
  }
}

}  // namespace
}  // namespace polyroots
