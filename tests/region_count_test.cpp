// Counting roots in a region on exact coefficients: polynomials built
// exactly from known roots, with roots on the boundaries, multiple roots
// and pairs a hair off the real axis, against the counts their roots give.
#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "exact/exact_polynomial.h"
#include "polyroots/exact.h"

namespace polyroots {
namespace {

// A root x = re + i im with its multiplicity; a root with im != 0 stands
// for itself and its conjugate.
struct KnownRoot {
  const char* re;
  const char* im;
  long multiplicity;
};

void multiplyBy(ExactPolynomial& p, const ExactPolynomial& factor, long times) {
  for (long k = 0; k < times; ++k)
    fmpq_poly_mul(p.get(), p.get(), factor.get());
}

// The coefficients, highest first, of the product of x - re for each real
// root and x^2 - 2 re x + re^2 + im^2 for each pair, exactly.
std::vector<std::string> wordsOf(const ExactPolynomial& p) {
  std::vector<std::string> words;
  for (long k = p.order(); k >= 0; --k) {
    ExactNumber c;
    fmpq_poly_get_coeff_fmpq(c.get(), p.get(), k);
    char* text = fmpq_get_str(nullptr, 10, c.get());
    words.emplace_back(text);
    flint_free(text);
  }
  return words;
}

std::vector<std::string> fromRoots(const std::vector<KnownRoot>& roots) {
  ExactPolynomial p;
  fmpq_poly_set_si(p.get(), 1);
  for (const KnownRoot& root : roots) {
    ExactNumber re;
    ExactNumber im;
    EXPECT_EQ(readExactNumber(root.re, re.get()), WordError::none);
    EXPECT_EQ(readExactNumber(root.im, im.get()), WordError::none);
    ExactPolynomial factor;
    if (fmpq_is_zero(im.get())) {
      fmpq_poly_set_si(factor.get(), 1);
      fmpq_poly_shift_left(factor.get(), factor.get(), 1);
      fmpq_neg(re.get(), re.get());
      fmpq_poly_set_coeff_fmpq(factor.get(), 0, re.get());
    } else {
      ExactNumber c;
      fmpq_poly_set_coeff_si(factor.get(), 2, 1);
      fmpq_mul_si(c.get(), re.get(), -2);
      fmpq_poly_set_coeff_fmpq(factor.get(), 1, c.get());
      fmpq_mul(c.get(), re.get(), re.get());
      fmpq_addmul(c.get(), im.get(), im.get());
      fmpq_poly_set_coeff_fmpq(factor.get(), 0, c.get());
    }
    multiplyBy(p, factor, root.multiplicity);
  }
  return wordsOf(p);
}

// The counts of every region, left to upper, each with its boundary.
struct Counts {
  long left, leftBoundary, inside, insideBoundary, real, upper, upperBoundary;
};

Counts countsOf(const std::vector<std::string>& words) {
  const auto counted = [&](Region region) {
    const RootCount count = countRoots(words, region);
    EXPECT_EQ(count.status, Status::solved) << count.message;
    return count;
  };
  const RootCount left = counted(Region::left);
  const RootCount right = counted(Region::right);
  const RootCount inside = counted(Region::inside);
  const RootCount outside = counted(Region::outside);
  const RootCount upper = counted(Region::upper);
  // The regions and their boundaries share out every root.
  const long n = static_cast<long>(words.size()) - 1;
  EXPECT_EQ(left.count + right.count + left.boundary, n);
  EXPECT_EQ(right.boundary, left.boundary);
  EXPECT_EQ(inside.count + outside.count + inside.boundary, n);
  EXPECT_EQ(outside.boundary, inside.boundary);
  return {left.count,
          left.boundary,
          inside.count,
          inside.boundary,
          counted(Region::real).count,
          upper.count,
          upper.boundary};
}

struct Case {
  const char* name;
  std::vector<KnownRoot> roots;
  Counts expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CountsOfKnownRoots : public testing::TestWithParam<Case> {};

TEST_P(CountsOfKnownRoots, AreTheCountsOfTheRoots) {
  const Case& c = GetParam();
  const Counts got = countsOf(fromRoots(c.roots));
  const Counts& want = c.expected;
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.leftBoundary, want.leftBoundary);
  EXPECT_EQ(got.inside, want.inside);
  EXPECT_EQ(got.insideBoundary, want.insideBoundary);
  EXPECT_EQ(got.real, want.real);
  EXPECT_EQ(got.upper, want.upper);
  EXPECT_EQ(got.upperBoundary, want.upperBoundary);
}

// Counts: left, on the imaginary axis, inside, on the unit circle, real,
// upper, on the real axis.
const Case kCases[] = {
    {"DoubleRootAtOneBesideTwo",
     {{"1", "0", 2}, {"2", "0", 1}},
     {0, 0, 0, 2, 3, 0, 3}},
    {"TripleRootAtThreeDoubleAtMinusOne",
     {{"3", "0", 3}, {"-1", "0", 2}},
     {2, 0, 0, 2, 5, 0, 5}},
    {"HurwitzStable",
     {{"-1", "0", 1}, {"-1/2", "3", 1}, {"-1/1000", "1", 2}},
     {7, 0, 0, 1, 1, 3, 1}},
    {"UnstableByAPairJustRight",
     {{"-2", "0", 1}, {"1/1000000", "1", 1}},
     {1, 0, 0, 0, 1, 1, 1}},
    {"ImaginaryPair", {{"0", "1", 1}}, {0, 2, 0, 2, 0, 1, 0}},
    {"RootsAtZeroOnTheAxis",
     {{"0", "0", 3}, {"2", "0", 1}},
     {0, 3, 3, 0, 4, 0, 4}},
    {"ThreeFifthsFourFifthsOnTheCircle",
     {{"3/5", "4/5", 2}, {"-1", "0", 1}},
     {1, 0, 0, 5, 1, 2, 1}},
    {"JustOutsideTheCircle",
     {{"1000000000000001/1000000000000000", "0", 1}},
     {0, 0, 0, 0, 1, 0, 1}},
    // A pair 1e-12 off the real axis, beside a real root at the same place.
    {"NearRealPair",
     {{"1", "0", 1}, {"1", "1/1000000000000", 1}},
     {0, 0, 0, 1, 1, 1, 1}},
};

INSTANTIATE_TEST_SUITE_P(Polynomials, CountsOfKnownRoots,
                         testing::ValuesIn(kCases));

TEST(CountRoots, CountsTheRootsOfUnityOnTheCircle) {
  const std::vector<std::string> sixth = {"1", "0", "0", "0", "0", "0", "-1"};
  const Counts got = countsOf(sixth);
  EXPECT_EQ(got.insideBoundary, 6);
  EXPECT_EQ(got.left, 3);  // -1 and -1/2 +- i sqrt(3)/2
  EXPECT_EQ(got.real, 2);
  EXPECT_EQ(got.upper, 2);
  const std::vector<std::string> fourth = {"1", "0", "0", "0", "1"};
  const Counts none = countsOf(fourth);
  EXPECT_EQ(none.real, 0);
  EXPECT_EQ(none.insideBoundary, 4);
  EXPECT_EQ(none.left, 2);
}

TEST(CountRoots, FindsEveryRootOfChebyshevT20RealAndInside) {
  // T_20 by T_{k+1} = 2x T_k - T_{k-1}.
  ExactPolynomial previous;
  ExactPolynomial current;
  fmpq_poly_set_si(previous.get(), 1);
  fmpq_poly_set_coeff_si(current.get(), 1, 1);
  for (int k = 1; k < 20; ++k) {
    ExactPolynomial next;
    fmpq_poly_shift_left(next.get(), current.get(), 1);
    fmpq_poly_scalar_mul_si(next.get(), next.get(), 2);
    fmpq_poly_sub(next.get(), next.get(), previous.get());
    previous = std::move(current);
    current = std::move(next);
  }
  const Counts got = countsOf(wordsOf(current));
  EXPECT_EQ(got.real, 20);
  EXPECT_EQ(got.inside, 20);
  EXPECT_EQ(got.left, 10);
}

TEST(CountRoots, MatchesRandomPolynomialsOfKnownRoots) {
  // Parts k/16 or 2^-40, each an integer times 2^-40, so that the side of
  // each boundary a root lies on is exact in integers: pairs as close as
  // 2^-40 to the real axis, multiplicities up to 4, and roots on every
  // boundary.
  struct Part {
    std::string word;
    long long value;  // times 2^-40
  };
  std::mt19937 random(30);
  const auto draw = [&](int low, int high) {
    return std::uniform_int_distribution<>(low, high)(random);
  };
  const auto part = [&]() -> Part {
    switch (draw(0, 5)) {
      case 0:
        return {"0", 0};
      case 1:
        return {"1/1099511627776", 1};
      default:
        const int k = draw(-24, 24);
        return {std::to_string(k) + "/16", k * (1LL << 36)};
    }
  };
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<Part> parts;
    std::vector<KnownRoot> roots;
    Counts want{};
    long n = 0;
    while (n < 2 || (n < 40 && draw(0, 5) > 0)) {
      const Part re = part();
      const Part im = draw(0, 1) == 0 ? Part{"0", 0} : part();
      const long m = draw(1, 4);
      const long copies = im.value == 0 ? m : 2 * m;
      // |x|^2 2^80 - 2^80, in integers of any length.
      fmpz_t excess;
      fmpz_init(excess);
      fmpz_set_si(excess, re.value);
      fmpz_mul_si(excess, excess, re.value);
      fmpz_t square;
      fmpz_init_set_si(square, im.value);
      fmpz_addmul(excess, square, square);
      fmpz_one(square);
      fmpz_mul_2exp(square, square, 80);
      fmpz_sub(excess, excess, square);
      const int modulus = fmpz_sgn(excess);
      fmpz_clear(square);
      fmpz_clear(excess);
      n += copies;
      want.left += re.value < 0 ? copies : 0;
      want.leftBoundary += re.value == 0 ? copies : 0;
      want.inside += modulus < 0 ? copies : 0;
      want.insideBoundary += modulus == 0 ? copies : 0;
      want.real += im.value == 0 ? copies : 0;
      want.upper += im.value == 0 ? 0 : m;
      want.upperBoundary += im.value == 0 ? copies : 0;
      parts.push_back(re);
      parts.push_back(im);
      roots.push_back({nullptr, nullptr, m});
    }
    for (std::size_t k = 0; k < roots.size(); ++k) {
      roots[k].re = parts[2 * k].word.c_str();
      roots[k].im = parts[2 * k + 1].word.c_str();
    }
    const Counts got = countsOf(fromRoots(roots));
    std::string described;
    for (const KnownRoot& root : roots) {
      described += std::string(" (") + root.re + ", " + root.im + ")^" +
                   std::to_string(root.multiplicity);
    }
    SCOPED_TRACE("roots" + described);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.leftBoundary, want.leftBoundary);
    EXPECT_EQ(got.inside, want.inside);
    EXPECT_EQ(got.insideBoundary, want.insideBoundary);
    EXPECT_EQ(got.real, want.real);
    EXPECT_EQ(got.upper, want.upper);
    EXPECT_EQ(got.upperBoundary, want.upperBoundary);
  }
}

TEST(CountRoots, RejectsWhatASolveRejects) {
  const std::vector<std::string> one = {"1"};
  EXPECT_EQ(countRoots(one, Region::left).reason, Reason::wrongOrder);
  const std::vector<std::string> zeroFirst = {"0", "1"};
  EXPECT_EQ(countRoots(zeroFirst, Region::left).reason,
            Reason::zeroHighestCoefficient);
  const std::vector<std::string> word = {"1", "1/3x"};
  EXPECT_EQ(countRoots(word, Region::left).reason, Reason::notANumber);
  const double nan[] = {1.0, std::nan("")};
  EXPECT_EQ(countRoots(nan, Region::left).status, Status::invalidInput);
}

}  // namespace
}  // namespace polyroots
