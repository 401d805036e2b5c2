// The fixed polynomials the benchmark solves, the same on every machine.
#pragma once

#include <vector>

namespace polyroots::bench {

inline constexpr int kLowestOrder = 3;
inline constexpr int kHighestOrder = 20;

// Coefficients highest order first, as factorize takes them.
using Coefficients = std::vector<double>;

// The polynomials of one order that every solver is timed on.
struct OrderCorpus {
  int order = 0;
  std::vector<Coefficients> timed;
  // Polynomials of the corpus left out because the root finder would have
  // asked for new starting values.
  int leftOut = 0;
};

// Solves coefficients (order coefficients.size() - 1) the way the console
// does, declining the recovery prompt. Writes the roots to realParts and
// imagParts (kArrayCapacity doubles each) and returns the count, or -1 when
// the prompt was reached.
int solveWithPolyroots(const Coefficients& coefficients, double* realParts,
                       double* imagParts);

// The corpus of one order: a seeded set of polynomials with uniform integer
// coefficients from -10 to 10 and one with standard normal coefficients,
// neither with a zero highest or constant coefficient, less those that reach
// the recovery prompt.
OrderCorpus makeOrderCorpus(int order);

}  // namespace polyroots::bench
