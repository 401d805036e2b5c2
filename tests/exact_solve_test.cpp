// The exact solve: roots of polynomials with exact coefficients inside
// disks proven for those coefficients, and multiplicities from the
// square-free factorization.
#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "exact/exact_polynomial.h"
#include "polyroots/exact.h"

namespace polyroots {
namespace {

// A true root, its parts as exact words.
struct TrueRoot {
  const char* re;
  const char* im;
  int multiplicity;
};

// |centre - root|^2 <= radius^2, exactly.
bool inside(std::complex<double> centre, double radius, const TrueRoot& root) {
  ExactNumber re;
  ExactNumber im;
  ExactNumber part;
  ExactNumber sum;
  ExactNumber bound;
  EXPECT_EQ(readExactNumber(root.re, re.get()), WordError::none);
  EXPECT_EQ(readExactNumber(root.im, im.get()), WordError::none);
  const auto set = [](fmpq_t to, double d) {
    const double parts[] = {d, 1.0};
    const ExactPolynomial p = exactFromDoubles(parts);
    fmpq_poly_get_coeff_fmpq(to, p.get(), 1);
  };
  set(part.get(), centre.real());
  fmpq_sub(part.get(), part.get(), re.get());
  fmpq_mul(sum.get(), part.get(), part.get());
  set(part.get(), centre.imag());
  fmpq_sub(part.get(), part.get(), im.get());
  fmpq_addmul(sum.get(), part.get(), part.get());
  set(bound.get(), radius);
  fmpq_mul(bound.get(), bound.get(), bound.get());
  return fmpq_cmp(sum.get(), bound.get()) <= 0;
}

// Every true root lies in some disk (of its multiplicity, with one), and
// every disk holds a true root.
void expectRootsInDisks(const ExactSolution& solution,
                        const std::vector<TrueRoot>& roots, bool multiplicity,
                        const std::string& name) {
  ASSERT_EQ(solution.status, Status::solved) << name << solution.message;
  ASSERT_EQ(solution.radii.size(), solution.roots.size()) << name;
  for (const double radius : solution.radii) {
    ASSERT_TRUE(std::isfinite(radius)) << name;
  }
  for (const TrueRoot& root : roots) {
    bool found = false;
    for (std::size_t j = 0; j < solution.roots.size(); ++j) {
      found =
          found ||
          (inside(solution.roots[j], solution.radii[j], root) &&
           (!multiplicity || solution.multiplicities[j] == root.multiplicity));
    }
    EXPECT_TRUE(found) << name << ": no disk holds " << root.re << " + "
                       << root.im << "i";
  }
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    bool holds = false;
    for (const TrueRoot& root : roots) {
      holds = holds || inside(solution.roots[j], solution.radii[j], root);
    }
    EXPECT_TRUE(holds) << name << ": disk " << j << " around "
                       << solution.roots[j] << " holds no true root";
  }
}

ExactOptions withBounds(bool multiplicity) {
  ExactOptions options;
  options.options.bounds = true;
  options.multiplicity = multiplicity;
  return options;
}

struct Case {
  const char* name;
  std::vector<std::string> words;
  std::vector<TrueRoot> roots;
  std::vector<int> multiplicities;  // with multiplicity, in order
};

const std::vector<Case>& multipleRootCases() {
  static const std::vector<Case> cases = {
      {"(x-3)^3 (x+1)^2",
       {"1", "-7", "10", "18", "-27", "-27"},
       {{"3", "0", 3}, {"-1", "0", 2}},
       {3, 2}},
      {"(x-1/3)^4 (x^2+1)^2",
       {"1", "-4/3", "8/3", "-76/27", "190/81", "-44/27", "56/81", "-4/27",
        "1/81"},
       {{"1/3", "0", 4}, {"0", "1", 2}, {"0", "-1", 2}},
       {4, 2, 2}},
      // The double answer gives 3 three times: the disks are proven around
      // points moved apart.
      {"(x-3)^3", {"1", "-9", "27", "-27"}, {{"3", "0", 3}}, {3}},
      {"x^3 (x-2)^2, roots at zero",
       {"1", "-4", "4", "0", "0", "0"},
       {{"0", "0", 3}, {"2", "0", 2}},
       {3, 2}},
  };
  return cases;
}

TEST(SolveExact, GivesEachDistinctRootOnceWithItsMultiplicity) {
  for (const Case& c : multipleRootCases()) {
    const ExactSolution solution = solveExact(c.words, withBounds(true));
    expectRootsInDisks(solution, c.roots, true, c.name);
    EXPECT_EQ(solution.multiplicities, c.multiplicities) << c.name;
    EXPECT_EQ(solution.clusters, std::vector<int>(c.roots.size(), 1)) << c.name;
  }
}

TEST(SolveExact, ProvesEveryCopyOfAMultipleRoot) {
  for (const Case& c : multipleRootCases()) {
    const ExactSolution solution = solveExact(c.words, withBounds(false));
    std::size_t count = 0;
    for (const TrueRoot& root : c.roots) {
      count += static_cast<std::size_t>(root.multiplicity);
    }
    ASSERT_EQ(solution.roots.size(), count) << c.name;
    expectRootsInDisks(solution, c.roots, false, c.name);
    for (std::size_t j = 0; j < count; ++j) {
      EXPECT_LT(solution.radii[j], 1e-2) << c.name << " root " << j;
    }
  }
}

TEST(SolveExact, TakesTheDoublesGivenExactly) {
  // The doubles of (x-3)^3 are exact integers: one root of multiplicity 3,
  // found exactly.
  const double cubed[] = {1, -9, 27, -27};
  const ExactSolution solution = solveExact(cubed, withBounds(true));
  ASSERT_EQ(solution.status, Status::solved);
  EXPECT_EQ(solution.roots, (std::vector<std::complex<double>>{3.0}));
  EXPECT_EQ(solution.multiplicities, std::vector<int>{3});
  EXPECT_EQ(solution.radii, std::vector<double>{0.0});

  // 0.1 as a double is not 1/10: x - 0.1 has the double 0.1 as its root,
  // exactly, and x^2 - 0.2x + 0.01 two roots near 0.1 that its square-free
  // factorization shows are simple.
  const double tenth[] = {1, -0.1};
  EXPECT_EQ(solveExact(tenth, withBounds(false)).radii,
            std::vector<double>{0.0});
  const double square[] = {1, -0.2, 0.01};
  const ExactSolution near = solveExact(square, withBounds(true));
  EXPECT_EQ(near.multiplicities, (std::vector<int>{1, 1}));
}

TEST(SolveExact, ProvesItsDisksForTheCoefficientsAsWritten) {
  // x - 0.1 as written has the root 1/10, which no double is: the disk
  // around the nearest double must reach it.
  const std::vector<std::string> tenth = {"1", "-0.1"};
  const ExactSolution solution = solveExact(tenth, withBounds(false));
  expectRootsInDisks(solution, {{"1/10", "0", 1}}, false, "x - 0.1");
  EXPECT_EQ(solution.roots, (std::vector<std::complex<double>>{0.1}));
  EXPECT_GT(solution.radii[0], 0.0);
  EXPECT_LT(solution.radii[0], 1e-16);

  // Wilkinson's product (x-1)...(x-20): its coefficients beyond 2^53 are
  // not doubles, and the disks hold the integers all the same.
  fmpz_poly_t product;
  fmpz_poly_t factor;
  fmpz_poly_init(product);
  fmpz_poly_init(factor);
  fmpz_poly_one(product);
  std::vector<TrueRoot> integers;
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (int k = 1; k <= 20; ++k) v.push_back(std::to_string(k));
    return v;
  }();
  for (int k = 1; k <= 20; ++k) {
    fmpz_poly_set_coeff_si(factor, 1, 1);
    fmpz_poly_set_coeff_si(factor, 0, -k);
    fmpz_poly_mul(product, product, factor);
    integers.push_back(
        {names[static_cast<std::size_t>(k - 1)].c_str(), "0", 1});
  }
  std::vector<std::string> words;
  for (slong k = 20; k >= 0; --k) {
    fmpz_t c;
    fmpz_init(c);
    fmpz_poly_get_coeff_fmpz(c, product, k);
    char* text = fmpz_get_str(nullptr, 10, c);
    words.emplace_back(text);
    flint_free(text);
    fmpz_clear(c);
  }
  fmpz_poly_clear(factor);
  fmpz_poly_clear(product);
  const ExactSolution wilkinson = solveExact(words, withBounds(false));
  expectRootsInDisks(wilkinson, integers, false, "Wilkinson 20");
  EXPECT_EQ(wilkinson.clusters, std::vector<int>(20, 1));
}

TEST(SolveExact, BringsCoefficientsBeyondTheDoublesRangeIntoIt) {
  // x^2 - 10^-400: the roots +-10^-200, where the nearest doubles of the
  // coefficients alone would give a double root at 0.
  const std::vector<std::string> tiny = {"1", "0", "-1e-400"};
  const ExactSolution solution = solveExact(tiny, withBounds(false));
  expectRootsInDisks(solution, {{"1e-200", "0", 1}, {"-1e-200", "0", 1}}, false,
                     "x^2 - 1e-400");
  EXPECT_EQ(solution.clusters, (std::vector<int>{1, 1}));
  for (const double r : solution.radii) EXPECT_LT(r, 1e-210);

  // A root below the least double: 0 within a disk that reaches it.
  const std::vector<std::string> below = {"1e300", "-1e-100"};
  const ExactSolution least = solveExact(below, withBounds(false));
  expectRootsInDisks(least, {{"1e-400", "0", 1}}, false, "1e300 x - 1e-100");
  EXPECT_EQ(least.roots, (std::vector<std::complex<double>>{0.0}));
  EXPECT_EQ(least.radii[0], std::numeric_limits<double>::denorm_min());
}

TEST(SolveExact, SolvesRootsOfSizesTooFarApartForOneScale) {
  // 10^-1000000 x^2 + 3x + 1: roots near -1/3 and -3 10^1000000. No power
  // of two brings every coefficient into range; the small root's disk is
  // proven all the same, the large one lies beyond the doubles.
  const std::vector<std::string> words = {"1e-1000000", "3", "1"};
  const ExactSolution solution = solveExact(words, withBounds(false));
  ASSERT_EQ(solution.status, Status::solved) << solution.message;
  EXPECT_EQ(solution.beyondRange, (std::vector<bool>{true, false}));
  ASSERT_TRUE(std::isfinite(solution.radii[1]));
  EXPECT_LE(std::abs(solution.roots[1] + 1.0 / 3), solution.radii[1]);
}

TEST(SolveExact, ProvesIsolatedDisksAtHighOrders) {
  // x^500 - 2: 500 roots around a circle. A product of 499 differences in
  // complex balls widens past any use; the radii must stay near the
  // doubles' precision, each disk isolating its root.
  std::vector<std::string> words(501, "0");
  words.front() = "1";
  words.back() = "-2";
  const ExactSolution solution = solveExact(words, withBounds(false));
  ASSERT_EQ(solution.status, Status::solved);
  ASSERT_EQ(solution.roots.size(), 500u);
  EXPECT_EQ(solution.clusters, std::vector<int>(500, 1));
  for (const double radius : solution.radii) EXPECT_LT(radius, 1e-14);
}

TEST(SolveExact, RejectsWhatItCannotSolveSayingWhy) {
  const struct {
    std::vector<std::string> words;
    Reason reason;
    const char* message;
  } cases[] = {
      {{"1", "1/0"},
       Reason::notANumber,
       "Invalid input: division by zero: \"1/0\"."},
      {{"1/", "2"}, Reason::notANumber, "Invalid input: not a number: \"1/\"."},
      {{"1", "1/3x"},
       Reason::notANumber,
       "Invalid input: not a number: \"1/3x\"."},
      {{"0/7", "1"},
       Reason::zeroHighestCoefficient,
       "Highest coefficient cannot be 0."},
      {{"5"}, Reason::wrongOrder, "Invalid order: n = 0"},
  };
  for (const auto& c : cases) {
    const ExactSolution solution = solveExact(c.words, withBounds(true));
    EXPECT_EQ(solution.status, Status::invalidInput) << c.message;
    EXPECT_EQ(solution.reason, c.reason) << c.message;
    EXPECT_EQ(solution.message, c.message);
  }
}

}  // namespace
}  // namespace polyroots
