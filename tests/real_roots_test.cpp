// Real roots told apart from the others, proven: each root's flag against
// the roots a polynomial was built from, multiple real roots and pairs a
// hair off the axis among them, and the real roots alone in increasing
// order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "known_roots.h"
#include "polyroots/exact.h"

namespace polyroots {
namespace {

using tests::fromRoots;
using tests::holds;
using tests::KnownRoot;

// Each root's disk holds a known root of the same kind and multiplicity,
// and every known root, with its conjugate, lies in a disk.
void expectClassified(const std::vector<KnownRoot>& known,
                      const ExactSolution& solution) {
  ASSERT_EQ(solution.status, Status::solved) << solution.message;
  ASSERT_EQ(solution.real.size(), solution.roots.size());
  std::vector<KnownRoot> every;
  for (const KnownRoot& root : known) {
    every.push_back(root);
    if (root.im != "0")
      every.push_back({root.re, "-" + root.im, root.multiplicity});
  }
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    if (solution.real[j]) {
      EXPECT_EQ(solution.roots[j].imag(), 0.0);
    }
    const bool matched =
        std::any_of(every.begin(), every.end(), [&](const KnownRoot& root) {
          return (root.im == "0") == solution.real[j] &&
                 root.multiplicity == solution.multiplicities[j] &&
                 holds(solution.roots[j], solution.radii[j], root.re, root.im);
        });
    EXPECT_TRUE(matched) << "root " << j << ": " << solution.roots[j];
  }
  for (const KnownRoot& root : every) {
    bool inDisk = false;
    for (std::size_t j = 0; j < solution.roots.size(); ++j) {
      inDisk = inDisk ||
               holds(solution.roots[j], solution.radii[j], root.re, root.im);
    }
    EXPECT_TRUE(inDisk) << root.re << " + " << root.im << "i";
  }
}

ExactSolution classified(const std::vector<std::string>& words, bool realOnly,
                         bool multiplicity = true) {
  ExactOptions options;
  options.classify = !realOnly;
  options.realOnly = realOnly;
  options.multiplicity = multiplicity;
  return solveExact(words, options);
}

struct Case {
  const char* name;
  std::vector<KnownRoot> roots;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    // Where numpy's isreal filter loses the double root at 1 ...
    {"DoubleRootBesideASimpleOne", {{"1", "0", 2}, {"2", "0", 1}}},
    // ... and two of the triple root at 3.
    {"TripleRootAndDoubleRoot", {{"3", "0", 3}, {"-1", "0", 2}}},
    {"NoRealRoot", {{"1/2", "1", 1}, {"-1/2", "1", 2}}},
    // Pairs 1e-12 off the axis: at a real root, and doubled.
    {"NearRealPairAtARealRoot", {{"1", "0", 1}, {"1", "1e-12", 1}}},
    {"DoubleNearRealPairBesideARealTriple",
     {{"1/3", "1e-12", 2}, {"-1/7", "0", 3}, {"5", "0", 1}}},
    {"ZeroAmongTheRoots", {{"0", "0", 2}, {"0", "1", 1}, {"-3", "0", 1}}},
};

class Classification : public testing::TestWithParam<Case> {};

TEST_P(Classification, TellsEveryRootsKindInItsDisk) {
  const std::vector<KnownRoot>& roots = GetParam().roots;
  expectClassified(roots, classified(fromRoots(roots), false));
}

TEST_P(Classification, ListsTheRealRootsAloneInIncreasingOrder) {
  const std::vector<KnownRoot>& roots = GetParam().roots;
  const ExactSolution found = classified(fromRoots(roots), true, false);
  ASSERT_EQ(found.status, Status::solved) << found.message;
  long realCount = 0;
  for (const KnownRoot& root : roots) {
    if (root.im == "0") realCount += root.multiplicity;
  }
  EXPECT_EQ(static_cast<long>(found.roots.size()), realCount);
  for (std::size_t j = 0; j < found.roots.size(); ++j) {
    EXPECT_TRUE(found.real[j]);
    EXPECT_EQ(found.roots[j].imag(), 0.0);
    if (j > 0) {
      EXPECT_LE(found.roots[j - 1].real(), found.roots[j].real());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Polynomials, Classification,
                         testing::ValuesIn(kCases));

TEST(Classification, FindsEveryRootOfChebyshevT20Real) {
  const std::vector<std::string> t20 = {
      "524288",  "0", "-2621440", "0", "5570560", "0", "-6553600", "0",
      "4659200", "0", "-2050048", "0", "549120",  "0", "-84480",   "0",
      "6600",    "0", "-200",     "0", "1"};
  const ExactSolution found = classified(t20, true, false);
  ASSERT_EQ(found.status, Status::solved) << found.message;
  ASSERT_EQ(found.roots.size(), 20u);
  // cos((2k - 1) pi / 40), increasing.
  for (std::size_t j = 0; j < 20; ++j) {
    const double root =
        -std::cos((2.0 * static_cast<double>(j) + 1) * M_PI / 40);
    EXPECT_NEAR(found.roots[j].real(), root, 1e-15);
  }
}

TEST(Classification, MatchesRandomPolynomialsOfKnownRoots) {
  // Orders up to 50: rational real roots of multiplicities up to 4, and
  // pairs as close as 1e-12 to the axis.
  std::mt19937 random(30);
  const auto draw = [&](int low, int high) {
    return std::uniform_int_distribution<>(low, high)(random);
  };
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<KnownRoot> roots;
    long n = 0;
    while (n < 2 || (n < 46 && draw(0, 4) > 0)) {
      const std::string re =
          std::to_string(draw(-40, 40)) + "/" + std::to_string(draw(1, 9));
      const bool pair = draw(0, 2) == 0;
      const std::string im = pair ? "1e-" + std::to_string(draw(1, 12)) : "0";
      const long m = draw(1, 4);
      roots.push_back({re, im, m});
      n += pair ? 2 * m : m;
    }
    SCOPED_TRACE("trial " + std::to_string(trial));
    expectClassified(roots, classified(fromRoots(roots), false));
  }
}

}  // namespace
}  // namespace polyroots
