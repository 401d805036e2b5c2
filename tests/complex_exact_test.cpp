// Complex coefficients taken exactly: the words read as Gaussian rationals,
// and polynomials built exactly from known Gaussian rational roots solved to
// 50 digits and as the double answer, every known root inside its proven
// disk, as often as its multiplicity, and the multiplicities exact; the same
// polynomials written as expressions, expanded over Q(i).
#include <arf.h>
#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exact/complex_square_free.h"
#include "exact/exact_expansion.h"
#include "exact/gaussian_gcd.h"
#include "exact/gaussian_polynomial.h"
#include "polyroots/exact.h"

namespace polyroots {
namespace {

struct WordCase {
  const char* word;
  WordError error;
  std::string re;  // the parts, as fmpq_get_str prints them
  std::string im;
};

std::string text(const fmpq_t value) {
  char* printed = fmpq_get_str(nullptr, 10, value);
  std::string result = printed;
  flint_free(printed);
  return result;
}

TEST(ComplexWords, ReadEachPartExactly) {
  const WordCase cases[] = {
      {"1/3+2/7i", WordError::none, "1/3", "2/7"},
      {"-3i", WordError::none, "0", "-3"},
      {"2.5-1e-3j", WordError::none, "5/2", "-1/1000"},
      {"-1/3e0-j", WordError::notANumber, "", ""},
      {"i", WordError::none, "0", "1"},
      {"-j", WordError::none, "0", "-1"},
      {"1-i", WordError::none, "1", "-1"},
      {"7e-400+i", WordError::none, "7/1" + std::string(400, '0'), "1"},
      {"2/7j", WordError::none, "0", "2/7"},
      {"-0.5", WordError::none, "-1/2", "0"},
      {"1/0i", WordError::zeroDenominator, "", ""},
      {"1/0+2i", WordError::zeroDenominator, "", ""},
      {"1/3+i/", WordError::notANumber, "", ""},
      {"1+-2i", WordError::notANumber, "", ""},
      {"1+2ij", WordError::notANumber, "", ""},
      {"1e99999999i", WordError::outOfRange, "", ""},
      {"", WordError::notANumber, "", ""},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.word);
    ExactNumber re;
    ExactNumber im;
    ASSERT_EQ(readExactComplexNumber(c.word, re.get(), im.get()), c.error);
    if (c.error != WordError::none) continue;
    EXPECT_EQ(text(re.get()), c.re);
    EXPECT_EQ(text(im.get()), c.im);
  }
}

// A root re + i im, each part an exact word, and its multiplicity.
struct GaussianRoot {
  std::string re;
  std::string im;
  int multiplicity;
};

// The product of (x - root)^m, expanded exactly.
GaussianRationalPolynomial productOf(const std::vector<GaussianRoot>& roots) {
  GaussianRationalPolynomial p;
  fmpq_poly_one(p.real.get());
  ExactNumber a;
  ExactNumber b;
  ExactPolynomial term;
  for (const GaussianRoot& root : roots) {
    EXPECT_EQ(readExactNumber(root.re, a.get()), WordError::none);
    EXPECT_EQ(readExactNumber(root.im, b.get()), WordError::none);
    for (int k = 0; k < root.multiplicity; ++k) {
      // (x - a - ib)(A + iB) = xA - aA + bB + i(xB - aB - bA)
      GaussianRationalPolynomial next;
      fmpq_poly_shift_left(next.real.get(), p.real.get(), 1);
      fmpq_poly_scalar_mul_fmpq(term.get(), p.real.get(), a.get());
      fmpq_poly_sub(next.real.get(), next.real.get(), term.get());
      fmpq_poly_scalar_mul_fmpq(term.get(), p.imag.get(), b.get());
      fmpq_poly_add(next.real.get(), next.real.get(), term.get());
      fmpq_poly_shift_left(next.imag.get(), p.imag.get(), 1);
      fmpq_poly_scalar_mul_fmpq(term.get(), p.imag.get(), a.get());
      fmpq_poly_sub(next.imag.get(), next.imag.get(), term.get());
      fmpq_poly_scalar_mul_fmpq(term.get(), p.real.get(), b.get());
      fmpq_poly_sub(next.imag.get(), next.imag.get(), term.get());
      p = std::move(next);
    }
  }
  return p;
}

// The product of (x - root)^m as complex words.
std::vector<std::string> wordsFrom(const std::vector<GaussianRoot>& roots) {
  const GaussianRationalPolynomial p = productOf(roots);
  ExactNumber a;
  ExactNumber b;
  std::vector<std::string> words;
  for (long k = p.order(); k >= 0; --k) {
    fmpq_poly_get_coeff_fmpq(a.get(), p.real.get(), k);
    fmpq_poly_get_coeff_fmpq(b.get(), p.imag.get(), k);
    const std::string im = text(b.get());
    words.push_back(text(a.get()) + (fmpq_sgn(b.get()) < 0 ? im : "+" + im) +
                    "i");
  }
  return words;
}

// A closed disk, or a point with radius 0, in exact rationals; the whole
// plane where the radius is infinite (a root beyond the range of a double).
struct ExactDisk {
  ExactNumber re;
  ExactNumber im;
  ExactNumber radius;
  bool wholePlane = false;
};

void readExactly(fmpq_t to, const std::string& word) {
  EXPECT_EQ(readExactNumber(word, to), WordError::none) << word;
}

void doubleExactly(fmpq_t to, double d) {
  arf_t value;
  arf_init(value);
  arf_set_d(value, d);
  arf_get_fmpq(to, value);
  arf_clear(value);
}

void setPoint(ExactDisk& point, const GaussianRoot& root) {
  readExactly(point.re.get(), root.re);
  readExactly(point.im.get(), root.im);
}

// The disk of each root of the solution, from its texts or its doubles.
std::vector<ExactDisk> disksOf(const ExactSolution& s) {
  std::vector<ExactDisk> disks(s.roots.size());
  for (std::size_t j = 0; j < disks.size(); ++j) {
    if (s.realParts.empty()) {
      disks[j].wholePlane = std::isinf(s.radii[j]);
      if (disks[j].wholePlane) continue;
      doubleExactly(disks[j].re.get(), s.roots[j].real());
      doubleExactly(disks[j].im.get(), s.roots[j].imag());
      doubleExactly(disks[j].radius.get(), s.radii[j]);
    } else {
      readExactly(disks[j].re.get(), s.realParts[j]);
      readExactly(disks[j].im.get(), s.imagParts[j]);
      readExactly(disks[j].radius.get(), s.radiusTexts[j]);
    }
  }
  return disks;
}

// |centre - z|^2 and |z|^2, exactly.
void squaredDistance(fmpq_t to, const ExactDisk& a, const ExactDisk& b) {
  ExactNumber part;
  fmpq_sub(part.get(), a.re.get(), b.re.get());
  fmpq_mul(to, part.get(), part.get());
  fmpq_sub(part.get(), a.im.get(), b.im.get());
  fmpq_addmul(to, part.get(), part.get());
}

bool inDisk(const ExactDisk& disk, const ExactDisk& z) {
  if (disk.wholePlane) return true;
  ExactNumber distance;
  ExactNumber reach;
  squaredDistance(distance.get(), disk, z);
  fmpq_mul(reach.get(), disk.radius.get(), disk.radius.get());
  return fmpq_cmp(distance.get(), reach.get()) <= 0;
}

// radius <= 10^-digits |z|, squared.
bool smallAgainst(const ExactDisk& disk, const ExactDisk& z, int digits) {
  const ExactDisk origin;
  ExactNumber size;
  ExactNumber reach;
  squaredDistance(size.get(), z, origin);
  fmpq_mul(reach.get(), disk.radius.get(), disk.radius.get());
  fmpz_t power;
  fmpz_init(power);
  fmpz_ui_pow_ui(power, 10, static_cast<ulong>(2 * digits));
  fmpq_mul_fmpz(reach.get(), reach.get(), power);
  fmpz_clear(power);
  return fmpq_cmp(reach.get(), size.get()) <= 0;
}

struct KnownCase {
  const char* name;
  std::vector<GaussianRoot> roots;
};

const KnownCase kKnown[] = {
    {"DoubleRootAndATinyOne", {{"1/3", "2", 2}, {"0", "-1/7", 1}}},
    {"RealRootsAndAPairOfAComplexPolynomial",
     {{"0", "1", 1}, {"0", "-1", 1}, {"0", "2", 3}, {"-1/5", "0", 2}}},
    {"RootsFarApart", {{"0", "1e-400", 1}, {"2", "1e20", 1}, {"-1/3", "0", 1}}},
    // Beyond the doubles: the starts from the circles of the Newton polygon.
    {"RootsBeyondTheDoubles",
     {{"0", "1e-400", 1}, {"0", "-1e400", 1}, {"1/3", "0", 1}}},
    {"SimpleRootsCloseTogether",
     {{"0.3333", "1/7", 1},
      {"0.3333000000000000000000000000001", "1/7", 1},
      {"-5/2", "3/4", 1}}},
};

// Each known root in as many disks of s as its multiplicity, or with
// distinct in one disk with its multiplicity; every radius at most
// 10^-digits of its root's magnitude.
void expectEachRootInItsDisks(const ExactSolution& s,
                              const std::vector<GaussianRoot>& roots,
                              bool distinct, int digits) {
  ASSERT_EQ(s.status, Status::solved) << s.message;
  const std::vector<ExactDisk> disks = disksOf(s);
  std::size_t total = 0;
  for (const GaussianRoot& root : roots) {
    ExactDisk z;
    setPoint(z, root);
    std::size_t holding = 0;
    for (std::size_t j = 0; j < disks.size(); ++j) {
      if (!inDisk(disks[j], z)) continue;
      ++holding;
      if (distinct) {
        EXPECT_EQ(s.multiplicities[j], root.multiplicity);
      }
      EXPECT_TRUE(smallAgainst(disks[j], z, digits)) << s.radiusTexts[j];
    }
    const std::size_t expected =
        distinct ? 1 : static_cast<std::size_t>(root.multiplicity);
    EXPECT_EQ(holding, expected) << root.re << " + i " << root.im;
    total += expected;
  }
  EXPECT_EQ(s.roots.size(), total);
}

// The product of (x - (re) - (im) i)^m written as an expression.
std::string expressionFrom(const std::vector<GaussianRoot>& roots) {
  std::string expression;
  for (const GaussianRoot& root : roots) {
    expression += "(x - (" + root.re + ") - (" + root.im + ") i)^" +
                  std::to_string(root.multiplicity) + " ";
  }
  return expression;
}

class KnownGaussianRoots : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownGaussianRoots, LieInTheirDisksToFiftyDigits) {
  const KnownCase& c = GetParam();
  const std::vector<std::string> words = wordsFrom(c.roots);
  for (const bool distinct : {false, true}) {
    SCOPED_TRACE(distinct ? "with multiplicity" : "every root");
    ExactOptions options;
    options.digits = 50;
    options.multiplicity = distinct;
    expectEachRootInItsDisks(solveExact(words, options), c.roots, distinct, 50);
  }
}

// The expression of the roots' factors expands over Q(i) to exactly the
// coefficients multiplied out one root at a time.
TEST_P(KnownGaussianRoots, AsAnExpressionExpandToTheirProduct) {
  const KnownCase& c = GetParam();
  const std::string expression = expressionFrom(c.roots);
  const ParsedExpression parsed = parseExpression(expression);
  ASSERT_EQ(parsed.error, "") << expression;
  const GaussianReading expanded = expandExactlyOverGaussians(parsed.nodes);
  ASSERT_EQ(expanded.reason, Reason::none) << expanded.message;
  const GaussianReading byRoots =
      readExactComplexPolynomial(wordsFrom(c.roots));
  EXPECT_TRUE(fmpq_poly_equal(expanded.polynomial.real.get(),
                              byRoots.polynomial.real.get()))
      << expression;
  EXPECT_TRUE(fmpq_poly_equal(expanded.polynomial.imag.get(),
                              byRoots.polynomial.imag.get()))
      << expression;
}

// The double answer with disks proven on the exact coefficients: each known
// root in a disk, a group of k disks holding a root of multiplicity k.
TEST_P(KnownGaussianRoots, LieInTheDisksOfTheDoubleAnswer) {
  const KnownCase& c = GetParam();
  ExactOptions options;
  options.options.bounds = true;
  const ExactSolution s = solveExact(wordsFrom(c.roots), options);
  ASSERT_EQ(s.status, Status::solved) << s.message;
  const std::vector<ExactDisk> disks = disksOf(s);
  for (const GaussianRoot& root : c.roots) {
    ExactDisk z;
    setPoint(z, root);
    bool held = false;
    for (std::size_t j = 0; j < disks.size(); ++j) {
      if (!inDisk(disks[j], z)) continue;
      held = true;
      EXPECT_GE(s.clusters[j], root.multiplicity);
    }
    EXPECT_TRUE(held) << root.re << " + i " << root.im;
  }
}

INSTANTIATE_TEST_SUITE_P(Exactly, KnownGaussianRoots, testing::ValuesIn(kKnown),
                         [](const testing::TestParamInfo<KnownCase>& info) {
                           return std::string(info.param.name);
                         });

// A double root and a triple one, solved from the expression's text.
TEST(ComplexExpression, DoubleAndTripleRootsLieInTheirDisksToThirtyDigits) {
  const std::vector<GaussianRoot> roots = {{"1/3", "2", 2}, {"0", "-1/7", 3}};
  for (const bool distinct : {false, true}) {
    SCOPED_TRACE(distinct ? "with multiplicity" : "every root");
    ExactOptions options;
    options.digits = 30;
    options.multiplicity = distinct;
    const ExactSolution s =
        solveExactExpression("(x - (1/3+2i))^2 (x + 1/7i)^3", options);
    expectEachRootInItsDisks(s, roots, distinct, 30);
    if (!distinct) {
      // Each disk meets no other: its group is the root's multiplicity.
      for (std::size_t j = 0; j < s.clusters.size(); ++j) {
        EXPECT_EQ(s.clusters[j], std::abs(s.roots[j].imag()) > 1 ? 2 : 3);
      }
    }
  }
}

// Order 98: 48 roots on a grid, of multiplicities 1, 2 and 3 in turn, and
// two simple roots 10^-30 apart.
std::vector<GaussianRoot> manyMultipleRoots() {
  std::vector<GaussianRoot> roots;
  for (int k = 0; k < 48; ++k) {
    roots.push_back({std::to_string(k % 8 - 4) + "/3",
                     std::to_string(k / 8 - 3) + "/2", 1 + k % 3});
  }
  roots.push_back({"1/5", "1/7", 1});
  roots.push_back({"0.200000000000000000000000000001", "1/7", 1});
  return roots;
}

// The roots of the given multiplicity, each once, or every root once.
std::vector<GaussianRoot> simpleRootsOf(const std::vector<GaussianRoot>& roots,
                                        int multiplicity = 0) {
  std::vector<GaussianRoot> chosen;
  for (const GaussianRoot& root : roots) {
    if (multiplicity == 0 || root.multiplicity == multiplicity) {
      chosen.push_back({root.re, root.im, 1});
    }
  }
  return chosen;
}

bool equal(const GaussianRationalPolynomial& p,
           const GaussianRationalPolynomial& q) {
  return fmpq_poly_equal(p.real.get(), q.real.get()) &&
         fmpq_poly_equal(p.imag.get(), q.imag.get());
}

// p q over Q(i).
GaussianRationalPolynomial productOf(const GaussianRationalPolynomial& p,
                                     const GaussianRationalPolynomial& q) {
  GaussianRationalPolynomial product;
  ExactPolynomial term;
  fmpq_poly_mul(product.real.get(), p.real.get(), q.real.get());
  fmpq_poly_mul(term.get(), p.imag.get(), q.imag.get());
  fmpq_poly_sub(product.real.get(), product.real.get(), term.get());
  fmpq_poly_mul(product.imag.get(), p.real.get(), q.imag.get());
  fmpq_poly_mul(term.get(), p.imag.get(), q.real.get());
  fmpq_poly_add(product.imag.get(), product.imag.get(), term.get());
  return product;
}

// gcd(p, p') of a product of known factors is the product with each
// multiplicity one less, p / gcd the product of the distinct roots' factors.
TEST(GaussianGcd, OfAProductAndItsDerivativeByPrimes) {
  const std::vector<GaussianRoot> roots = manyMultipleRoots();
  const GaussianRationalPolynomial p = productOf(roots);
  GaussianRationalPolynomial slope;
  fmpq_poly_derivative(slope.real.get(), p.real.get());
  fmpq_poly_derivative(slope.imag.get(), p.imag.get());
  const std::optional<GaussianGcd> split = modularGcd(p, slope);
  ASSERT_TRUE(split.has_value());
  std::vector<GaussianRoot> lowered;
  for (const GaussianRoot& root : roots) {
    lowered.push_back({root.re, root.im, root.multiplicity - 1});
  }
  EXPECT_TRUE(equal(split->common, productOf(lowered)));
  const GaussianRationalPolynomial radical = productOf(simpleRootsOf(roots));
  EXPECT_TRUE(equal(split->first, radical));
  EXPECT_TRUE(equal(productOf(split->second, split->common), slope));
  // The division that proves a candidate fails where it should.
  EXPECT_TRUE(exactQuotient(radical, productOf({{"1/5", "1/7", 1}})));
  EXPECT_FALSE(exactQuotient(radical, productOf({{"1/5", "1/7", 2}})));
  EXPECT_FALSE(exactQuotient(radical, productOf({{"1/5", "-1/7", 1}})));
}

// The square-free factors of the same product: of each multiplicity, the
// product of exactly the roots of that multiplicity.
TEST(GaussianGcd, SquareFreeFactorsOfManyMultipleRoots) {
  const std::vector<GaussianRoot> roots = manyMultipleRoots();
  const std::vector<GaussianSquareFreeFactor> factors =
      squareFreeFactors(productOf(roots));
  ASSERT_EQ(factors.size(), 3U);
  for (int j = 0; j < 3; ++j) {
    const long multiplicity = 3 - j;
    SCOPED_TRACE(multiplicity);
    EXPECT_EQ(factors[j].multiplicity, multiplicity);
    const GaussianIntegerPolynomial expected = primitiveMultiple(
        productOf(simpleRootsOf(roots, static_cast<int>(multiplicity))));
    EXPECT_TRUE(
        fmpz_poly_equal(factors[j].factor.real.get(), expected.real.get()));
    EXPECT_TRUE(
        fmpz_poly_equal(factors[j].factor.imag.get(), expected.imag.get()));
  }
}

TEST(ComplexExact, ClassificationIsRefused) {
  ExactOptions options;
  options.classify = true;
  const std::vector<std::string> words = {"1", "1+2i"};
  const ExactSolution s = solveExact(words, options);
  EXPECT_EQ(s.status, Status::invalidInput);
  EXPECT_EQ(s.reason, Reason::notReal);
}

}  // namespace
}  // namespace polyroots
