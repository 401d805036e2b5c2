// factorize(): the polynomial made monic and its factor table filled, directly
// at orders 1 and 2 and by the factor extraction above.
#include <cmath>

#include "bairstow/factor_extraction.h"
#include "bairstow/root_finder.h"
#include "base/extended.h"

namespace polyroots {

namespace {

double monicCoefficient(double coefficient, double lead) {
  return toDouble(Extended(coefficient) / lead);
}

}  // namespace

bool hasFiniteMonicForm(const double* coefficients, int n) {
  const double lead = coefficients[0];
  if (lead == 1.0) return true;
  for (int i = 1; i <= n; ++i) {
    if (!std::isfinite(monicCoefficient(coefficients[i], lead))) return false;
  }
  return true;
}

bool factorize(double* coefficients, int n, QuadraticFactor& factor,
               double* table, RestartGenerator& restarts,
               const RecoveryPrompt& askForNewStart, int restartsPerFactor,
               FactorStarts starts) {
  const double lead = coefficients[0];
  // A leading 1.0 leaves the array untouched, bit for bit.
  if (lead != 1.0) {
    coefficients[0] = 1.0;
    for (int i = 1; i <= n; ++i) {
      coefficients[i] = monicCoefficient(coefficients[i], lead);
    }
  }
  if (n == 2) {
    table[0] = coefficients[1];
    table[1] = coefficients[2];
    return true;
  }
  if (n == 1) {
    table[0] = coefficients[1];
    return true;
  }
  return extractFactors(coefficients, n, factor, table, restarts,
                        askForNewStart, restartsPerFactor, starts);
}

}  // namespace polyroots
