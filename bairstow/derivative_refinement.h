// Refinement of a quadratic factor on the successive scaled derivatives of a
// polynomial. A factor that occurs more than once in a polynomial is also a
// factor of its derivative, where the iteration converges better.
#pragma once

#include "bairstow/root_finder.h"

namespace polyroots {

// Seeks a factor of d (monic, order m, normally a scaled derivative), starting
// from factor and writing the refined factor back into it.
//
// A constant term below 1e-16 counts as zero: d is then taken as d(x) / x, of
// order m-1. At order 2 the polynomial itself becomes the factor. Otherwise
// Bairstow's iteration runs on d; its result is accepted when it converged,
// and while the iteration was slow but barely moved the factor, the search
// descends to the next scaled derivative. Below order 2 the factor, stepSize
// and counter are left as they were.
//
// stepSize and counter receive the results of the innermost iteration run.
void refineFromDerivative(const double* d, int m, QuadraticFactor& factor,
                          double& stepSize, int& counter);

}  // namespace polyroots
