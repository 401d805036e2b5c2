// A host program that changes the floating-point environment around a
// solve gets the same bits as one that does not, and its own environment
// back, however the solve ends.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <complex>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots {
namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr bool kHasX87 = true;

std::uint16_t x87ControlWord() {
  std::uint16_t word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

void setX87ControlWord(std::uint16_t word) {
  __asm__ volatile("fldcw %0" : : "m"(word));
}

// Precision control, bits 8 and 9: 10 is the 53-bit significand of double.
void setX87DoublePrecision() {
  setX87ControlWord(
      static_cast<std::uint16_t>((x87ControlWord() & ~0x300) | 0x200));
}

// The exception flags, stack fault and error summary of the status word.
std::uint16_t x87Flags() {
  std::uint16_t word = 0;
  __asm__ volatile("fnstsw %0" : "=m"(word));
  return word & 0xFF;
}
#else
constexpr bool kHasX87 = false;
std::uint16_t x87ControlWord() { return 0; }
void setX87DoublePrecision() {}
std::uint16_t x87Flags() { return 0; }
#endif

// Roots, radii and groups as bits, so a negative zero or a last bit counts.
std::vector<std::uint64_t> bitsOf(const Solution& solution) {
  std::vector<std::uint64_t> bits;
  for (const std::complex<double>& z : solution.roots) {
    bits.push_back(std::bit_cast<std::uint64_t>(z.real()));
    bits.push_back(std::bit_cast<std::uint64_t>(z.imag()));
  }
  for (double r : solution.radii)
    bits.push_back(std::bit_cast<std::uint64_t>(r));
  for (int c : solution.clusters) bits.push_back(static_cast<std::uint64_t>(c));
  return bits;
}

const std::vector<std::vector<double>> kPolynomials = {
    {1, -6, 11, -6},
    // Needs restarts: its factors come from drawn starting values.
    {1, 1, 5, -10, -4, 7},
    // (x - 1)(x - 2) ... (x - 10)
    {1, -55, 1320, -18150, 157773, -902055, 3416930, -8409500, 12753576,
     -10628640, 3628800},
    {3, -7.25, 0.1, 2, -1e-3, 9.5, -4, 0.3, 1.7, -2.2, 6, -0.01, 1},
    {1, 1e-308, 1e-308, 1e-308},
};

struct HostEnvironment {
  const char* name;
  std::function<void()> set;
};

const HostEnvironment kHosts[] = {
    {"upward", [] { std::fesetround(FE_UPWARD); }},
    {"downward", [] { std::fesetround(FE_DOWNWARD); }},
    {"toward zero", [] { std::fesetround(FE_TOWARDZERO); }},
    {"53-bit x87 precision", setX87DoublePrecision},
    {"53-bit x87 precision, upward",
     [] {
       setX87DoublePrecision();
       std::fesetround(FE_UPWARD);
     }},
};

TEST(ArithmeticEnvironment, AHostsPrecisionAndRoundingChangeNoBit) {
  for (bool polish : {false, true}) {
    Options options;
    options.bounds = true;
    options.polish = polish;
    for (const std::vector<double>& p : kPolynomials) {
      const std::vector<std::uint64_t> expected = bitsOf(solve(p, options));
      for (const HostEnvironment& host : kHosts) {
        std::fenv_t saved;
        std::fegetenv(&saved);
        const std::uint16_t savedWord = x87ControlWord();
        host.set();
        const int rounding = std::fegetround();
        const std::uint16_t word = x87ControlWord();
        const Solution solution = solve(p, options);
        const int roundingAfter = std::fegetround();
        const std::uint16_t wordAfter = x87ControlWord();
        std::fesetenv(&saved);
        ASSERT_EQ(x87ControlWord(), savedWord);

        EXPECT_EQ(bitsOf(solution), expected)
            << host.name << ", order " << p.size() - 1 << ", polish " << polish;
        EXPECT_EQ(roundingAfter, rounding) << host.name;
        EXPECT_EQ(wordAfter, word) << host.name;
      }
    }
  }
}

// The solve raises flags of its own (inexact at least) on every unit; the
// host keeps exactly the flags it had, none or some. Raising overflow or
// underflow may raise inexact with it, as on AArch64.
TEST(ArithmeticEnvironment, TheHostsExceptionFlagsComeBackAsTheyWere) {
  const int hostFlags[] = {0, FE_INEXACT, FE_DIVBYZERO,
                           FE_UNDERFLOW | FE_OVERFLOW, FE_ALL_EXCEPT};
  for (bool bounds : {false, true}) {
    Options options;
    options.bounds = bounds;
    for (const std::vector<double>& p : kPolynomials) {
      for (const int flags : hostFlags) {
        std::feclearexcept(FE_ALL_EXCEPT);
        std::feraiseexcept(flags);
        const int flagsBefore = std::fetestexcept(FE_ALL_EXCEPT);
        const std::uint16_t x87Before = x87Flags();
        static_cast<void>(solve(p, options));
        const int flagsAfter = std::fetestexcept(FE_ALL_EXCEPT);
        const std::uint16_t x87After = x87Flags();
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(flagsBefore & flags, flags);
        EXPECT_EQ(flagsAfter, flagsBefore)
            << "order " << p.size() - 1 << ", bounds " << bounds;
        EXPECT_EQ(x87After, x87Before)
            << "order " << p.size() - 1 << ", bounds " << bounds;
      }
    }
  }
}

TEST(ArithmeticEnvironment, TheHostsComesBackWhenTheSolveThrows) {
  Options options;
  options.engine = Engine::bairstow;
  options.restarts = 0;
  options.askForNewStart = [](QuadraticFactor&) -> bool {
    throw std::runtime_error("no more starting values");
  };
  std::fenv_t saved;
  std::fegetenv(&saved);
  setX87DoublePrecision();
  std::fesetround(FE_DOWNWARD);
  const std::uint16_t word = x87ControlWord();
  bool threw = false;
  try {
    static_cast<void>(solve(kPolynomials[1], options));
  } catch (const std::runtime_error&) {
    threw = true;
  }
  const int rounding = std::fegetround();
  const std::uint16_t wordAfter = x87ControlWord();
  std::fesetenv(&saved);
  EXPECT_TRUE(threw);
  EXPECT_EQ(rounding, FE_DOWNWARD);
  EXPECT_EQ(wordAfter, word);
  if (kHasX87) {
    EXPECT_EQ(word & 0x300, 0x200);
  }
}

}  // namespace
}  // namespace polyroots
