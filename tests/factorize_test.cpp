// factorize: the monic form, the direct orders and the checks on the monic
// form.
#include <gtest/gtest.h>

#include <vector>

#include "bairstow/root_finder.h"

namespace polyroots {
namespace {

// Calls factorize as its users do: it divides the coefficients in place by the leading one, fills
// the table and returns whether the run succeeded. The direct orders must finish without the
// prompt, while the order 5 case reaches it and declines. hasFiniteMonicForm is tested apart, on
// whether those divisions stay within the double range.
constexpr QuadraticFactor kSentinel{.r = -7.5, .s = 0.125};

// ADD_FAILURE does not stop the test, so the callback still returns; false declines the prompt and
// lets the run end.
bool neverAsked(QuadraticFactor&) {
  ADD_FAILURE() << "the recovery prompt was not expected";
  return false;
}

// For these orders the table holds the monic coefficients after the leading 1: -x^2 + 3x - 2
// divided by -1 is x^2 - 3x + 2, so the table starts with -3, 2.
TEST(Factorize, MakesMonicAndSolvesOrdersOneAndTwoDirectly) {
  const struct {
    const char* name;
    std::vector<double> coefficients;
    std::vector<double> monic;
    std::vector<double> table;
  } cases[] = {
      {"4x + 2", {4, 2}, {1, 0.5}, {0.5}},
      {"-x^2 + 3x - 2", {-1, 3, -2}, {1, -3, 2}, {-3, 2}},
      {"x^2 + 1", {1, 0, 1}, {1, 0, 1}, {0, 1}},
      // One extended division, rounded once; plain double division gives
      // 1.3096952263814663.
      {"rounded once",
       {1.2402688424428818, 1.6243741823771094},
       {1, 1.3096952263814665},
       {1.3096952263814665}},
  };
  for (const auto& c : cases) {
    // A copy, because factorize overwrites its input and the cases are const.
    std::vector<double> coefficients = c.coefficients;
    const int n = static_cast<int>(coefficients.size()) - 1;
    std::vector<double> table(kArrayCapacity);
    QuadraticFactor factor = kSentinel;
    RestartGenerator restarts;
    ASSERT_TRUE(factorize(coefficients.data(), n, factor, table.data(),
                          restarts, neverAsked))
        << c.name;
    EXPECT_EQ(coefficients, c.monic) << c.name;
    EXPECT_EQ(std::vector<double>(table.begin(), table.begin() + n), c.table)
        << c.name;
    // The starting factor is only for orders 3 and up.
    EXPECT_EQ(factor.r, kSentinel.r) << c.name;
    EXPECT_EQ(factor.s, kSentinel.s) << c.name;
  }
}

// Halved, these are 1, 1, 5, -10, -4, 7, with a double root at 1 on which the series from this
// start fails, so the callback is reached.
TEST(Factorize, DeclinedPromptEndsTheRun) {
  std::vector<double> coefficients = {2, 2, 10, -20, -8, 14};
  std::vector<double> table(kArrayCapacity);
  QuadraticFactor factor{.r = 0.314159, .s = 0.271828};
  RestartGenerator restarts;
  EXPECT_FALSE(factorize(coefficients.data(), 5, factor, table.data(), restarts,
                         [](QuadraticFactor&) { return false; }));
}

// 5 / 1e-320 and the largest double / 0.5 overflow, whereas 1e-10 / 1e-300 = 1e290 is large but
// finite.
TEST(HasFiniteMonicForm, FailsOnlyWhenADivisionOverflows) {
  const struct {
    std::vector<double> coefficients;
    bool finite;
  } cases[] = {
      {{1e-320, 5, 1}, false},
      {{0.5, 1.7976931348623157e308}, false},
      {{-0.5, 1, -1.7976931348623157e308}, false},
      {{2, 1.7976931348623157e308, 1}, true},
      {{1, 1.7976931348623157e308, 1}, true},
      {{1e-300, 1e-10, 1e-300}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hasFiniteMonicForm(c.coefficients.data(),
                                 static_cast<int>(c.coefficients.size()) - 1),
              c.finite)
        << c.coefficients[0] << " " << c.coefficients[1];
  }
}

}  // namespace
}  // namespace polyroots
