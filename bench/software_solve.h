// The root finder built a second time with its extended arithmetic in
// software, so that the benchmark times both types in one run. Its library
// is compiled with the root finder's namespace renamed (bench/CMakeLists.txt);
// this header names nothing of that namespace, so both sides agree on it.
#pragma once

// Solves the polynomial of order n (coefficients highest order first) as the
// console does, declining the recovery prompt, with the software type.
// Returns the count of roots, or -1 when the prompt was reached.
int solveWithSoftwareExtended(const double* coefficients, int n,
                              double* realParts, double* imagParts);
