// The factor search's automatic restarts: when they run, what they leave
// alone, and when the prompt follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots {
namespace {

// (x - 1)(x - 2)...(x - 10), which the first series cannot factor.
const std::vector<double> kWilkinson10 = {
    1,       -55,      1320,     -18150,    157773, -902055,
    3416930, -8409500, 12753576, -10628640, 3628800};

TEST(AutomaticRestarts, SolveTheWilkinsonProductWithoutAPrompt) {
  Options options;
  options.engine = Engine::bairstow;
  int asked = 0;
  options.askForNewStart = [&](QuadraticFactor&) {
    ++asked;
    return false;
  };
  const Solution solution = solve(kWilkinson10, options);
  ASSERT_EQ(solution.status, Status::solved);
  EXPECT_EQ(asked, 0);
  std::vector<double> realParts;
  for (const std::complex<double>& root : solution.roots) {
    EXPECT_EQ(root.imag(), 0.0) << root;
    realParts.push_back(root.real());
  }
  // Roots come out in the order of the factors, last found first; sorting lines realParts[0] up
  // with 1 and realParts[9] with 10.
  std::sort(realParts.begin(), realParts.end());
  for (int k = 1; k <= 10; ++k) EXPECT_NEAR(realParts[k - 1], k, 1e-6);
}

TEST(AutomaticRestarts, NoneGiveUpAtTheFirstFailedSeries) {
  Options options;
  options.engine = Engine::bairstow;
  options.restarts = 0;
  EXPECT_EQ(solve(kWilkinson10, options).status, Status::noFactorFound);
  // The prompt then comes at once, with the last factor tried.
  int asked = 0;
  options.askForNewStart = [&](QuadraticFactor&) {
    ++asked;
    return false;
  };
  EXPECT_EQ(solve(kWilkinson10, options).status, Status::noFactorFound);
  EXPECT_EQ(asked, 1);
}

TEST(AutomaticRestarts, ThePromptFollowsWhenTheyAreSpent) {
  // One further series is one too few here: the prompt is asked once, and
  // its starting values are used.
  Options options;
  options.engine = Engine::bairstow;
  options.restarts = 1;
  int asked = 0;
  options.askForNewStart = [&](QuadraticFactor& next) {
    ++asked;
    next = {.r = -3, .s = 2};  // (x - 1)(x - 2)
    return true;
  };
  ASSERT_EQ(solve(kWilkinson10, options).status, Status::solved);
  EXPECT_EQ(asked, 1);
  // The callback stays attached to options and counts into the same variable, so the count is
  // cleared first. With two further series allowed, a factor turns up before the callback is
  // needed.
  asked = 0;
  options.restarts = 2;
  ASSERT_EQ(solve(kWilkinson10, options).status, Status::solved);
  EXPECT_EQ(asked, 0);
}

TEST(AutomaticRestarts, LeaveRootsFoundWithoutThemBitForBit) {
  const std::vector<std::vector<double>> cases = {
      {1, -6, 11, -6},
      {2, -3, 7, 1, -5, 9, -4},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
      {-0.5, 3.25, 1e-3, 7, -2, 0.125, 11, -9, 4},
  };
  for (const std::vector<double>& coefficients : cases) {
    Options none;
    none.restarts = 0;
    const Solution without = solve(coefficients, none);
    // Success with restarts = 0 establishes that this polynomial needs none, which the comparison
    // below rests on.
    ASSERT_EQ(without.status, Status::solved);
    EXPECT_EQ(solve(coefficients).roots, without.roots);
  }
}

}  // namespace
}  // namespace polyroots
