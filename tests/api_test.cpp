// The public API as a program using the installed library sees it: statuses
// and messages, the recovery callback, and solves from many threads at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "polyroots/polyroots.h"
#include "root_bits.h"

namespace polyroots {
namespace {

// x^5 + x^4 + 5x^3 - 10x^2 - 4x + 7: no quadratic factor fits after the
// automatic restarts; the console asks for new starting values.
const std::vector<double> kNeedsNewStart{1, 1, 5, -10, -4, 7};

// A root as the console lists it.
std::string rootLine(std::complex<double> root) {
  char text[64];
  std::snprintf(text, sizeof text, "%+.15e %+.15eI", root.real(), root.imag());
  return text;
}

std::vector<std::string> rootLines(const Solution& solution) {
  std::vector<std::string> lines;
  for (const std::complex<double>& root : solution.roots) {
    lines.push_back(rootLine(root));
  }
  return lines;
}

TEST(Solve, GivesTheRootsInTheConsolesOrder) {
  Options options;
  options.engine = Engine::bairstow;
  const Solution solution =
      solve(std::vector<double>{1, -10, 35, -50, 24}, options);
  EXPECT_EQ(solution.status, Status::solved);
  EXPECT_EQ(solution.found, 4);
  EXPECT_EQ(solution.message, "");
  // The factor found last, (x - 3)(x - 2), comes first.
  const std::vector<std::complex<double>> expected{3, 2, 4, 1};
  EXPECT_EQ(solution.roots, expected);
}

// Under the console's rules.
TEST(Solve, RejectsInvalidCoefficientsWithAReasonAndTheConsolesMessage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    std::vector<double> coefficients;
    Reason reason;
    const char* message;
  } cases[] = {
      {"no coefficients", {}, Reason::wrongOrder, "Invalid order: n = -1"},
      {"a constant only", {5}, Reason::wrongOrder, "Invalid order: n = 0"},
      {"22 coefficients", std::vector<double>(22, 1.0), Reason::wrongOrder,
       "Invalid order: n = 21"},
      {"zero highest",
       {0, 1, 2},
       Reason::zeroHighestCoefficient,
       "Highest coefficient cannot be 0."},
      {"negative zero highest",
       {-0.0, 1, 2},
       Reason::zeroHighestCoefficient,
       "Highest coefficient cannot be 0."},
      {"zero constant",
       {1, 2, 0},
       Reason::zeroConstantTerm,
       "Lowest coefficient (constant term) cannot be 0."},
      {"NaN", {1, nan, 1}, Reason::notANumber, "Invalid input: not a number."},
      {"infinity", {1, 2, infinity}, Reason::infinite, "Number out of range."},
      {"minus infinity",
       {-infinity, 2, 1},
       Reason::infinite,
       "Number out of range."},
      // Checked in the order the console reads them: the earlier fault wins.
      {"infinity before a zero constant",
       {1, infinity, 0},
       Reason::infinite,
       "Number out of range."},
      {"zero highest before NaN",
       {0, nan, 1},
       Reason::zeroHighestCoefficient,
       "Highest coefficient cannot be 0."},
      {"monic form overflows",
       {1e-320, 5, 1},
       Reason::outOfRange,
       "Coefficients out of range: dividing by the highest coefficient "
       "overflows."},
  };
  Options consoleRules;
  consoleRules.consoleRules = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Solution solution = solve(c.coefficients, consoleRules);
    EXPECT_EQ(solution.status, Status::invalidInput);
    EXPECT_EQ(solution.reason, c.reason);
    EXPECT_EQ(solution.message, c.message);
    EXPECT_TRUE(solution.roots.empty());
    EXPECT_EQ(solution.found, 0);
  }
  // A solved polynomial, and one without a factor, have no reason.
  EXPECT_EQ(solve(std::vector<double>{1, -3, 2}).reason, Reason::none);
  Options withoutRestarts;
  withoutRestarts.engine = Engine::bairstow;
  withoutRestarts.restarts = 0;
  EXPECT_EQ(solve(kNeedsNewStart, withoutRestarts).reason, Reason::none);
}

TEST(Solve, GivesUpWithoutACallbackWhenNoFactorFits) {
  Options options;
  options.engine = Engine::bairstow;
  options.restarts = 0;
  const Solution solution = solve(kNeedsNewStart, options);
  EXPECT_EQ(solution.status, Status::noFactorFound);
  EXPECT_EQ(solution.message,
            "Convergence failure in quadratic x^2 + r*x + s.");
  EXPECT_TRUE(solution.roots.empty());
  EXPECT_EQ(solution.found, 0);
}

// The console's transcript RecoveryRetriedUntilFound: r = 1, s = 0.5 typed
// at two prompts.
TEST(Solve, TriesTheCallbacksStartingValuesUntilAFactorFits) {
  int asked = 0;
  Options options;
  options.engine = Engine::bairstow;
  options.restarts = 0;
  options.askForNewStart = [&asked](QuadraticFactor& factor) {
    if (++asked > 2) return false;
    factor = {.r = 1, .s = 0.5};
    return true;
  };
  const Solution solution = solve(kNeedsNewStart, options);
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(solution.status, Status::solved);
  EXPECT_EQ(solution.found, 5);
  const std::vector<std::string> expected{
      "-8.575557493957136e-01 +0.000000000000000e+00I",
      "-1.071222125302143e+00 +2.648625638590260e+00I",
      "-1.071222125302143e+00 -2.648625638590260e+00I",
      "+1.000000000000000e+00 +0.000000000000000e+00I",
      "+1.000000000000000e+00 +0.000000000000000e+00I",
  };
  EXPECT_EQ(rootLines(solution), expected);
}

// The natural initialiser names r first, as the console asks for it. Given
// the factor of the complex pair, x^2 + 2.142...x + 8.162..., the solve finds
// that factor first, so its roots come last; swapped, r = 8.16 and s = 2.14
// lead nowhere.
TEST(Solve, CallbackStartsFromTheRAndSInTheOrderGiven) {
  int asked = 0;
  Options options;
  options.engine = Engine::bairstow;
  options.restarts = 0;
  options.askForNewStart = [&asked](QuadraticFactor& factor) {
    if (++asked > 1) return false;
    factor = {2.142444250604286, 8.162734615134502};
    return true;
  };
  const Solution solution = solve(kNeedsNewStart, options);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(solution.status, Status::solved);
  ASSERT_EQ(solution.roots.size(), 5u);
  const std::complex<double> pair(-1.071222125302143, 2.648625638590260);
  EXPECT_LT(std::abs(solution.roots[3] - pair), 1e-12);
  EXPECT_LT(std::abs(solution.roots[4] - std::conj(pair)), 1e-12);
}

TEST(Solve, EndsWhenTheCallbackGivesUp) {
  int asked = 0;
  Options options;
  options.engine = Engine::bairstow;
  options.restarts = 0;
  options.askForNewStart = [&asked](QuadraticFactor&) {
    ++asked;
    return false;
  };
  const Solution solution = solve(kNeedsNewStart, options);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(solution.status, Status::noFactorFound);
  EXPECT_TRUE(solution.roots.empty());
}

bool sameBits(const Solution& a, const Solution& b) {
  return a.status == b.status && a.found == b.found && a.message == b.message &&
         tests::sameRootBits(a.roots, b.roots);
}

// Polynomials of every order with small whole coefficients, zeros inside,
// and the one that needs new starting values: the random restarts run.
std::vector<std::vector<double>> threadCorpus() {
  std::vector<std::vector<double>> polynomials{kNeedsNewStart};
  for (int n = 1; n <= kMaxOrder; ++n) {
    for (int k = 0; k < 5; ++k) {
      std::vector<double> p(n + 1);
      for (int i = 0; i <= n; ++i) p[i] = (i * 7 + k * 13 + n) % 19 - 9;
      if (p.front() == 0) p.front() = 1;
      if (p.back() == 0) p.back() = -1;
      polynomials.push_back(p);
    }
  }
  return polynomials;
}

// Every way a solve can go on the polynomial: giving up at the first failed
// series, the callback of the recovery test (on the thread's own counter),
// and the automatic restarts.
std::vector<Solution> solveEveryWay(const std::vector<double>& coefficients) {
  Options withoutRestarts;
  withoutRestarts.engine = Engine::bairstow;
  withoutRestarts.restarts = 0;
  int asked = 0;
  Options retrying = withoutRestarts;
  retrying.askForNewStart = [&asked](QuadraticFactor& factor) {
    if (++asked > 2) return false;
    factor = {.r = 1, .s = 0.5};
    return true;
  };
  return {solve(coefficients, withoutRestarts), solve(coefficients, retrying),
          solve(coefficients)};
}

// Coefficients, highest order first, of the product of x - r over the
// roots; exact in doubles for these small integers times a power of two.
std::vector<double> fromRoots(const std::vector<std::complex<double>>& roots) {
  std::vector<std::complex<double>> product{1.0};
  for (const std::complex<double> r : roots) {
    product.push_back(0.0);
    for (std::size_t i = product.size() - 1; i > 0; --i) {
      product[i] -= r * product[i - 1];
    }
  }
  std::vector<double> coefficients;
  for (const std::complex<double> c : product) coefficients.push_back(c.real());
  return coefficients;
}

// Roots scaled from about 1e-100 to 1e100: every one found, inside its own
// proven disk, by the automatic choice and by the Aberth-Ehrlich engine. The
// roots r 2^k are those of the sum of c_i 2^(k i - 3k) x^(6 - i) for the
// exact coefficients c_i of the unscaled roots r, whose monic form then
// overflows or underflows.
TEST(Solve, FindsScaledRootsWithProvenDisksAtEveryScale) {
  const std::vector<std::complex<double>> unscaled{
      1.0, -2.0, 3.0, {1.0, 2.0}, {1.0, -2.0}, -5.0};
  const std::vector<double> exact = fromRoots(unscaled);
  for (const Engine engine : {Engine::automatic, Engine::aberth}) {
    for (int k = -332; k <= 332; k += 83) {
      SCOPED_TRACE(k);
      std::vector<double> coefficients;
      for (int i = 0; i <= 6; ++i) {
        coefficients.push_back(std::ldexp(exact[i], k * i - 3 * k));
      }
      Options options;
      options.engine = engine;
      options.bounds = true;
      const Solution solution = solve(coefficients, options);
      ASSERT_EQ(solution.status, Status::solved);
      ASSERT_EQ(solution.roots.size(), unscaled.size());
      for (const std::complex<double> r : unscaled) {
        const std::complex<double> root{std::ldexp(r.real(), k),
                                        std::ldexp(r.imag(), k)};
        int holding = 0;
        for (std::size_t j = 0; j < solution.roots.size(); ++j) {
          EXPECT_TRUE(std::isfinite(solution.radii[j]));
          EXPECT_EQ(solution.clusters[j], 1);
          holding += std::abs(solution.roots[j] - root) <= solution.radii[j];
        }
        EXPECT_EQ(holding, 1) << root;
      }
    }
  }
}

// Coefficients that no double scaling holds, from known roots: (c x^2 -
// d)(x^3 - 27) with c = 2^-1074 and d = 2^1000, each coefficient one
// product, exact. The roots +-2^1037 are flagged beyond the range, the
// cube roots of 27 found near their true values, each inside its finite
// disk, proven on the given coefficients.
TEST(Solve, AnswersCoefficientsBeyondEveryScaling) {
  const double c = std::ldexp(1.0, -1074);
  const double d = std::ldexp(1.0, 1000);
  // The cube roots of 27 in long double, within far less than a radius.
  const std::complex<long double> third(-1.5L, std::sqrt(27.0L) / 2);
  const std::vector<double> coefficients{c, 0, -d, -27 * c, 0, 27 * d};
  Options options;
  options.bounds = true;
  const Solution solution = solve(coefficients, options);
  ASSERT_EQ(solution.status, Status::solved);
  ASSERT_EQ(solution.roots.size(), 5U);
  int beyond = 0;
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    if (!solution.beyondRange[j]) continue;
    ++beyond;
    EXPECT_TRUE(std::isinf(std::abs(solution.roots[j])));
    EXPECT_TRUE(std::isinf(solution.radii[j]));
  }
  EXPECT_EQ(beyond, 2);
  // The disks in range are counted without the roots beyond it, which form
  // one group of their own.
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    EXPECT_EQ(solution.clusters[j], solution.beyondRange[j] ? 2 : 1) << j;
  }
  for (const std::complex<long double> r :
       {std::complex<long double>(3.0L), third, std::conj(third)}) {
    int near = 0;
    for (std::size_t j = 0; j < solution.roots.size(); ++j) {
      const long double error =
          std::abs(std::complex<long double>(solution.roots[j]) - r);
      if (error > 1e-12 * std::abs(r)) continue;
      ++near;
      EXPECT_FALSE(solution.beyondRange[j]);
      EXPECT_LE(error, solution.radii[j]);
      EXPECT_LT(solution.radii[j], 1e-14);
    }
    EXPECT_EQ(near, 1) << r;
  }
}

// Regression: two roots beyond the range beside two tiny ones, where every
// distance between the approximations overflows; the pairing of the second
// engine read past its arrays, and the circles that the certificate moves a
// chain of roots onto had no centre. Each is solved with its two roots beyond
// the range, their radii infinite, and the tiny ones where they are.
TEST(Solve, AnswersTinyRootsBesideRootsBeyondTheRange) {
  struct Case {
    std::vector<double> coefficients;
    Engine engine;
    // The tiny roots, the smaller first, each up to a sign.
    std::complex<double> tiny[2];
  };
  const Case cases[] = {
      {{5e-324, 0, 1e308, 0, 1}, Engine::automatic, {{0, 1e-154}, {0, 1e-154}}},
      {{5e-324, 0, 1e308, 0, 1}, Engine::aberth, {{0, 1e-154}, {0, 1e-154}}},
      {{2.077068e-317, 0, -5.829002878673862e+303, -1.7118854412937348e+258,
        1.6189e-319},
       Engine::aberth,
       {{0, 0}, {2.936840960495804e-46, 0}}},
      {{5e-324, 0, 9.999999971936168e+307, -4.0273809611242566e-174, -5e-324},
       Engine::aberth,
       {{2.222758752181097e-316, 0}, {2.222758752181097e-316, 0}}},
      {{5e-324, 0, 1.000000407180299e+308, 0, 6.62741725434274e-310},
       Engine::automatic,
       {{0, 2.574376537297936e-309}, {0, 2.574376537297936e-309}}},
      {{5e-324, 0, 9.999999999998547e+307, 0, 5e-324},
       Engine::aberth,
       {{0, 2.222758752181097e-316}, {0, 2.222758752181097e-316}}},
  };
  Options options;
  options.bounds = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coefficients[3]);
    options.engine = c.engine;
    const Solution solution = solve(c.coefficients, options);
    ASSERT_EQ(solution.status, Status::solved) << solution.message;
    ASSERT_EQ(solution.roots.size(), 4U);
    std::vector<std::complex<double>> finite;
    for (std::size_t j = 0; j < 4; ++j) {
      if (solution.beyondRange[j]) {
        EXPECT_TRUE(std::isinf(solution.radii[j]));
      } else {
        finite.push_back(solution.roots[j]);
      }
    }
    ASSERT_EQ(finite.size(), 2U);
    if (std::abs(finite[1]) < std::abs(finite[0]))
      std::swap(finite[0], finite[1]);
    for (int k = 0; k < 2; ++k) {
      const std::complex<double> z = finite[k];
      const std::complex<double> t = c.tiny[k];
      EXPECT_LE(std::abs(std::abs(z.real()) - t.real()), 1e-12 * std::abs(t));
      EXPECT_LE(std::abs(std::abs(z.imag()) - t.imag()), 1e-12 * std::abs(t));
    }
  }
}

// 1e-199 x^20 + 1e201 x^19 + 1e201: a root near -1e400 beyond the range,
// and 19 within 1e-390 of the 19th roots of -1, each isolated by its disk.
TEST(Solve, CountsTheRootsInRangeWithoutTheOneBeyond) {
  std::vector<double> coefficients(21, 0.0);
  coefficients[0] = 1e-199;
  coefficients[1] = 1e201;
  coefficients[20] = 1e201;
  Options options;
  options.bounds = true;
  const Solution solution = solve(coefficients, options);
  ASSERT_EQ(solution.status, Status::solved);
  ASSERT_EQ(solution.roots.size(), 20U);
  // The 19th roots of -1 in long double, -1 exact, the others within far
  // less than their radii.
  const auto distanceToUnitRoot = [](std::complex<double> z, int k) {
    const long double angle =
        std::numbers::pi_v<long double> * (2 * k + 1) / 19;
    const std::complex<long double> root =
        2 * k + 1 == 19 ? -1.0L : std::polar(1.0L, angle);
    return std::abs(std::complex<long double>(z) - root);
  };
  std::vector<bool> matched(19, false);
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(solution.clusters[j], 1);
    if (solution.beyondRange[j]) {
      EXPECT_EQ(solution.roots[j].real(),
                -std::numeric_limits<double>::infinity());
      continue;
    }
    int k = 0;
    while (k < 19 && distanceToUnitRoot(solution.roots[j], k) > 1e-15L) ++k;
    ASSERT_LT(k, 19) << solution.roots[j];
    EXPECT_FALSE(matched[k]);
    matched[k] = true;
    EXPECT_LE(distanceToUnitRoot(solution.roots[j], k), solution.radii[j]);
    EXPECT_LT(solution.radii[j], 1e-15);
  }
}

// Seeded random polynomials of orders 2 to 12 with coefficients +-m 10^e,
// e from -323 to 307: a tenth of them span more than the range of a double,
// and every one is answered, each root flagged beyond the range exactly
// where a part of it is infinite, with an infinite radius there.
TEST(Solve, AnswersCoefficientsSpreadOverTheWholeRange) {
  std::mt19937_64 random(2026);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> order(2, 12);
  std::uniform_int_distribution<int> exponent(-323, 307);
  std::bernoulli_distribution negative(0.5);
  Options options;
  options.bounds = true;
  for (int k = 0; k < 500; ++k) {
    std::vector<double> coefficients(order(random) + 1);
    for (double& a : coefficients) {
      a = (negative(random) ? -1 : 1) * mantissa(random) *
          std::pow(10.0, exponent(random));
      if (a == 0.0) a = 1.0;
    }
    SCOPED_TRACE(k);
    const Solution solution = solve(coefficients, options);
    ASSERT_EQ(solution.status, Status::solved) << solution.message;
    ASSERT_EQ(solution.roots.size(), coefficients.size() - 1);
    for (std::size_t j = 0; j < solution.roots.size(); ++j) {
      const std::complex<double> root = solution.roots[j];
      EXPECT_EQ(solution.beyondRange[j],
                !std::isfinite(root.real()) || !std::isfinite(root.imag()));
      if (solution.beyondRange[j]) {
        EXPECT_TRUE(std::isinf(solution.radii[j]));
      }
    }
  }
}

// Outside the console's rules zero constant terms are roots at zero, and
// Bairstow's engine is limited to its orders.
TEST(Solve, TakesZeroConstantTermsAsRootsAtZero) {
  Options options;
  options.bounds = true;
  const Solution solution = solve(std::vector<double>{1, -3, 2, 0, 0}, options);
  ASSERT_EQ(solution.status, Status::solved);
  EXPECT_EQ(solution.roots, (std::vector<std::complex<double>>{2, 1, 0, 0}));
  EXPECT_EQ(solution.found, 4);
  EXPECT_EQ(solution.radii[2], 0.0);
  EXPECT_EQ(solution.radii[3], 0.0);
  EXPECT_EQ(solution.clusters, (std::vector<int>{1, 1, 2, 2}));
  EXPECT_EQ(solution.beyondRange, (std::vector<bool>(4, false)));

  Options bairstow;
  bairstow.engine = Engine::bairstow;
  const Solution tooHigh = solve(std::vector<double>(22, 1.0), bairstow);
  EXPECT_EQ(tooHigh.status, Status::invalidInput);
  EXPECT_EQ(tooHigh.reason, Reason::wrongOrder);
  EXPECT_EQ(solve(std::vector<double>(22, 1.0)).engine, Engine::aberth);
}

TEST(Version, MacrosGiveTheLibrarysVersion) {
  const std::string fromMacros = std::to_string(POLYROOTS_VERSION_MAJOR) + "." +
                                 std::to_string(POLYROOTS_VERSION_MINOR) + "." +
                                 std::to_string(POLYROOTS_VERSION_PATCH);
  EXPECT_EQ(fromMacros, version());
  EXPECT_STREQ(POLYROOTS_VERSION_STRING, version());
}

TEST(Version, AtLeastComparesMajorThenMinorThenPatch) {
  constexpr int major = POLYROOTS_VERSION_MAJOR;
  constexpr int minor = POLYROOTS_VERSION_MINOR;
  constexpr int patch = POLYROOTS_VERSION_PATCH;
  EXPECT_TRUE(POLYROOTS_VERSION_AT_LEAST(major, minor, patch));
  EXPECT_TRUE(POLYROOTS_VERSION_AT_LEAST(major, minor, 0));
  EXPECT_TRUE(POLYROOTS_VERSION_AT_LEAST(major - 1, minor + 9, patch + 9));
  EXPECT_TRUE(POLYROOTS_VERSION_AT_LEAST(major, minor - 1, patch + 9));
  EXPECT_FALSE(POLYROOTS_VERSION_AT_LEAST(major, minor, patch + 1));
  EXPECT_FALSE(POLYROOTS_VERSION_AT_LEAST(major, minor + 1, 0));
  EXPECT_FALSE(POLYROOTS_VERSION_AT_LEAST(major + 1, 0, 0));
  // It works in #if, where it is mostly used.
#if !POLYROOTS_VERSION_AT_LEAST(1, 2, 0)
  ADD_FAILURE() << "1.2.0 introduced the macros";
#endif
}

// Coefficients from -1 to 1 of a polynomial of order n: roots near the unit
// circle, which the Aberth-Ehrlich iteration and the radii take a while on
// at high orders.
std::vector<double> randomPolynomial(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coefficient(-1.0, 1.0);
  std::vector<double> p(n + 1);
  for (double& c : p) c = coefficient(random);
  return p;
}

// A stop requested before or during a solve ends it with Status::stopped and
// no roots; one never requested changes no bit.
TEST(Solve, StopsOnRequestAndOtherwiseChangesNothing) {
  Options options;
  options.bounds = true;
  options.threads = 3;
  for (const int n : {3, 1200}) {
    SCOPED_TRACE("order " + std::to_string(n));
    const std::vector<double> p = randomPolynomial(n, 7);
    const Solution plain = solve(p, options);
    ASSERT_EQ(plain.status, Status::solved);
    Options never = options;
    const std::stop_source unused;
    never.stop = unused.get_token();
    EXPECT_TRUE(sameBits(solve(p, never), plain));

    std::stop_source before;
    before.request_stop();
    Options stopped = options;
    stopped.stop = before.get_token();
    const Solution none = solve(p, stopped);
    EXPECT_EQ(none.status, Status::stopped);
    EXPECT_TRUE(none.roots.empty());
    EXPECT_FALSE(none.message.empty());
  }
  // Unstopped, this solve takes minutes.
  std::stop_source during;
  Options stopped = options;
  stopped.stop = during.get_token();
  const std::jthread stopper([&during] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    during.request_stop();
  });
  EXPECT_EQ(solve(randomPolynomial(100000, 8), stopped).status,
            Status::stopped);
}

TEST(Solve, ManyThreadsGetTheSequentialResults) {
  const std::vector<std::vector<double>> polynomials = threadCorpus();
  std::vector<std::vector<Solution>> sequential;
  for (const std::vector<double>& p : polynomials) {
    sequential.push_back(solveEveryWay(p));
  }

  constexpr int kThreads = 16;
  std::vector<std::vector<std::vector<Solution>>> concurrent(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&polynomials, &results = concurrent[t], t] {
        // Each thread starts at its own polynomial, so that different
        // solves overlap.
        const std::size_t count = polynomials.size();
        results.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
          const std::size_t k = (i + t * 7) % count;
          results[k] = solveEveryWay(polynomials[k]);
        }
      });
    }
  }
  for (int t = 0; t < kThreads; ++t) {
    for (std::size_t k = 0; k < sequential.size(); ++k) {
      for (std::size_t way = 0; way < sequential[k].size(); ++way) {
        EXPECT_TRUE(sameBits(concurrent[t][k][way], sequential[k][way]))
            << "thread " << t << ", polynomial " << k << ", way " << way;
      }
    }
  }
  // The set covers every ending of a solve.
  EXPECT_EQ(sequential[0][0].status, Status::noFactorFound);
  EXPECT_EQ(sequential[0][1].status, Status::solved);
  EXPECT_EQ(sequential[0][2].status, Status::solved);
}

}  // namespace
}  // namespace polyroots
