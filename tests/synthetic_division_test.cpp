// Synthetic division by a quadratic factor and the scaled derivative.
#include "bairstow/synthetic_division.h"

#include <gtest/gtest.h>

#include <vector>

namespace polyroots {
namespace {

// (x - 1)(x - 2)(x - 3)
const double kCubic[] = {1, -6, 11, -6};

TEST(DeflateByQuadratic, QuotientAndRemainderOfTheCubic) {
  const struct {
    const char* name;
    QuadraticFactor factor;
    // The last two entries are the remainder terms: for x^2 + 1, b[2] = 11 - 0 * (-6) - 1 * 1 = 10
    // and b[3] = -6 - 0 * 10 - 1 * (-6) = 0.
    std::vector<double> b;
    // Matches |b[2]| + |b[3]|, so the zero factor, which leaves the coefficients as they are,
    // gives 11 + 6 = 17.
    double remainder;
  } cases[] = {
      {"exact factor x^2 - 3x + 2", {.r = -3, .s = 2}, {1, -3, 0, 0}, 0},
      {"zero factor x^2", {.r = 0, .s = 0}, {1, -6, 11, -6}, 17},
      {"x^2 + 1", {.r = 0, .s = 1}, {1, -6, 10, 0}, 10},
  };
  for (const auto& c : cases) {
    // The caller supplies the leading 1, since the division leaves b[0] alone.
    double b[4] = {1.0};
    // No case expects -1, so a remainder left unwritten fails the check.
    double remainder = -1.0;
    deflateByQuadratic(kCubic, 3, b, c.factor, remainder);
    EXPECT_EQ(std::vector<double>(b, b + 4), c.b) << c.name;
    EXPECT_EQ(remainder, c.remainder) << c.name;
  }
}

TEST(DeflateByQuadratic, NeverWritesTheLeadingElement) {
  double b[4] = {42.0, 0, 0, 0};
  double remainder = 0.0;
  deflateByQuadratic(kCubic, 3, b, {.r = -3, .s = 2}, remainder);
  EXPECT_EQ(b[0], 42.0);
}

TEST(DeflateByQuadratic, EachElementIsRoundedOnce) {
  // Plain double evaluation gives 0.59857142857142898 for b[2].
  const double poly[] = {1, -2.4000000000000004, -4.0 / 7.0};
  double b[3] = {1.0};
  double remainder = 0.0;
  // Here b[1] is about -3.1, so b[2] is about -4/7 + 0.7 * 3.1 - 1; only the last digits reveal an
  // extra rounding.
  deflateByQuadratic(poly, 2, b, {.r = 0.7, .s = 1}, remainder);
  EXPECT_EQ(b[2], 0.59857142857142887);
}

TEST(ScaledDerivative, IsTheMonicDerivativeOverTheOrder) {
  double out[3] = {};
  // Element k is (3 - k) * kCubic[k] / 3, so out[1] = 2 * (-6) / 3 = -4.
  scaledDerivative(kCubic, 3, out);
  EXPECT_EQ(std::vector<double>(out, out + 3),
            (std::vector<double>{1, -4, 11.0 / 3.0}));
}

TEST(ScaledDerivative, ProductIsNotRoundedBeforeTheDivision) {
  // out[2] = (3 * poly[2]) / 5; rounding the product first gives
  // 1.1543710826033799.
  const double poly[] = {1, 0, 1.9239518043389663, 0, 0, 1};
  double out[5] = {};
  scaledDerivative(poly, 5, out);
  EXPECT_EQ(out[2], 1.1543710826033797);
}

}  // namespace
}  // namespace polyroots
