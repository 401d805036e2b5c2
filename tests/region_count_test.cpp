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
#include "known_roots.h"
#include "polyroots/exact.h"

namespace polyroots {
namespace {

using tests::fromRoots;
using tests::KnownRoot;
using tests::wordsOf;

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
      roots.push_back({re.word, im.word, m});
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
