// Expressions expanded exactly, against their coefficients expanded by hand
// and read as exact words.
#include "exact/exact_expansion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace polyroots {
namespace {

ExactReading expand(const std::string& expression) {
  const ParsedExpression parsed = parseExpression(expression);
  EXPECT_EQ(parsed.error, "") << expression;
  return expandExactly(parsed.nodes);
}

TEST(ExactExpansion, GivesTheRationalCoefficientsMultipliedOutByHand) {
  const struct {
    const char* expression;
    std::vector<std::string> coefficients;  // highest order first
  } kCases[] = {
      // 0.1 is 1/10, not the double nearest to it.
      {"(x - 0.1)^2", {"1", "-1/5", "1/100"}},
      {"(x-1/3)^2 (3x + 1)", {"3", "-1", "-1/3", "1/9"}},
      // Beyond the range of a double.
      {"x^2 - 1e-400 + 2e-400", {"1", "0", "1e-400"}},
      {"(x+1)^3 - x^3 - 3x^2", {"3", "1"}},
      // 2^54 + 2^28 + 1 is no double.
      {"(134217729x - 1)^2", {"18014398777917441", "-268435458", "1"}},
  };
  for (const auto& c : kCases) {
    const ExactReading expanded = expand(c.expression);
    ASSERT_EQ(expanded.reason, Reason::none) << c.expression;
    const ExactReading byHand = readExactPolynomial(c.coefficients);
    EXPECT_TRUE(
        fmpq_poly_equal(expanded.polynomial.get(), byHand.polynomial.get()))
        << c.expression;
  }
}

TEST(ExactExpansion, RefusesWhatDoesNotExpandNamingThePosition) {
  const struct {
    const char* expression;
    Reason reason;
    const char* message;
  } kCases[] = {
      {"x - 2/0", Reason::notANumber,
       "Invalid expression at position 5: division by zero: \"2/0\"."},
      {"x + 1e2000000", Reason::infinite,
       "Number out of range at position 5: \"1e2000000\"."},
      // Some 10^10 bits of coefficients, refused before they are made.
      {"(x + 1)^100000", Reason::invalidExpression,
       "Expression too large to expand exactly at position 8: its "
       "coefficients would take more than 32 MB."},
      {"(1e999999 x)^300 + 1", Reason::invalidExpression,
       "Expression too large to expand exactly at position 13: its "
       "coefficients would take more than 32 MB."},
  };
  for (const auto& c : kCases) {
    const ExactReading expanded = expand(c.expression);
    EXPECT_EQ(expanded.reason, c.reason) << c.expression;
    EXPECT_EQ(expanded.message, c.message) << c.expression;
  }
}

}  // namespace
}  // namespace polyroots
