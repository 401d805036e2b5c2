// The extraction of factors one after another, its restart values and its
// prompts.
#include "bairstow/factor_extraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bairstow/restart_generator.h"

namespace polyroots {
namespace {

constexpr QuadraticFactor kDialogueStart{.r = 0.314159, .s = 0.271828};
constexpr double kUnwritten = std::numeric_limits<double>::quiet_NaN();

// x^5 + x^4 + 5x^3 - 10x^2 - 4x + 7 = (x - 1)^2 (x^3 + 3x^2 + 10x + 7): the
// first series fails on the double root.
const double kNeedsRecovery[] = {1, 1, 5, -10, -4, 7};

RestartGenerator afterDraws(int draws) {
  RestartGenerator generator;
  for (int i = 0; i < draws; ++i) nextDraw(generator);
  return generator;
}

bool neverAsked(QuadraticFactor&) {
  ADD_FAILURE() << "the recovery prompt was not expected";
  return false;
}

TEST(RestartGenerator, FirstDrawsOfARun) {
  RestartGenerator generator;
  EXPECT_EQ(generator.state, 22695478u);
  EXPECT_EQ(nextDraw(generator), 1410184549u);
  EXPECT_EQ(nextDraw(generator), 672584604u);
  EXPECT_EQ(nextDraw(generator), 1915668986u);
  EXPECT_EQ(nextDraw(generator), 576821944u);
}

TEST(RestartGenerator, RestartValuesAreDrawModEightMinusFour) {
  RestartGenerator generator;
  // s = 1, r = 0 for the first restart; s = -2, r = -4 for the second.
  EXPECT_EQ(nextRestartValue(generator), 1.0);
  EXPECT_EQ(nextRestartValue(generator), 0.0);
  EXPECT_EQ(nextRestartValue(generator), -2.0);
  EXPECT_EQ(nextRestartValue(generator), -4.0);
}

TEST(ExtractFactors, TableLayoutForOddAndEvenOrders) {
  const struct {
    const char* name;
    std::vector<double> poly;
    std::vector<double> table;
  } cases[] = {
      // First factor at (1, 2), linear rest x - 3 at 0.
      {"(x-1)(x-2)(x-3)", {1, -6, 11, -6}, {-3, -3, 2, 0}},
      // First factor at (2, 3), quadratic rest x^2 - 5x + 6 at (0, 1).
      {"(x-1)(x-2)(x-3)(x-4)", {1, -10, 35, -50, 24}, {-5, 6, -5, 4, 0}},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(c.poly.size()) - 1;
    std::vector<double> table(kArrayCapacity, kUnwritten);
    QuadraticFactor factor = kDialogueStart;
    RestartGenerator restarts;
    ASSERT_TRUE(extractFactors(c.poly.data(), n, factor, table.data(), restarts,
                               neverAsked))
        << c.name;
    EXPECT_EQ(std::vector<double>(table.begin(), table.begin() + n + 1),
              c.table)
        << c.name;
    EXPECT_TRUE(std::isnan(table[n + 1])) << c.name;
    EXPECT_EQ(restarts.state, RestartGenerator{}.state) << c.name;
  }
}

TEST(ExtractFactors, FailedSeriesDrawsTenValuesBeforeAsking) {
  std::vector<double> table(kArrayCapacity);
  QuadraticFactor factor = kDialogueStart;
  RestartGenerator restarts;
  int asked = 0;
  const bool solved = extractFactors(
      kNeedsRecovery, 5, factor, table.data(), restarts, [&](QuadraticFactor&) {
        ++asked;
        EXPECT_EQ(restarts.state, afterDraws(10).state);
        return false;
      });
  EXPECT_FALSE(solved);
  EXPECT_EQ(asked, 1);
}

TEST(ExtractFactors, NewStartingValuesFromThePromptAreUsedAsGiven) {
  std::vector<double> table(kArrayCapacity);
  QuadraticFactor factor = kDialogueStart;
  RestartGenerator restarts;
  int asked = 0;
  const bool solved = extractFactors(kNeedsRecovery, 5, factor, table.data(),
                                     restarts, [&](QuadraticFactor& next) {
                                       ++asked;
                                       next = {.r = -2, .s = 1};
                                       return true;
                                     });
  ASSERT_TRUE(solved);
  EXPECT_EQ(asked, 1);
  // The exact factor (x - 1)^2, found at once from the given values.
  EXPECT_EQ(table[3], -2.0);
  EXPECT_EQ(table[4], 1.0);
  EXPECT_EQ(restarts.state, afterDraws(10).state);
  // The rest x^3 + 3x^2 + 10x + 7 has one real root and a complex pair.
  const double x = -table[0];
  EXPECT_NEAR(((x + 3) * x + 10) * x + 7, 0.0, 1e-12);
}

}  // namespace
}  // namespace polyroots
