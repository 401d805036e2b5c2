// Polynomials with complex coefficients through the public API: built from
// known roots, every true root lies in a disk, a disk that the others leave
// alone holds exactly one, and real coefficients keep the real answers.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots {
namespace {

using Complex = std::complex<double>;

// The coefficients of the product of x - r over Gaussian integer roots,
// highest order first, in exact integer arithmetic; exact in double while
// every coefficient stays below 2^53, which the tests' small roots ensure.
std::vector<Complex> fromGaussianRoots(const std::vector<Complex>& roots) {
  std::vector<std::int64_t> re{1};
  std::vector<std::int64_t> im{0};
  for (const Complex r : roots) {
    const auto a = static_cast<std::int64_t>(r.real());
    const auto b = static_cast<std::int64_t>(r.imag());
    re.push_back(0);
    im.push_back(0);
    for (std::size_t k = re.size() - 1; k >= 1; --k) {
      const std::int64_t pr = re[k - 1] * a - im[k - 1] * b;
      const std::int64_t pi = re[k - 1] * b + im[k - 1] * a;
      re[k] -= pr;
      im[k] -= pi;
    }
  }
  std::vector<Complex> coefficients;
  for (std::size_t k = 0; k < re.size(); ++k) {
    EXPECT_LT(std::abs(re[k]), std::int64_t{1} << 53);
    EXPECT_LT(std::abs(im[k]), std::int64_t{1} << 53);
    coefficients.emplace_back(static_cast<double>(re[k]),
                              static_cast<double>(im[k]));
  }
  return coefficients;
}

// Every true root lies in some disk, within slack of its radius; a disk whose
// group is of size 1 holds exactly one true root (with the same slack).
void expectRootsInDisks(const Solution& solution,
                        const std::vector<Complex>& trueRoots, double slack,
                        const char* name) {
  ASSERT_EQ(solution.status, Status::solved) << name << solution.message;
  ASSERT_EQ(solution.roots.size(), trueRoots.size()) << name;
  const auto inside = [&](std::size_t j, Complex t) {
    return std::abs(solution.roots[j] - t) <=
           solution.radii[j] + slack * std::abs(t);
  };
  for (const Complex t : trueRoots) {
    bool found = false;
    for (std::size_t j = 0; j < solution.roots.size(); ++j) {
      found = found || inside(j, t);
    }
    EXPECT_TRUE(found) << name << ": no disk holds " << t;
  }
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    if (solution.clusters[j] != 1) continue;
    int held = 0;
    for (const Complex t : trueRoots) held += inside(j, t);
    EXPECT_EQ(held, 1) << name << ": disk " << j << " of an isolated root";
  }
}

Options withBounds() {
  Options options;
  options.bounds = true;
  return options;
}

TEST(ComplexCoefficients, EveryKnownRootLiesInItsDisk) {
  const struct {
    const char* name;
    std::vector<Complex> roots;
  } kCases[] = {
      {"x - 3i", {{0, 3}}},
      {"(x - (1+2i))(x - (3-i))", {{1, 2}, {3, -1}}},
      {"(x + 2i)^2 (x - 1)", {{0, -2}, {0, -2}, {1, 0}}},
      {"(x - i)^5", {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {"roots at 0, i and -1", {{0, 0}, {0, 1}, {-1, 0}}},
      {"a root at 0 twice", {{0, 0}, {0, 0}, {2, 1}}},
  };
  for (const auto& c : kCases) {
    const Solution solution = solve(fromGaussianRoots(c.roots), withBounds());
    EXPECT_EQ(solution.engine, Engine::aberth) << c.name;
    expectRootsInDisks(solution, c.roots, 0, c.name);
  }
}

// Random Gaussian integer roots in [-3, 3]^2, repeated ones among them, up to
// order 20.
TEST(ComplexCoefficients, RandomGaussianIntegerRootsLieInTheirDisks) {
  std::mt19937 generator(20270104);
  std::uniform_int_distribution<int> part(-3, 3);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 1 + trial % 20;
    std::vector<Complex> roots;
    for (int k = 0; k < n; ++k)
      roots.emplace_back(part(generator), part(generator));
    const std::vector<Complex> coefficients = fromGaussianRoots(roots);
    if (std::all_of(coefficients.begin(), coefficients.end(),
                    [](Complex a) { return a.imag() == 0; })) {
      continue;
    }
    expectRootsInDisks(solve(coefficients, withBounds()), roots, 0,
                       ("trial " + std::to_string(trial)).c_str());
  }
}

// x^n - c for a complex c: the roots |c|^(1/n) e^(i (arg c + 2 pi k) / n),
// computed in long double, whose few units of roundoff the slack covers.
TEST(ComplexCoefficients, RootsOfHighOrderBinomialsLieInTheirDisks) {
  for (const int n : {2, 7, 50, 300, 1000}) {
    const Complex c{0.75, -1.25};
    std::vector<Complex> coefficients(n + 1, 0.0);
    coefficients[0] = 1;
    coefficients[n] = -c;
    std::vector<Complex> roots;
    const long double size = std::pow(
        std::abs(std::complex<long double>(c.real(), c.imag())), 1.0L / n);
    const long double angle = std::atan2(static_cast<long double>(c.imag()),
                                         static_cast<long double>(c.real()));
    for (int k = 0; k < n; ++k) {
      const long double theta =
          (angle + 2 * std::numbers::pi_v<long double> * k) / n;
      roots.emplace_back(static_cast<double>(size * std::cos(theta)),
                         static_cast<double>(size * std::sin(theta)));
    }
    // The reference roots are rounded to double too: half a unit each part.
    expectRootsInDisks(solve(coefficients, withBounds()), roots, 0x1p-52,
                       ("order " + std::to_string(n)).c_str());
  }
}

TEST(ComplexCoefficients, RealCoefficientsGiveTheRealAnswerBitForBit) {
  const std::vector<double> real{1, -3.5, 0.25, 7, -1e-3};
  const std::vector<Complex> complex(real.begin(), real.end());
  for (const Engine engine :
       {Engine::automatic, Engine::bairstow, Engine::aberth}) {
    Options options = withBounds();
    options.engine = engine;
    const Solution a = solve(real, options);
    const Solution b = solve(complex, options);
    EXPECT_EQ(a.roots, b.roots);
    EXPECT_EQ(a.radii, b.radii);
    EXPECT_EQ(a.engine, b.engine);
  }
}

TEST(ComplexCoefficients, RejectsWhatTheRealSolveRejectsAndBairstowsEngine) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Options bairstow;
  bairstow.engine = Engine::bairstow;
  Options console;
  console.consoleRules = true;
  const struct {
    const char* name;
    std::vector<Complex> coefficients;
    Options options;
    Reason reason;
    const char* message;
  } kCases[] = {
      {"order 0", {{1, 1}}, {}, Reason::wrongOrder, "Invalid order: n = 0"},
      {"a NaN part",
       {{1, 0}, {0, nan}},
       {},
       Reason::notANumber,
       "Invalid input: not a number."},
      {"an infinite part",
       {{1, 1}, {inf, 0}},
       {},
       Reason::infinite,
       "Number out of range."},
      {"zero highest",
       {{0, 0}, {1, 1}},
       {},
       Reason::zeroHighestCoefficient,
       "Highest coefficient cannot be 0."},
      {"Bairstow's engine",
       {{1, 0}, {0, 2}},
       bairstow,
       Reason::notReal,
       "Bairstow's engine solves real coefficients only; complex ones take "
       "the Aberth-Ehrlich engine."},
      {"console rules",
       {{1, 0}, {0, 2}},
       console,
       Reason::notReal,
       "Bairstow's engine solves real coefficients only; complex ones take "
       "the Aberth-Ehrlich engine."},
  };
  for (const auto& c : kCases) {
    const Solution solution = solve(c.coefficients, c.options);
    EXPECT_EQ(solution.status, Status::invalidInput) << c.name;
    EXPECT_EQ(solution.reason, c.reason) << c.name;
    EXPECT_EQ(solution.message, c.message) << c.name;
  }
}

TEST(ComplexCoefficients, GiveTheSameRootsAndDisksOnAnyCountOfThreads) {
  std::mt19937_64 generator(7);
  std::normal_distribution<double> normal;
  std::vector<Complex> coefficients(1201);
  for (Complex& a : coefficients) a = {normal(generator), normal(generator)};
  Options one = withBounds();
  one.threads = 1;
  Options four = withBounds();
  four.threads = 4;
  const Solution a = solve(coefficients, one);
  const Solution b = solve(coefficients, four);
  ASSERT_EQ(a.status, Status::solved);
  EXPECT_EQ(a.roots, b.roots);
  EXPECT_EQ(a.radii, b.radii);
  EXPECT_EQ(a.clusters, b.clusters);
}

}  // namespace
}  // namespace polyroots
