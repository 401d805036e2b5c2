// Bairstow's iteration on one quadratic factor.
#include "bairstow/bairstow_iteration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace polyroots {
namespace {

constexpr QuadraticFactor kDialogueStart{.r = 0.314159, .s = 0.271828};

struct Result {
  QuadraticFactor factor;
  double stepSize;
  int counter;
};

// N is deduced from the array, so four coefficients give order 3. The counter starts at -1, so a
// run that never wrote it fails the equality checks.
template <int N>
Result iterate(const double (&poly)[N], QuadraticFactor start) {
  double quotient[N] = {1.0};
  Result result{start, -1.0, -1};
  bairstowIterate(poly, N - 1, quotient, result.factor, result.stepSize,
                  result.counter);
  return result;
}

TEST(BairstowIterate, ExactFactorStopsAfterOneStep) {
  const double cubic[] = {1, -6, 11, -6};
  // The cubic is (x^2 - 3x + 2)(x - 3), so the division leaves no remainder and the correction is
  // exactly zero.
  const Result result = iterate(cubic, {.r = -3, .s = 2});
  EXPECT_EQ(result.counter, 2);
  EXPECT_EQ(result.stepSize, 0.0);
  EXPECT_EQ(result.factor.r, -3.0);
  EXPECT_EQ(result.factor.s, 2.0);
}

TEST(BairstowIterate, ConvergesFromTheDialogueStart) {
  const struct {
    const char* name;
    double poly[4];
    double r, s;
    int counter;
  } cases[] = {
      {"(x-1)(x-2)(x-3)", {1, -6, 11, -6}, -3, 2, 11},
      {"x^3 + 1", {1, 0, 0, 1}, -1, 1, 13},
  };
  for (const auto& c : cases) {
    const Result result = iterate(c.poly, kDialogueStart);
    EXPECT_EQ(result.factor.r, c.r) << c.name;
    EXPECT_EQ(result.factor.s, c.s) << c.name;
    EXPECT_EQ(result.counter, c.counter) << c.name;
    EXPECT_LE(result.stepSize, 1e-15) << c.name;
  }
}

TEST(BairstowIterate, ZeroDeterminantIsReplacedByPlusOneEMinus8) {
  // (x - 1)(x^2 - 2x + 7) from r = s = 0: det = 0, nr = 20, ns = 60, so the
  // first step goes to r = 2e9, s = 6e9 and the rest is the run from there.
  const double cubic[] = {1, -3, 9, -7};
  // With 1e-8 as determinant the first step is 20 / 1e-8 = 2e9 and 60 / 1e-8 = 6e9.
  const Result fromZero = iterate(cubic, {.r = 0, .s = 0});
  const Result fromFirstStep = iterate(cubic, {.r = 2e9, .s = 6e9});
  EXPECT_EQ(fromZero.factor.r, -2.0);
  EXPECT_EQ(fromZero.factor.s, 7.0);
  EXPECT_EQ(fromZero.counter, fromFirstStep.counter + 1);
  EXPECT_EQ(fromZero.factor.r, fromFirstStep.factor.r);
  EXPECT_EQ(fromZero.factor.s, fromFirstStep.factor.s);
  EXPECT_EQ(fromZero.stepSize, fromFirstStep.stepSize);
}

TEST(BairstowIterate, TripleRootNeverSettles) {
  const double cubic[] = {1, -3, 3, -1};
  // The factor sought is (x - 1)^2, where the determinant vanishes, so steps shrink slowly and
  // rounding limits the accuracy.
  const Result result = iterate(cubic, kDialogueStart);
  EXPECT_EQ(result.counter, kMaxIterations + 1);
  // This limit is 1e-15 grown twice by grownTolerance.
  EXPECT_GT(result.stepSize, 1.0000000000000002e-13);
  EXPECT_NEAR(result.factor.r, -2.0, 1e-5);
  EXPECT_NEAR(result.factor.s, 1.0, 1e-5);
}

TEST(BairstowIterate, StopsOnceTheFactorLeavesTheDoubleRange) {
  // Starting far out, the step overflows; the factor comes back as it is.
  const double cubic[] = {1, 0, 0, 1};
  const Result result = iterate(cubic, {.r = -1e300, .s = 1e300});
  // One part being infinite or NaN is enough; the counter below shows the run ended before its
  // iterations were spent.
  EXPECT_FALSE(std::isfinite(result.factor.r) &&
               std::isfinite(result.factor.s));
  EXPECT_FALSE(std::isfinite(result.stepSize));
  EXPECT_LT(result.counter, kMaxIterations + 1);
}

// The two candidate results are neighbouring doubles, so only exact equality tells them apart.
TEST(ToleranceGrowth, IsOneExtendedProductRoundedOnce) {
  // As a plain double product, 1e-15 * 10 is exactly 1e-14.
  EXPECT_EQ(grownTolerance(1e-15), 1.0000000000000002e-14);
  EXPECT_EQ(grownTolerance(grownTolerance(1e-15)), 1.0000000000000002e-13);
}

}  // namespace
}  // namespace polyroots
