// Quadratic factors extracted one after another with deflation, with
// automatic restarts and, as a last resort, the person's starting values.
#include "bairstow/factor_extraction.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "bairstow/bairstow_iteration.h"
#include "bairstow/derivative_refinement.h"
#include "bairstow/restart_generator.h"
#include "bairstow/synthetic_division.h"
#include "base/closed_form_factor.h"

namespace polyroots {

namespace {

// Every factor after the first starts here, never from the previous factor.
constexpr QuadraticFactor kLaterFactorStart{.r = 0.278127, .s = 0.314159};
// An iteration that ends with a larger step, or runs to the cap, has failed
// and the factor is sought on the derivative instead.
constexpr double kFallbackStepSize = 1e-7;
// An attempt whose remainder is below this has found its factor.
constexpr double kAttemptSucceeds = 0.001;
// After a whole series, a remainder up to this is accepted without asking.
constexpr double kAcceptedRemainder = 0.01;
constexpr int kAttemptsPerSeries = 5;

// Runs up to kAttemptsPerSeries attempts at a factor of working (order m),
// restarting from random values after each failed one. Leaves the factor and
// the division of the last attempt in factor and quotient and returns its
// remainder. A failed last attempt still draws its restart pair, so a failed
// series always advances the generator by the same amount.
double runSeries(const double* working, int m, double* quotient,
                 QuadraticFactor& factor, RestartGenerator& restarts) {
  double remainder = 0.0;
  for (int attempt = 1; attempt <= kAttemptsPerSeries; ++attempt) {
    double stepSize = 0.0;
    int counter = 0;
    bairstowIterate(working, m, quotient, factor, stepSize, counter);
    // Written so that a step size that is not a number also falls back.
    if (!(stepSize <= kFallbackStepSize) || counter > kMaxIterations) {
      scaledDerivative(working, m, quotient);
      refineFromDerivative(quotient, m - 1, factor, stepSize, counter);
    }
    deflateByQuadratic(working, m, quotient, factor, remainder);
    if (remainder < kAttemptSucceeds) break;
    const double s = nextRestartValue(restarts);
    const double r = nextRestartValue(restarts);
    if (attempt < kAttemptsPerSeries) factor = {.r = r, .s = s};
  }
  return remainder;
}

// The start of the factor of working (order m): the closed formulas' where
// starts asks for them and they give one, else the first factor's as given
// and kLaterFactorStart for the later ones.
QuadraticFactor factorStart(const double* working, int m, bool first,
                            QuadraticFactor given, FactorStarts starts) {
  if (starts == FactorStarts::closedForm) {
    const std::optional<QuadraticFactor> factor =
        closedFormFactor(std::span(working, m + 1));
    if (factor) return *factor;
  }
  return first ? given : kLaterFactorStart;
}

}  // namespace

bool extractFactors(const double* coefficients, int n, QuadraticFactor& factor,
                    double* table, RestartGenerator& restarts,
                    const RecoveryPrompt& askForNewStart, int restartsPerFactor,
                    FactorStarts starts) {
  std::array<double, kArrayCapacity> working{};
  std::copy(coefficients, coefficients + n + 1, working.begin());
  std::array<double, kArrayCapacity> quotient{};
  quotient[0] = 1.0;
  std::fill(table, table + n + 1, 0.0);

  int m = n;
  while (m > 2) {
    factor = factorStart(working.data(), m, m == n, factor, starts);
    int restartsLeft = restartsPerFactor;
    // Written so that a remainder that is not a number is never accepted.
    while (!(runSeries(working.data(), m, quotient.data(), factor, restarts) <=
             kAcceptedRemainder)) {
      if (restartsLeft > 0) {
        --restartsLeft;
        const double s = nextSeriesStart(restarts);
        const double r = nextSeriesStart(restarts);
        factor = {.r = r, .s = s};
      } else if (!askForNewStart(factor)) {
        return false;
      }
    }
    table[m - 2] = factor.r;
    table[m - 1] = factor.s;
    m -= 2;
    std::copy(quotient.begin(), quotient.begin() + m + 1, working.begin());
  }
  table[0] = quotient[1];
  if (m == 2) table[1] = quotient[2];
  return true;
}

}  // namespace polyroots
