// Options::sort: the roots in the order asked for, each with its own radius,
// group and range flag, ties in the engine's order.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <tuple>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots {
namespace {

using Complex = std::complex<double>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

Solution solved(const std::vector<double>& coefficients, Engine engine,
                Sort sort) {
  Options options;
  options.bounds = true;
  options.engine = engine;
  options.sort = sort;
  Solution solution = solve(coefficients, options);
  EXPECT_EQ(solution.status, Status::solved);
  return solution;
}

// The roots of x^4 - 16 come exactly, all of modulus 2, with zero parts of
// either sign (Aberth's -2 has the imaginary part -0, Bairstow's pair +-2i
// the real part -0): a zero compares equal whatever its sign, and -2 has
// the argument pi, not -pi.
TEST(Sort, OrdersExactRootsWhateverTheSignsOfTheirZeroParts) {
  const std::vector<double> coefficients{1, 0, 0, 0, -16};
  for (const Engine engine : {Engine::bairstow, Engine::aberth}) {
    SCOPED_TRACE(engine == Engine::bairstow ? "bairstow" : "aberth");
    EXPECT_EQ(solved(coefficients, engine, Sort::real).roots,
              (std::vector<Complex>{{-2, 0}, {0, -2}, {0, 2}, {2, 0}}));
    EXPECT_EQ(solved(coefficients, engine, Sort::magnitude).roots,
              (std::vector<Complex>{{0, -2}, {2, 0}, {0, 2}, {-2, 0}}));
  }
}

// 1e-200 x^2 + 1e200 x + 1: the roots about -1e400, beyond the range, and
// -1e-200. Its infinite part compares as -inf, its modulus as +inf.
TEST(Sort, PlacesARootBeyondTheRangeByItsInfinity) {
  const std::vector<double> coefficients{1e-200, 1e200, 1};
  const Solution byReal = solved(coefficients, Engine::automatic, Sort::real);
  ASSERT_EQ(byReal.roots.size(), 2u);
  EXPECT_EQ(byReal.roots[0], Complex(-kInfinity, 0));
  EXPECT_EQ(byReal.beyondRange, (std::vector<bool>{true, false}));
  EXPECT_EQ(byReal.radii[0], kInfinity);
  const Solution byModulus =
      solved(coefficients, Engine::automatic, Sort::magnitude);
  EXPECT_EQ(byModulus.roots[1], Complex(-kInfinity, 0));
  EXPECT_EQ(byModulus.beyondRange, (std::vector<bool>{false, true}));
  EXPECT_EQ(byModulus.radii[1], kInfinity);
  EXPECT_EQ(byModulus.radii[0], byReal.radii[1]);
}

std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }

bool sameBits(Complex a, Complex b) {
  return bitsOf(a.real()) == bitsOf(b.real()) &&
         bitsOf(a.imag()) == bitsOf(b.imag());
}

// The key each order sorts by, written apart from the library's.
std::tuple<double, double> keyOf(Complex z, Sort sort) {
  if (sort == Sort::real) return {z.real(), z.imag()};
  double argument = std::atan2(z.imag() + 0.0, z.real() + 0.0);
  if (argument == -std::numbers::pi) argument = std::numbers::pi;
  return {std::abs(z), argument};
}

// Polynomials with complex pairs, double and triple roots, roots at zero
// and beyond the range: each sorted solution is the engine's, every root
// with its radius, group and flag, in the order of the keys, and the roots
// of equal keys in the engine's order.
TEST(Sort, EveryRootKeepsItsRadiusGroupAndFlag) {
  std::vector<std::vector<double>> polynomials{
      {1, -3, 3, -1, 0, 0},  // (x - 1)^3 x^2
      {1, 2, 2, 2, 1},       // (x + 1)^2 (x^2 + 1)
      {5e-324, 0, -1.0715086071862673e301, -1.33e-322, 0,
       2.8930732394029218e302},  // roots +-2^1037 and of x^3 - 27
      {1e-200, 1e200, 1, 0},
  };
  std::mt19937_64 generator(31);
  std::uniform_real_distribution<double> coefficient(-1, 1);
  for (int order = 3; order <= 40; order += 3) {
    std::vector<double> p(order + 1);
    for (double& c : p) c = coefficient(generator);
    polynomials.push_back(p);
  }
  for (const std::vector<double>& p : polynomials) {
    const Solution asFound = solved(p, Engine::automatic, Sort::engine);
    for (const Sort sort : {Sort::real, Sort::magnitude}) {
      SCOPED_TRACE(p.size());
      SCOPED_TRACE(sort == Sort::real ? "real" : "magnitude");
      const Solution sorted = solved(p, Engine::automatic, sort);
      ASSERT_EQ(sorted.roots.size(), asFound.roots.size());
      ASSERT_EQ(sorted.radii.size(), asFound.roots.size());
      ASSERT_EQ(sorted.clusters.size(), asFound.roots.size());
      ASSERT_EQ(sorted.beyondRange.size(), asFound.roots.size());
      EXPECT_EQ(sorted.engine, asFound.engine);
      std::vector<bool> taken(asFound.roots.size(), false);
      std::size_t previous = 0;
      for (std::size_t i = 0; i < sorted.roots.size(); ++i) {
        std::size_t j = 0;
        while (j < taken.size() &&
               (taken[j] || !sameBits(asFound.roots[j], sorted.roots[i]))) {
          ++j;
        }
        ASSERT_LT(j, taken.size()) << "root " << i << " is no root found";
        taken[j] = true;
        EXPECT_EQ(bitsOf(sorted.radii[i]), bitsOf(asFound.radii[j]));
        EXPECT_EQ(sorted.clusters[i], asFound.clusters[j]);
        EXPECT_EQ(sorted.beyondRange[i], asFound.beyondRange[j]);
        if (i > 0) {
          const auto before = keyOf(sorted.roots[i - 1], sort);
          const auto key = keyOf(sorted.roots[i], sort);
          EXPECT_LE(before, key) << "roots " << i - 1 << " and " << i;
          if (before == key) {
            EXPECT_LT(previous, j) << "a tie reordered";
          }
        }
        previous = j;
      }
    }
  }
}

}  // namespace
}  // namespace polyroots
