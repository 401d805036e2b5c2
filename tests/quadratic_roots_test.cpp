// The roots of the factor table, factor by factor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bairstow/root_finder.h"

namespace polyroots {
namespace {

// Feeds rootsFromFactors tables of monic factors and checks the returned count and each root's
// parts, signs of zero included. A table lists p, q for each x^2 + px + q, after the constant of a
// linear factor when the order is odd: {3, -3, 2} is (x + 3)(x^2 - 3x + 2).
struct Root {
  double real, imag;
};

// Compares bit for bit, so that -0 and +0 are told apart.
bool sameBits(double a, double b) {
  // A NaN matches nothing, not even another NaN, since a == b is then false.
  return a == b && std::signbit(a) == std::signbit(b);
}

TEST(RootsFromFactors, SolvesEachFactorInPlace) {
  const struct {
    const char* name;
    std::vector<double> table;
    std::vector<Root> roots;
    int count;
  } cases[] = {
      {"x^2 - 3x + 2: larger magnitude first", {-3, 2}, {{2, 0}, {1, 0}}, 2},
      {"x^2 + 1: negative zero real parts", {0, 1}, {{-0.0, 1}, {-0.0, -1}}, 2},
      {"x^2 + 2x + 1: double root", {2, 1}, {{-1, 0}, {-1, 0}}, 2},
      {"x^2: double root at zero is not counted", {0, 0}, {{0, 0}, {0, 0}}, 0},
      {"x - 4: no quadratic", {-4, 2}, {{4, 0}}, 1},
      {"x + 0.5", {0.5}, {{-0.5, 0}}, 1},
      {"x^2 - 1: zero p keeps x non-negative", {0, -1}, {{1, 0}, {-1, 0}}, 2},
      {"(x + 3)(x^2 - 3x + 2): linear root first",
       {3, -3, 2},
       {{-3, 0}, {2, 0}, {1, 0}},
       3},
      {"(x^2 + 1)(x^2 - 3x + 2)",
       {0, 1, -3, 2},
       {{-0.0, 1}, {-0.0, -1}, {2, 0}, {1, 0}},
       4},
      {"disc overflows as a double",
       {1e300, 1},
       {{-1e300, 0}, {-1e-300, 0}},
       2},
  };
  for (const auto& c : cases) {
    // The order comes from the expected roots, not the table: "x - 4" has two entries but order 1.
    const int n = static_cast<int>(c.roots.size());
    // No case expects 99, so an entry left unwritten fails the comparison below.
    std::vector<double> real(kArrayCapacity, 99.0);
    std::vector<double> imag(kArrayCapacity, 99.0);
    EXPECT_EQ(rootsFromFactors(c.table.data(), n, real.data(), imag.data()),
              c.count)
        << c.name;
    for (int j = 0; j < n; ++j) {
      EXPECT_TRUE(sameBits(real[j], c.roots[j].real))
          << c.name << ": real part " << j << " is " << real[j];
      EXPECT_TRUE(sameBits(imag[j], c.roots[j].imag))
          << c.name << ": imaginary part " << j << " is " << imag[j];
    }
  }
}

}  // namespace
}  // namespace polyroots
