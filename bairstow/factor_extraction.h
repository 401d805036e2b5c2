// Extraction of quadratic factors one after another, with deflation.
#pragma once

#include "bairstow/root_finder.h"

namespace polyroots {

// Fills the factor table (layout as for factorize) for a monic polynomial of
// order n, 3 <= n <= kMaxOrder. coefficients is read only; factor holds the
// starting values for the first factor and is overwritten. A factor whose
// series of attempts fails is sought in up to restartsPerFactor further
// series, each from a starting pair drawn from restarts, before
// askForNewStart is consulted. The factors start as starts says. Returns false
// when askForNewStart ended the run.
bool extractFactors(const double* coefficients, int n, QuadraticFactor& factor,
                    double* table, RestartGenerator& restarts,
                    const RecoveryPrompt& askForNewStart,
                    int restartsPerFactor = 0,
                    FactorStarts starts = FactorStarts::fixed);

}  // namespace polyroots
