// Polynomial root finder: Bairstow's method with deflation, on fixed arrays.
// This is the library's own table interface; its users call solve in
// polyroots/polyroots.h.
//
// Polynomials are arrays of doubles, highest order first: element 0 holds the
// coefficient of x^n and element n the constant term. The root finder factors a
// polynomial into monic quadratics x^2 + r*x + s (plus one linear factor x + c
// for odd orders) and turns those factors into roots.
#pragma once

#include <cstdint>

#include "polyroots/polyroots.h"

namespace polyroots {

inline constexpr int kMaxIterations = 500;

// Capacity of the coefficient array, the factor table and each root array.
inline constexpr int kArrayCapacity = kMaxOrder + 1;

// Source of the random restart values for factors the iteration cannot find.
// One draw: state = state * 0x0000015A00004E35 + 1 (mod 2^64), drawing
// (state >> 32) & 0x7FFFFFFF. A run uses one generator for all its factors.
struct RestartGenerator {
  std::uint64_t state = 22695478;
};

// Where the factors start: the first from the pair given, every later one
// from the same fixed pair, as the console's do; or, with closedForm, each
// factor whose working polynomial is a cubic or a quartic from the factor
// the closed formulas give for it (base/closed_form_factor.h), which the
// iteration then refines in a step or two.
enum class FactorStarts { fixed, closedForm };

// Makes the polynomial of order n (1 to kMaxOrder) monic and factors it.
//
// coefficients: n+1 doubles, element 0 not zero; rewritten in place so that
//   element 0 is 1.0 and every other element is divided by the old element 0.
// factor: starting values for the first quadratic factor (orders 3 and up)
//   where starts leaves it; overwritten with the last factor worked on. Orders
//   1 and 2 leave it alone.
// table: receives the factors. The quadratic taken from the working polynomial
//   of order k is table[k-2] = r, table[k-1] = s. A quadratic rest is
//   table[0] = r, table[1] = s; a linear rest x + c is table[0] = c.
// restarts: advanced by the random restarts, if any.
// askForNewStart: consulted when a factor cannot be found automatically.
// restartsPerFactor: how many further series of five attempts a factor gets,
//   each from a starting pair drawn from restarts, once its first series has
//   failed and before askForNewStart is consulted; 0, as the console runs,
//   consults it at once.
// starts: where the factors start; the console's are fixed.
//
// Returns true when the table is filled, false when askForNewStart ended the
// run (the table is then incomplete).
[[nodiscard]] bool factorize(double* coefficients, int n,
                             QuadraticFactor& factor, double* table,
                             RestartGenerator& restarts,
                             const RecoveryPrompt& askForNewStart,
                             int restartsPerFactor = 0,
                             FactorStarts starts = FactorStarts::fixed);

// True when dividing each coefficient of the polynomial of order n by the
// highest one, as factorize does, gives only finite values.
[[nodiscard]] bool hasFiniteMonicForm(const double* coefficients, int n);

// Solves every factor of a table filled by factorize for order n, writing the
// roots at the positions their factor occupies: realParts[j] and
// imagParts[j] for j = 0 to n-1. Of two real roots of a quadratic the larger
// magnitude comes first; of a complex pair the one with positive imaginary
// part. Returns the count of roots found: a quadratic with a double root at
// zero adds none.
[[nodiscard]] int rootsFromFactors(const double* table, int n,
                                   double* realParts, double* imagParts);

}  // namespace polyroots
