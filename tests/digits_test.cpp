// Roots to a chosen number of digits: exact roots printed exactly, and every
// root of an independent high-precision reference inside its printed disk,
// the radius at most 10^-N times the root's magnitude.
#include <acb.h>
#include <arb.h>
#include <arb_fmpz_poly.h>
#include <flint/fmpz_poly.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "polyroots/exact.h"

namespace polyroots {
namespace {

// The coefficients of p as words, highest order first.
std::vector<std::string> wordsOf(const fmpz_poly_t p) {
  std::vector<std::string> words;
  for (slong k = fmpz_poly_degree(p); k >= 0; --k) {
    char* text = fmpz_get_str(nullptr, 10, p->coeffs + k);
    words.push_back(text);
    flint_free(text);
  }
  return words;
}

// The coefficients, highest order first, of the product of the factors,
// each given highest order first.
std::vector<std::string> product(
    const std::vector<std::vector<long>>& factors) {
  fmpz_poly_t p;
  fmpz_poly_t factor;
  fmpz_poly_init(p);
  fmpz_poly_init(factor);
  fmpz_poly_one(p);
  for (const std::vector<long>& f : factors) {
    fmpz_poly_zero(factor);
    for (std::size_t k = 0; k < f.size(); ++k) {
      fmpz_poly_set_coeff_si(factor, static_cast<slong>(f.size() - 1 - k),
                             f[k]);
    }
    fmpz_poly_mul(p, p, factor);
  }
  std::vector<std::string> words = wordsOf(p);
  fmpz_poly_clear(factor);
  fmpz_poly_clear(p);
  return words;
}

// The Chebyshev polynomial T_n, highest order first.
std::vector<std::string> chebyshev(ulong n) {
  fmpz_poly_t t;
  fmpz_poly_init(t);
  fmpz_poly_chebyshev_t(t, n);
  std::vector<std::string> words = wordsOf(t);
  fmpz_poly_clear(t);
  return words;
}

std::vector<std::vector<long>> wilkinson(long n) {
  std::vector<std::vector<long>> factors;
  for (long r = 1; r <= n; ++r) factors.push_back({1, -r});
  return factors;
}

// Every root of the integer polynomial from Arb's own root finder at twice
// the bits the digits need, each inside a printed disk of its own whose
// radius is at most 10^-digits times the magnitude of the printed root
// less the radius.
void expectReferenceRootsInside(const std::vector<std::string>& words,
                                const ExactSolution& solution, int digits) {
  const slong n = static_cast<slong>(words.size()) - 1;
  fmpz_poly_t f;
  fmpz_poly_init(f);
  for (slong k = 0; k <= n; ++k) {
    fmpz_t c;
    fmpz_init(c);
    fmpz_set_str(c, words[static_cast<std::size_t>(n - k)].c_str(), 10);
    fmpz_poly_set_coeff_fmpz(f, k, c);
    fmpz_clear(c);
  }
  const slong prec = 8 * digits + 64;
  acb_ptr reference = _acb_vec_init(n);
  arb_fmpz_poly_complex_roots(reference, f, 0, prec);
  ASSERT_EQ(solution.realParts.size(), static_cast<std::size_t>(n));
  std::vector<bool> used(static_cast<std::size_t>(n), false);
  arb_t re, im, radius, size, bound;
  acb_t printed, distance;
  arb_init(re), arb_init(im), arb_init(radius), arb_init(size), arb_init(bound);
  acb_init(printed), acb_init(distance);
  for (slong i = 0; i < n; ++i) {
    bool found = false;
    for (std::size_t j = 0; j < used.size() && !found; ++j) {
      if (used[j]) continue;
      arb_set_str(re, solution.realParts[j].c_str(), prec);
      arb_set_str(im, solution.imagParts[j].c_str(), prec);
      arb_set_str(radius, solution.radiusTexts[j].c_str(), prec);
      acb_set_arb_arb(printed, re, im);
      acb_sub(distance, reference + i, printed, prec);
      acb_abs(size, distance, prec);
      // A root printed exactly, with radius 0, is the one inside the
      // reference's ball.
      const bool inside = arb_is_zero(radius)
                              ? acb_contains(reference + i, printed) != 0
                              : arb_le(size, radius) != 0;
      if (inside) {
        found = used[j] = true;
        // radius <= 10^-digits (|printed| - radius)
        acb_abs(bound, printed, prec);
        arb_sub(bound, bound, radius, prec);
        arb_set_ui(size, 10);
        arb_pow_ui(size, size, static_cast<ulong>(digits), prec);
        arb_div(bound, bound, size, prec);
        EXPECT_TRUE(arb_le(radius, bound)) << solution.radiusTexts[j];
      }
    }
    EXPECT_TRUE(found) << "reference root " << i << " in no disk of its own";
  }
  acb_clear(distance), acb_clear(printed);
  arb_clear(bound), arb_clear(size), arb_clear(radius), arb_clear(im),
      arb_clear(re);
  _acb_vec_clear(reference, n);
  fmpz_poly_clear(f);
}

ExactSolution toDigits(const std::vector<std::string>& words, int digits) {
  ExactOptions options;
  options.digits = digits;
  return solveExact(words, options);
}

TEST(Digits, OneTenthIsPrintedExactly) {
  const ExactSolution solution = toDigits({"1", "-0.1"}, 50);
  ASSERT_EQ(solution.status, Status::solved);
  EXPECT_EQ(solution.realParts[0], "1." + std::string(51, '0') + "e-01");
  EXPECT_EQ(solution.imagParts[0], "0." + std::string(51, '0') + "e+00");
  EXPECT_EQ(solution.radiusTexts[0], "0.00e+00");
}

TEST(Digits, WilkinsonsRootsAreTheIntegersExactly) {
  for (const long n : {20L, 50L}) {
    SCOPED_TRACE("Wilkinson " + std::to_string(n));
    const std::vector<std::string> words = product(wilkinson(n));
    const ExactSolution solution = toDigits(words, 100);
    ASSERT_EQ(solution.status, Status::solved);
    std::vector<std::string> parts = solution.realParts;
    std::sort(parts.begin(), parts.end());
    std::vector<std::string> integers;
    for (long r = 1; r <= n; ++r) {
      std::string digits = std::to_string(r);
      const std::string exponent = std::to_string(digits.size() - 1);
      digits.resize(102, '0');
      integers.push_back(digits.substr(0, 1) + "." + digits.substr(1) + "e+" +
                         (exponent.size() < 2 ? "0" : "") + exponent);
    }
    std::sort(integers.begin(), integers.end());
    EXPECT_EQ(parts, integers);
    for (const std::string& radius : solution.radiusTexts) {
      EXPECT_EQ(radius, "0.00e+00");
    }
  }
}

// Each case's roots against the reference: close pairs, complex roots, a
// large order, few and many digits.
TEST(Digits, ReferenceRootsLieInTheirDisks) {
  std::vector<std::string> mignotte(101, "0");
  mignotte[0] = "1";  // x^100 - 2 (100 x - 1)^2
  mignotte[98] = "-20000";
  mignotte[99] = "400";
  mignotte[100] = "-2";
  const struct Case {
    const char* name;
    std::vector<std::string> words;
    int digits;
  } cases[] = {
      // Two roots about 2e-102 apart near 1/100.
      {"Mignotte x^100 - 2(100x - 1)^2", mignotte, 100},
      {"x^2 + 1 to 1 digit", {"1", "0", "1"}, 1},
      {"x^5 - 3x + 1 to 1000 digits", {"1", "0", "0", "0", "-3", "1"}, 1000},
      {"(2x - 1)(x - 10)(x + 3) to 30 digits",
       product({{2, -1}, {1, -10}, {1, 3}}), 30},
      // A polynomial in x^2 whose double starts lie far off for most of its
      // roots, all real.
      {"Chebyshev T_40 to 60 digits", chebyshev(40), 60},
      // The pair 1 +- 10^-9 i lies closer to the real axis than to the
      // other roots, but not on it.
      {"(10^18 (x - 1)^2 + 1)(x^2 - 2) to 50 digits",
       product(
           {{1000000000000000000, -2000000000000000000, 1000000000000000001},
            {1, 0, -2}}),
       50},
      // The double answer holds the pair 1 +- 10^-9 i as the double root 1,
      // twice the same real centre, which must part off the real axis.
      {"(10^18 (x - 1)^2 + 1)(x + 2) to 50 digits",
       product(
           {{1000000000000000000, -2000000000000000000, 1000000000000000001},
            {1, 2}}),
       50},
      // The pair -1/2 +- 10^-10 i, twice -1/2 in the double answer: the
      // one centre stands where f' vanishes, and the two are the whole
      // polynomial's one cluster.
      {"4 10^20 x^2 + 4 10^20 x + 10^20 + 4 to 30 digits",
       {"400000000000000000000", "400000000000000000000",
        "100000000000000000004"},
       30},
      // (x - 10^400)^2 - 10^700: two roots 2 10^-50 of themselves apart,
      // far beyond the range of a double.
      {"Two close roots near 10^400",
       {"1", "-2" + std::string(400, '0'),
        std::string(100, '9') + std::string(700, '0')},
       30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactSolution solution = toDigits(c.words, c.digits);
    ASSERT_EQ(solution.status, Status::solved);
    expectReferenceRootsInside(c.words, solution, c.digits);
  }
}

// A polynomial in x^3, whose starts come from the roots of the polynomial
// in y = x^3: real and complex roots, on circles of three sizes.
TEST(Digits, PolynomialInAPowerOfXHasEveryRootInItsDisk) {
  const std::vector<std::string> words =
      product({{1, 0, 0, -2}, {1, 0, 0, 5}, {1, 0, 0, 0, 0, 0, 1, 0, 0, 3}});
  const ExactSolution solution = toDigits(words, 60);
  ASSERT_EQ(solution.status, Status::solved);
  expectReferenceRootsInside(words, solution, 60);
}

TEST(Digits, MultipleRootsStandAsOftenAsTheirMultiplicity) {
  // (x - 3)^3 (x + 1)^2 x
  const ExactSolution solution = toDigits(
      product({{1, -3}, {1, -3}, {1, -3}, {1, 1}, {1, 1}, {1, 0}}), 20);
  ASSERT_EQ(solution.status, Status::solved);
  std::vector<std::pair<std::string, int>> roots;
  for (std::size_t j = 0; j < solution.realParts.size(); ++j) {
    roots.emplace_back(solution.realParts[j], solution.clusters[j]);
    EXPECT_EQ(solution.radiusTexts[j], "0.00e+00");
  }
  const std::string zeros(21, '0');
  const std::vector<std::pair<std::string, int>> expected = {
      {"-1." + zeros + "e+00", 2}, {"-1." + zeros + "e+00", 2},
      {"3." + zeros + "e+00", 3},  {"3." + zeros + "e+00", 3},
      {"3." + zeros + "e+00", 3},  {"0." + zeros + "e+00", 1}};
  EXPECT_EQ(roots, expected);
}

}  // namespace
}  // namespace polyroots
