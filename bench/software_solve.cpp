// The root finder's entry in the build whose extended arithmetic is in
// software.
#include "software_solve.h"

#include <algorithm>

#include "bairstow/root_finder.h"

int solveWithSoftwareExtended(const double* coefficients, int n,
                              double* realParts, double* imagParts) {
  using namespace polyroots;
  static const RecoveryPrompt decline = [](QuadraticFactor&) { return false; };
  double monic[kArrayCapacity];
  double table[kArrayCapacity];
  // The caller's array is const, so factorize gets a local copy. All n + 1 coefficients must fit
  // in kArrayCapacity doubles.
  std::copy(coefficients, coefficients + n + 1, monic);
  // The same start as kFirstFactorStart in bench/corpus.cpp: change both together, or the two
  // arithmetics are timed on different iterations.
  QuadraticFactor factor{.r = 0.314159, .s = 0.271828};
  RestartGenerator restarts;
  if (!factorize(monic, n, factor, table, restarts, decline)) return -1;
  return rootsFromFactors(table, n, realParts, imagParts);
}
