// The roots of an exact polynomial, each classified as real or not, or only
// its real roots in increasing order.
#pragma once

#include "exact/exact_polynomial.h"
#include "polyroots/exact.h"

namespace polyroots {

// The roots of p, of order at least 1, each with its proven disk and
// whether it is real, from classifyRoots on each square-free factor: each
// distinct root once with multiplicity, else each as often as its
// multiplicity in a row. With realOnly, only the real roots, in increasing
// order.
ExactSolution classifiedRoots(const ExactPolynomial& p,
                              const ExactOptions& options);

}  // namespace polyroots
