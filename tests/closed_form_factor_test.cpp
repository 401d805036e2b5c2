// The quadratic factor the closed formulas give for cubics and quartics.
#include "base/closed_form_factor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <vector>

namespace polyroots {
namespace {

// The coefficients, highest order first, of lead times the product of the
// monic factors given, each highest order first too.
std::vector<double> product(double lead,
                            const std::vector<std::vector<double>>& factors) {
  // Starts from the constant polynomial {lead} and convolves it with one factor at a time: 3 with
  // {1, 2, 5} and {1, -0.1} gives {3, 6, 15}, then {3, 5.7, 14.4, -1.5}.
  std::vector<double> p{lead};
  for (const std::vector<double>& f : factors) {
    std::vector<double> q(p.size() + f.size() - 1, 0.0);
    for (std::size_t i = 0; i < p.size(); ++i) {
      for (std::size_t j = 0; j < f.size(); ++j) q[i + j] += p[i] * f[j];
    }
    p = q;
  }
  return p;
}

// The factor given first is the one expected.
TEST(ClosedFormFactor, IsNearTheFactorOfTheSmallerRoots) {
  // The expected factor is monic, so lead must leave no trace in r and s. A real quadratic cannot
  // take one root of a conjugate pair, so x^2 + 2x + 5 is expected although 0.1 is the smaller
  // root; likewise (x - 3)^2 is expected whole beside x - 1.
  const struct {
    const char* name;
    double lead;
    std::vector<std::vector<double>> factors;
  } cases[] = {
      {"(x - 1)(x - 2)(x - 3)", 1, {{1, -3, 2}, {1, -3}}},
      {"(x + 1)(x - 2)(x + 30), largest real root negative",
       1,
       {{1, -1, -2}, {1, 30}}},
      {"(x^2 + 1)(x - 5), one real root", -2, {{1, 0, 1}, {1, -5}}},
      {"(x^2 + 2x + 5)(x - 0.1), the pair the larger",
       3,
       {{1, 2, 5}, {1, -0.1}}},
      {"(x - 1)^3, a triple root", 1, {{1, -2, 1}, {1, -1}}},
      {"(x - 1)(x - 2)(x - 3)(x - 4)", 1, {{1, -3, 2}, {1, -7, 12}}},
      {"(x^2 + x + 1)(x^2 - 4x + 20), two pairs",
       0.5,
       {{1, 1, 1}, {1, -4, 20}}},
      {"(x^2 - 0.25)(x^2 + 9), real and complex",
       1,
       {{1, 0, -0.25}, {1, 0, 9}}},
      {"x^4 - 1e-8, roots of size 1e-2", 1, {{1, 0, -1e-4}, {1, 0, 1e-4}}},
      {"(x - 3)^2 (x - 1), the double root the largest",
       1,
       {{1, -6, 9}, {1, -1}}},
      {"(x - 2)^2 (x + 3)(x - 4), a double root kept together",
       1,
       {{1, -4, 4}, {1, 3}, {1, -4}}},
      {"(x - 1)^2 (x^2 + 1)", 1, {{1, -2, 1}, {1, 0, 1}}},
  };
  for (const auto& c : cases) {
    const std::optional<QuadraticFactor> factor =
        closedFormFactor(product(c.lead, c.factors));
    ASSERT_TRUE(factor.has_value()) << c.name;
    const std::vector<double>& expected = c.factors.front();
    // The tolerance follows the size of the coefficients: for x^2 - 1e-4 it is 1e-10, where a
    // fixed 1e-6 would pass an error of a hundredth of s. A factor x^2 would make it 0.
    const double scale = std::abs(expected[1]) + std::abs(expected[2]);
    EXPECT_NEAR(factor->r, expected[1], 1e-6 * scale) << c.name;
    EXPECT_NEAR(factor->s, expected[2], 1e-6 * scale) << c.name;
  }
}

TEST(ClosedFormFactor, NothingAtOtherOrdersOrOutOfRange) {
  // The square of this overflows to infinity, so the cubic below has the right order and still
  // must give no factor. The two cases before it fail by order alone.
  const double huge = std::numeric_limits<double>::max();
  const struct {
    const char* name;
    std::vector<double> coefficients;
  } cases[] = {
      {"order 2", {1, -3, 2}},
      {"order 5", {1, 0, 0, 0, 0, -1}},
      {"a cubic whose formulas overflow", {1, huge, huge, huge}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(closedFormFactor(c.coefficients).has_value()) << c.name;
  }
}

}  // namespace
}  // namespace polyroots
