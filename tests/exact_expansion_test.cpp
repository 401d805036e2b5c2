// Expressions expanded exactly, against their coefficients expanded by hand
// and read as exact words; and solved and counted from their text as those
// words are, those with the imaginary unit over Q(i).
#include "exact/exact_expansion.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "polyroots/exact.h"

namespace polyroots {
namespace {

// Takes expression text through the parser and the exact expansion, and holds the outcome to
// coefficients worked out by hand. The expansion tests parse first and pass the nodes on; the
// parser's complex flag decides whether rationals or Gaussian rationals carry the coefficients.
// The solving and counting tests hand over the text itself and compare with what the coefficient
// words give, or with counts known from the factors. Refusals are compared by reason and full
// message, so a reworded message or a shifted position fails.
ExactReading expand(const std::string& expression) {
  const ParsedExpression parsed = parseExpression(expression);
  EXPECT_EQ(parsed.error, "") << expression;
  return expandExactly(parsed.nodes);
}

// Why an expression does not expand, over Q(i) where it has the imaginary
// unit.
std::pair<Reason, std::string> refusal(const std::string& expression) {
  const ParsedExpression parsed = parseExpression(expression);
  EXPECT_EQ(parsed.error, "") << expression;
  // The two expansions return different reading types, so each branch reduces its own to the
  // reason and message they share.
  if (!parsed.complex) {
    const ExactReading reading = expandExactly(parsed.nodes);
    return {reading.reason, reading.message};
  }
  const GaussianReading reading = expandExactlyOverGaussians(parsed.nodes);
  return {reading.reason, reading.message};
}

// The two sides are compared as polynomials over the rationals, so the way a coefficient is
// written plays no part: (x - 0.1)^2 has the middle coefficient -2/10, which equals the word -1/5.
// In (x+1)^3 - x^3 - 3x^2 the two highest terms cancel, so the expansion must drop to order 1,
// with the coefficients 3 and 1.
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
    // Ends the test at the first refused expression, before its polynomial is compared.
    ASSERT_EQ(expanded.reason, Reason::none) << c.expression;
    const ExactReading byHand = readExactPolynomial(c.coefficients);
    EXPECT_TRUE(
        fmpq_poly_equal(expanded.polynomial.get(), byHand.polynomial.get()))
        << c.expression;
  }
}

// The number 1e999999 is within range where 1e2000000 is not, yet its 300th power takes about 300
// times 3.32 million bits, some 125 MB, and so runs into the size limit instead.
TEST(ExactExpansion, RefusesWhatDoesNotExpandNamingThePosition) {
  const struct {
    const char* expression;
    Reason reason;
    // Positions count characters from 1: in (x + 1)^100000 the power sign is the 8th, and the
    // power is what gets reported as too large.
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
      // The same limits over Q(i), each part counted.
      {"x - 2/0i", Reason::notANumber,
       "Invalid expression at position 5: division by zero: \"2/0\"."},
      {"x + 1e2000000i", Reason::infinite,
       "Number out of range at position 5: \"1e2000000\"."},
      {"(x + i)^100000", Reason::invalidExpression,
       "Expression too large to expand exactly at position 8: its "
       "coefficients would take more than 32 MB."},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(refusal(c.expression),
              std::pair(c.reason, std::string(c.message)))
        << c.expression;
  }
}

// The whole solution of the expression is that of its coefficients as
// exact words.
void expectSolvedAsTheWords(const char* expression,
                            const std::vector<std::string>& words,
                            const ExactOptions& options) {
  const ExactSolution fromText = solveExactExpression(expression, options);
  const ExactSolution fromWords = solveExact(words, options);
  // A fatal failure returns from this helper alone; the calling test goes on to its own checks.
  ASSERT_EQ(fromText.status, Status::solved) << fromText.message;
  // Doubles are compared without a tolerance: the same exact polynomial under the same options is
  // expected to give the same bits by either route.
  EXPECT_EQ(fromText.roots, fromWords.roots) << expression;
  EXPECT_EQ(fromText.radii, fromWords.radii) << expression;
  EXPECT_EQ(fromText.clusters, fromWords.clusters) << expression;
  EXPECT_EQ(fromText.multiplicities, fromWords.multiplicities) << expression;
  EXPECT_EQ(fromText.realParts, fromWords.realParts) << expression;
  EXPECT_EQ(fromText.imagParts, fromWords.imagParts) << expression;
  EXPECT_EQ(fromText.radiusTexts, fromWords.radiusTexts) << expression;
}

TEST(ExactExpressionSolve, OneThirdCubedIsOneThirdThreeTimesToFiftyDigits) {
  // Fifty digits print as 52 significant ones, one before the point and 51 after it; zero has the
  // same width.
  const std::string third = "3." + std::string(51, '3') + "e-01";
  const std::string zero = "0." + std::string(51, '0') + "e+00";
  for (const bool multiplicity : {false, true}) {
    ExactOptions options;
    options.multiplicity = multiplicity;
    options.digits = 50;
    expectSolvedAsTheWords("(x-1/3)^3", {"1", "-1", "1/3", "-1/27"}, options);
    const ExactSolution s = solveExactExpression("(x-1/3)^3", options);
    // With multiplicity the root stands once, in a cluster of 1 with multiplicity 3; without it
    // the root stands three times, each copy in a cluster of 3.
    const std::size_t n = multiplicity ? 1 : 3;
    EXPECT_EQ(s.realParts, std::vector<std::string>(n, third));
    EXPECT_EQ(s.imagParts, std::vector<std::string>(n, zero));
    EXPECT_EQ(s.clusters, std::vector<int>(n, multiplicity ? 1 : 3));
    if (multiplicity) {
      EXPECT_EQ(s.multiplicities, std::vector<int>{3});
    }
  }
}

TEST(ExactExpressionSolve, KeepsATermFarBelowTheDoubles) {
  // In doubles 1e-400 is 0 and every root 0; exactly, the roots are the
  // 20th roots of -10^-400, of magnitude 10^-20.
  std::vector<std::string> words(21, "0");
  // Words run from the highest order down, so of the 21 the front one belongs to x^20 and the back
  // one is the constant term.
  words.front() = "1";
  words.back() = "1e-400";
  ExactOptions options;
  options.digits = 20;
  expectSolvedAsTheWords("x^20 + 1e-400", words, options);
  const ExactSolution s = solveExactExpression("x^20 + 1e-400", options);
  // The roots themselves fit a double though the constant term does not. The tolerance 1e-35 is
  // 10^-15 of their magnitude.
  for (const std::complex<double> root : s.roots) {
    EXPECT_NEAR(std::abs(root), 1e-20, 1e-35);
  }
}

TEST(ExactExpressionSolve, CountsTheRootsOfTheExpansion) {
  // The triple root -1 counts three times in the left half-plane, i and -i lie on its boundary,
  // the imaginary axis, and 1/2 is in neither number.
  const RootCount count =
      countExpressionRoots("(x+1)^3 (x^2+1) (x-1/2)", Region::left);
  ASSERT_EQ(count.status, Status::solved) << count.message;
  EXPECT_EQ(count.count, 3);
  EXPECT_EQ(count.boundary, 2);
  // The imaginary parts cancel: x^2 + 1, real, is counted.
  const RootCount cancelled = countExpressionRoots("(x-i)(x+i)", Region::upper);
  ASSERT_EQ(cancelled.status, Status::solved) << cancelled.message;
  EXPECT_EQ(cancelled.count, 1);
  // Expands to x^2 - 2i x - 1, whose middle coefficient stays imaginary, so there is nothing real
  // to count.
  const RootCount complex = countExpressionRoots("(x-i)^2", Region::upper);
  EXPECT_EQ(complex.status, Status::invalidInput);
  EXPECT_EQ(complex.reason, Reason::notReal);
}

// Solving and counting must give the same reason and message for the same text. The last
// expression expands to -4: its terms in x^2 and x cancel, so the order is what is refused, not
// the imaginary unit in the text.
TEST(ExactExpressionSolve, SolveAndCountRejectWhatDoesNotExpand) {
  const struct {
    const char* expression;
    Reason reason;
    const char* message;
  } kCases[] = {
      {"x + * 2", Reason::invalidExpression,
       "Invalid expression at position 5: expected a number, x or \"(\", "
       "found \"*\"."},
      {"x - 2/0", Reason::notANumber,
       "Invalid expression at position 5: division by zero: \"2/0\"."},
      {"x - x + 1/3", Reason::wrongOrder, "Invalid order: n = 0"},
      {"(x + 2i)^2 - x^2 - 4i x", Reason::wrongOrder, "Invalid order: n = 0"},
  };
  for (const auto& c : kCases) {
    const ExactSolution solution = solveExactExpression(c.expression, {});
    EXPECT_EQ(solution.status, Status::invalidInput) << c.expression;
    EXPECT_EQ(solution.reason, c.reason) << c.expression;
    EXPECT_EQ(solution.message, c.message) << c.expression;
    const RootCount count = countExpressionRoots(c.expression, Region::real);
    EXPECT_EQ(count.status, Status::invalidInput) << c.expression;
    EXPECT_EQ(count.reason, c.reason) << c.expression;
    EXPECT_EQ(count.message, c.message) << c.expression;
  }
}

}  // namespace
}  // namespace polyroots
