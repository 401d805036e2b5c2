// Coefficient words and doubles taken exactly, and the doubles nearest to
// exact coefficients.
#include "exact/exact_polynomial.h"

#include <flint/flint.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace polyroots {
namespace {

// Reads coefficient words into exact rationals, builds polynomials from words and from doubles,
// and rounds exact values back to the nearest doubles. The expected rationals are compared as text
// in lowest terms, which the two helpers produce from a word or a value. Polynomial coefficients
// are fetched by power, so index 0 is the last word given. The rounding tests cover ties, overflow
// and subnormals for single values, then whole polynomials, where coefficients outside the range
// of a double come back scaled together with an exponent for the roots.
std::string text(const fmpq_t value) {
  // Given a null buffer, FLINT allocates the string itself, so it goes back through flint_free
  // once it has been copied.
  char* chars = fmpq_get_str(nullptr, 10, value);
  std::string result(chars);
  flint_free(chars);
  return result;
}

std::string exactText(const std::string& word) {
  ExactNumber value;
  // A non-fatal check, since a fatal one cannot stand in a function that returns a value.
  EXPECT_EQ(readExactNumber(word, value.get()), WordError::none) << word;
  return text(value.get());
}

TEST(ExactWords, EveryFormReadsAsTheRationalWritten) {
  const struct {
    const char* word;
    const char* value;
  } cases[] = {
      {"0.1", "1/10"},
      {"-0.1", "-1/10"},
      {"+7", "7"},
      {"1e-3", "1/1000"},
      {"-2.5E+2", "-250"},
      {".5", "1/2"},
      {"5.", "5"},
      {"12345678901234567890123", "12345678901234567890123"},
      {"6/4", "3/2"},
      {"-1/3", "-1/3"},
      {"0/5", "0"},
      {"1e-0000000000007", "1/10000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(exactText(c.word), c.value) << c.word;
}

TEST(ExactWords, ExponentsBeyondTheDoublesRangeAreExact) {
  ExactNumber tiny;
  ASSERT_EQ(readExactNumber("2.5e-400", tiny.get()), WordError::none);
  // 2.5e-400 is 25/10^401, in lowest terms 1/(4 * 10^399), whose denominator has 400 digits.
  EXPECT_EQ(fmpz_sizeinbase(fmpq_denref(tiny.get()), 10), 400u);
  EXPECT_TRUE(fmpz_equal_ui(fmpq_numref(tiny.get()), 1));
}

TEST(ExactWords, BadWordsAreErrorsNamingTheWord) {
  const struct {
    const char* word;
    WordError error;
  } cases[] = {
      {"", WordError::notANumber},
      {"1/", WordError::notANumber},
      {"/3", WordError::notANumber},
      {"1/3x", WordError::notANumber},
      {"1/-3", WordError::notANumber},
      {"1.5/2", WordError::notANumber},
      {"--1", WordError::notANumber},
      {"1e", WordError::notANumber},
      {".", WordError::notANumber},
      {"inf", WordError::notANumber},
      {"0x10", WordError::notANumber},
      {"1/0", WordError::zeroDenominator},
      {"-3/000", WordError::zeroDenominator},
      {"1e1000001", WordError::outOfRange},
      {"1e-99999999999", WordError::outOfRange},
  };
  ExactNumber value;
  for (const auto& c : cases) {
    EXPECT_EQ(readExactNumber(c.word, value.get()), c.error) << c.word;
  }
  // Two of the words are bad; the message must name the earlier one. A zero denominator has its
  // own word error but shares the reason notANumber, so the message is what tells the two apart.
  const std::vector<std::string> words = {"1", "1/0", "abc"};
  const ExactReading reading = readExactPolynomial(words);
  EXPECT_EQ(reading.reason, Reason::notANumber);
  EXPECT_EQ(reading.message, "Invalid input: division by zero: \"1/0\".");
}

TEST(ExactPolynomials, WordsAndDoublesGiveTheirExactCoefficients) {
  const std::vector<std::string> words = {"1", "-0.1"};
  const ExactReading reading = readExactPolynomial(words);
  ASSERT_EQ(reading.reason, Reason::none);
  ASSERT_EQ(reading.polynomial.order(), 1);
  ExactNumber value;
  fmpq_poly_get_coeff_fmpq(value.get(), reading.polynomial.get(), 0);
  EXPECT_EQ(text(value.get()), "-1/10");

  const double doubles[] = {0.1, -3.0, 0x1p-1074};
  const ExactPolynomial p = exactFromDoubles(doubles);
  fmpq_poly_get_coeff_fmpq(value.get(), p.get(), 2);
  // The double nearest to 0.1 is this numerator over 2^55, not 1/10 as the word would be.
  EXPECT_EQ(text(value.get()), "3602879701896397/36028797018963968");
  fmpq_poly_get_coeff_fmpq(value.get(), p.get(), 1);
  EXPECT_EQ(text(value.get()), "-3");
  fmpq_poly_get_coeff_fmpq(value.get(), p.get(), 0);
  EXPECT_EQ(nearestDouble(value.get()), 0x1p-1074);
  // The denominator is 2^1074, a one followed by 1074 zero bits.
  EXPECT_EQ(fmpz_bits(fmpq_denref(value.get())), 1075u);
}

// Between 2^53 and 2^54 doubles are 2 apart. 2^53 + 3 lies midway between 2^53 + 2 and 2^53 + 4,
// and the tie goes to the latter, whose significand is even.
TEST(NearestDouble, RoundsToNearestWithTiesToEvenAtEveryExponent) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* word;
    double nearest;
  } cases[] = {
      {"0.1", 0.1},
      {"9007199254740993", 0x1p53},                // 2^53 + 1, a tie: even
      {"9007199254740995", 0x1.0000000000002p53},  // a tie: up to even
      {"-1e400", -inf},
      {"1e-400", 0.0},
  };
  ExactNumber value;
  for (const auto& c : cases) {
    ASSERT_EQ(readExactNumber(c.word, value.get()), WordError::none);
    EXPECT_EQ(nearestDouble(value.get()), c.nearest) << c.word;
  }
  // Below the least double, 2^-1074: half of it is a tie, to 0; three
  // quarters of it round up to it; a quarter to 0.
  const struct {
    long numerator;
    ulong shift;
    double nearest;
  } subnormals[] = {{1, 1075, 0.0},
                    {3, 1076, 0x1p-1074},
                    {1, 1076, 0.0},
                    {-3, 1076, -0x1p-1074},
                    {3, 1075, 0x1p-1073}};
  // Each value is the numerator over 2^shift. 3/2^1075 is one and a half times the least double, a
  // tie between one and two of its units, and goes to the even two, 2^-1073.
  for (const auto& c : subnormals) {
    fmpq_set_si(value.get(), c.numerator, 1);
    fmpq_div_2exp(value.get(), value.get(), c.shift);
    EXPECT_EQ(nearestDouble(value.get()), c.nearest)
        << c.numerator << " / 2^" << c.shift;
  }
}

TEST(NearestDoubles, AreThoseOfTheCoefficientsWhereTheyAreNormal) {
  const std::vector<std::string> words = {"2", "-0.1", "1e300"};
  const NearestDoubles nearest =
      nearestDoubles(readExactPolynomial(words).polynomial);
  // An exponent of 0 means the roots need no scaling back.
  EXPECT_EQ(nearest.rootExponent, 0);
  EXPECT_EQ(nearest.coefficients, (std::vector<double>{2, -0.1, 1e300}));
}

TEST(NearestDoubles, BringCoefficientsBeyondTheRangeIntoItExactly) {
  // x - 10^-400: q(y) = 2^t (2^s y - 10^-400), whose root times 2^s is
  // 10^-400 to the double's precision.
  const std::vector<std::string> words = {"1", "-1e-400"};
  const NearestDoubles nearest =
      nearestDoubles(readExactPolynomial(words).polynomial);
  ASSERT_EQ(nearest.coefficients.size(), 2u);
  for (const double c : nearest.coefficients) {
    EXPECT_GE(std::fabs(c), 0x1p-2) << c;
    EXPECT_LE(std::fabs(c), 2.0) << c;
  }
  // The root of a y + b is -b/a, here in the scaled variable y; the root in x is 2^s times it.
  const double root = -nearest.coefficients[1] / nearest.coefficients[0];
  const long s = nearest.rootExponent;
  // Compared through logarithms, because 10^-400 itself would be 0 as a double.
  EXPECT_NEAR(std::log10(root) + static_cast<double>(s) * std::log10(2.0),
              -400.0, 1e-12);
}

}  // namespace
}  // namespace polyroots
