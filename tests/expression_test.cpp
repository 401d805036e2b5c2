// Polynomials written as expressions, through the public API: their
// expansion against coefficients multiplied out by hand, the roots against
// those of the same coefficients, and the errors that name a position.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots {
namespace {

// Both comparisons are exact: the vectors must agree in length as well as value, so a leading zero
// left in place or a last-bit rounding difference fails. A new case therefore needs coefficients
// that come out as the very doubles written here. For the first one, (x^3 - 3x^2 + 3x - 1)(x + 2)
// gives x^4 - x^3 - 3x^2 + 5x - 2.
TEST(ExpandExpression, GivesTheCoefficientsMultipliedOutByHand) {
  const struct {
    const char* expression;
    std::vector<double> coefficients;  // highest order first
  } kCases[] = {
      {"(x-1)^3 (x+2)", {1, -1, -3, 5, -2}},
      {"x^20 + 1e-300",
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1e-300}},
      {"x^5 - 3x + 1", {1, 0, 0, 0, -3, 1}},
      // A sign binds looser than a power, and juxtaposition as tight as *.
      {"-x^2 + 4", {-1, 0, 4}},
      {"2x^3", {2, 0, 0, 0}},
      {"2 * -x + .5", {-2, 0.5}},
      {"3(x+1)(x-1) - -2", {3, 0, -1}},
      {"(2x - 5)^2", {4, -20, 25}},
      {"((x))^0 + x", {1, 1}},
      {"\t1.5E1x-2.5e-1 ", {15, -0.25}},
      // Leading terms that cancel leave the lower order.
      {"x^3 - x^3 + 2x - 1", {2, -1}},
      {"(x+1)^10 - x^10", {10, 45, 120, 210, 252, 210, 120, 45, 10, 1}},
  };
  for (const auto& c : kCases) {
    const Expansion expansion = expandExpression(c.expression);
    EXPECT_EQ(expansion.message, "") << c.expression;
    EXPECT_EQ(expansion.coefficients, c.coefficients) << c.expression;
  }
}

// The unit in the text, not the value of the result, decides which vector is filled: (x - i)(x +
// j) - 1 is x^2 + 1 - 1 = x^2, all real, yet it is expected among the complex coefficients. That
// case also holds i and j to be the same unit. In the power cases 1000000 is a multiple of 4, so
// i^1000000 is 1, and one more factor gives i.
TEST(ExpandExpression, GivesComplexCoefficientsWithTheImaginaryUnit) {
  using Complex = std::complex<double>;
  const struct {
    const char* expression;
    std::vector<Complex> coefficients;  // highest order first
  } kCases[] = {
      {"(x - 2i)^2 (x + 1)", {1, {1, -4}, {-4, -4}, -4}},
      {"x^2 + 1+2i", {1, 0, {1, 2}}},
      {"(x - i)(x + j) - 1", {1, 0, 0}},
      {"2.5e-1i x - 3", {{0, 0.25}, -3}},
      // A constant's power keeps its whole exponent, beyond the highest
      // order.
      {"i^1000000 x + 1", {1, 1}},
      {"i^1000001 x + 1", {{0, 1}, 1}},
  };
  for (const auto& c : kCases) {
    const Expansion expansion = expandExpression(c.expression);
    EXPECT_EQ(expansion.message, "") << c.expression;
    // The real vector must stay empty here, so that a caller can tell from it which of the two
    // holds the answer.
    EXPECT_TRUE(expansion.coefficients.empty()) << c.expression;
    EXPECT_EQ(expansion.complexCoefficients, c.coefficients) << c.expression;
  }
  // Follows a complex expansion through to the solver: the product has a non-real coefficient, and
  // the engine reported shows which way it was sent.
  const Solution solution = solveExpression("(x - 3i)(x + 1)");
  ASSERT_EQ(solution.status, Status::solved);
  EXPECT_EQ(solution.engine, Engine::aberth);
}

// The binomial coefficients of order 50 stay below 2^53, so the expansion,
// summed in the extended format, gives them exactly.
TEST(ExpandExpression, GivesLargeIntegerCoefficientsExactly) {
  const Expansion expansion = expandExpression("(x + 1)^50");
  // Stops the test on a wrong size, since the loop below indexes up to 50 without a check.
  ASSERT_EQ(expansion.coefficients.size(), 51u);
  double binomial = 1;
  for (int k = 0; k <= 50; ++k) {
    EXPECT_EQ(expansion.coefficients[k], binomial) << k;
    // C(50, k+1) = C(50, k) (50 - k) / (k + 1), multiplied before dividing so that the division
    // leaves no remainder: 50 * 49 / 2 = 1225. The largest product, near 3.2e15 around k = 24, is
    // still below 2^53, so the expected values are exact too. The coefficients read the same from
    // both ends, so k may index them highest order first.
    binomial = binomial * (50 - k) / (k + 1);
  }
}

// Solves each text twice, directly and by way of its expansion, with the same options, and
// compares the results without a tolerance. Only the real coefficients are passed on, so an
// expression with the imaginary unit does not belong in this list.
TEST(SolveExpression, GivesTheRootsOfTheExpandedCoefficientsBitForBit) {
  Options options;
  options.bounds = true;
  for (const char* expression :
       {"(x-1)^3 (x+2)", "x^20 + 1e-300", "(x^2+1)(x-3)^2 x", "(x-0.1)^7",
        "x^30 - 2x^7 + 1"}) {
    const Solution fromText = solveExpression(expression, options);
    const Solution fromWords =
        solve(expandExpression(expression).coefficients, options);
    // Checked first because two failed solves could agree on empty results and pass the
    // comparisons below.
    ASSERT_EQ(fromText.status, Status::solved) << expression;
    EXPECT_EQ(fromText.roots, fromWords.roots) << expression;
    EXPECT_EQ(fromText.radii, fromWords.radii) << expression;
    EXPECT_EQ(fromText.clusters, fromWords.clusters) << expression;
  }
}

// Positions count characters from 1, spaces included: in "x^2 * * 3" the second star is the 7th.
// An unexpected end is placed one past the last character, so the nine characters of "(x-1)(x+2"
// give position 10. Errors about the whole polynomial, such as its order, carry no position.
TEST(SolveExpression, RejectsWhatIsNoPolynomialInXWithItsPosition) {
  const struct {
    const char* expression;
    Reason reason;
    const char* message;
  } kCases[] = {
      {"", Reason::invalidExpression,
       "Invalid expression at position 1: expected a number, x or \"(\", "
       "found the end."},
      {"x^2 * * 3", Reason::invalidExpression,
       "Invalid expression at position 7: expected a number, x or \"(\", "
       "found \"*\"."},
      {"(x-1)(x+2", Reason::invalidExpression,
       "Invalid expression at position 10: expected \")\", found the end."},
      {"x + 1)", Reason::invalidExpression,
       "Invalid expression at position 6: expected an operator or the end, "
       "found \")\"."},
      {"2y + 1", Reason::invalidExpression,
       "Invalid expression at position 2: \"y\" is not the variable x."},
      {"x^-1", Reason::invalidExpression,
       "Invalid expression at position 3: a power is a non-negative integer, "
       "found \"-1\"."},
      {"x^1.5", Reason::invalidExpression,
       "Invalid expression at position 3: a power is a non-negative integer, "
       "found \"1.5\"."},
      {"x^(2)", Reason::invalidExpression,
       "Invalid expression at position 3: a power is a non-negative integer, "
       "found \"(\"."},
      {"x^2^3", Reason::invalidExpression,
       "Invalid expression at position 4: expected an operator or the end, "
       "found \"^\"."},
      {"x / 2", Reason::invalidExpression,
       "Invalid expression at position 3: expected an operator or the end, "
       "found \"/\"."},
      {"x - 1/3", Reason::invalidExpression,
       "Invalid expression at position 5: the rational \"1/3\" is no double; "
       "an exact expansion takes it."},
      {"x\xc3\xa9", Reason::invalidExpression,
       "Invalid expression at position 2: expected an operator or the end, "
       "found \"\\xc3\"."},
      // Counted before the expansion, which would take hours.
      {"(x+1)^100001", Reason::invalidExpression,
       "Invalid expression: its order reaches more than 100000, the highest "
       "an expression may have."},
      {"(x^1000)^1000000", Reason::invalidExpression,
       "Invalid expression: its order reaches more than 100000, the highest "
       "an expression may have."},
      {"2^1000000000000000000 x", Reason::invalidExpression,
       "Invalid expression at position 3: a power is at most "
       "999999999999999999, found \"1000000000000000000\"."},
      {"1e400 x + 1", Reason::infinite,
       "Number out of range at position 1: \"1e400\"."},
      // The expansion's own results go to solve, which rejects them as it
      // rejects coefficients.
      {"x - x + 7", Reason::wrongOrder, "Invalid order: n = 0"},
      {"(1e200 x)^2 + 1", Reason::infinite, "Number out of range."},
  };
  // The full message is compared, so any change to its wording or to how positions are counted has
  // to be made in this table as well.
  for (const auto& c : kCases) {
    const Solution solution = solveExpression(c.expression);
    EXPECT_EQ(solution.status, Status::invalidInput) << c.expression;
    EXPECT_EQ(solution.reason, c.reason) << c.expression;
    EXPECT_EQ(solution.message, c.message) << c.expression;
  }
}

// Parentheses nested past the parser's limit are an error, not a stack
// overflow; within it they parse.
TEST(SolveExpression, BoundsTheNestingOfParentheses) {
  // Wraps x-1 in the given number of parentheses, which leaves the polynomial itself unchanged, so
  // only the depth can make the result differ.
  const auto nested = [](int depth) {
    return std::string(depth, '(') + "x-1" + std::string(depth, ')');
  };
  EXPECT_EQ(solveExpression(nested(200)).status, Status::solved);
  // Each parenthesis is one character, so the first one past 256 levels stands at position 257,
  // where parsing must stop however many follow.
  const Solution deep = solveExpression(nested(100000));
  EXPECT_EQ(deep.reason, Reason::invalidExpression);
  EXPECT_EQ(deep.message,
            "Invalid expression at position 257: nested deeper than 256 "
            "levels.");
  // A long run of signs has no parentheses but must be refused as well, so a limit that counted
  // parentheses alone would not pass.
  const Solution signs = solveExpression(std::string(100000, '-') + "x");
  EXPECT_EQ(signs.reason, Reason::invalidExpression);
}

}  // namespace
}  // namespace polyroots
