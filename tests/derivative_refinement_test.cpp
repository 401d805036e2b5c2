// The refinement of a factor on the polynomial's scaled derivatives.
#include "bairstow/derivative_refinement.h"

#include <gtest/gtest.h>

#include <vector>

#include "bairstow/bairstow_iteration.h"
#include "bairstow/synthetic_division.h"

namespace polyroots {
namespace {

constexpr QuadraticFactor kDialogueStart{.r = 0.314159, .s = 0.271828};
constexpr double kUntouchedStep = -1.0;
constexpr int kUntouchedCounter = -1;

struct Result {
  QuadraticFactor factor;
  double stepSize;
  int counter;
};

// Refines from start, with the output slots preset so that leaving them
// alone shows.
Result refine(const std::vector<double>& d, QuadraticFactor start) {
  Result result{start, kUntouchedStep, kUntouchedCounter};
  refineFromDerivative(d.data(), static_cast<int>(d.size()) - 1, result.factor,
                       result.stepSize, result.counter);
  return result;
}

TEST(RefineFromDerivative, TakesALowOrderPolynomialAsTheFactor) {
  const struct {
    const char* name;
    std::vector<double> d;
    double r, s;
  } cases[] = {
      {"quadratic", {1, 3, 2}, 3, 2},
      {"cubic with a near-zero constant term", {1, 3, 2, 1e-17}, 3, 2},
      {"cubic with a negative near-zero constant term",
       {1, 3, 2, -9e-17},
       3,
       2},
  };
  for (const auto& c : cases) {
    const Result result = refine(c.d, kDialogueStart);
    EXPECT_EQ(result.factor.r, c.r) << c.name;
    EXPECT_EQ(result.factor.s, c.s) << c.name;
    EXPECT_EQ(result.stepSize, kUntouchedStep) << c.name;
    EXPECT_EQ(result.counter, kUntouchedCounter) << c.name;
  }
}

TEST(RefineFromDerivative, BelowOrderTwoLeavesEverythingAsItWas) {
  // The scaled derivative of x^3 + 4x^2 - 9.5: x^2 + (8/3)x, constant zero.
  const Result result = refine({1, 8.0 / 3.0, 0}, kDialogueStart);
  EXPECT_EQ(result.factor.r, kDialogueStart.r);
  EXPECT_EQ(result.factor.s, kDialogueStart.s);
  EXPECT_EQ(result.stepSize, kUntouchedStep);
  EXPECT_EQ(result.counter, kUntouchedCounter);
}

TEST(RefineFromDerivative, QuickConvergenceIsAcceptedWithoutDescending) {
  const Result result =
      refine({1, -6, 11, -6}, {.r = -3.0000001, .s = 2.0000001});
  EXPECT_EQ(result.factor.r, -3.0);
  EXPECT_EQ(result.factor.s, 2.0);
  EXPECT_LE(result.counter, 5);
  EXPECT_LT(result.stepSize, 1e-12);
}

TEST(RefineFromDerivative, NeitherConvergedNorDescendedLeavesTheFactor) {
  // The iteration runs 500 steps and moves the factor far.
  const Result result = refine({1, 4, 0, -9.5}, kDialogueStart);
  EXPECT_EQ(result.factor.r, kDialogueStart.r);
  EXPECT_EQ(result.factor.s, kDialogueStart.s);
  EXPECT_EQ(result.counter, kMaxIterations + 1);
  EXPECT_GE(result.stepSize, 1e-12);
}

TEST(RefineFromDerivative, QuadrupleRootIsFoundOnTheSecondDerivative) {
  // As the extraction does for (x - 1)^4: the iteration on the quartic fails,
  // its derivative (x - 1)^3 converges slowly without moving far, and the
  // next derivative (x - 1)^2 is the factor.
  const double quartic[] = {1, -4, 6, -4, 1};
  double scratch[5] = {1.0};
  QuadraticFactor factor = kDialogueStart;
  double stepSize = 0.0;
  int counter = 0;
  bairstowIterate(quartic, 4, scratch, factor, stepSize, counter);
  ASSERT_EQ(counter, kMaxIterations + 1);
  scaledDerivative(quartic, 4, scratch);
  const Result result = refine({scratch, scratch + 4}, factor);
  EXPECT_EQ(result.factor.r, -2.0);
  EXPECT_EQ(result.factor.s, 1.0);
}

}  // namespace
}  // namespace polyroots
