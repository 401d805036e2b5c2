// Bairstow's iteration: Newton steps on (r, s) that drive the remainder of the
// division of a monic polynomial by x^2 + r*x + s to zero.
#pragma once

#include "bairstow/root_finder.h"

namespace polyroots {

// Refines factor as a quadratic factor of poly (monic, order m from 3 to
// kMaxOrder).
//
// quotient: m+1 doubles with element 0 equal to 1.0; receives the division of
//   the last step, computed from the factor before its last correction.
// factor: the starting values in, the last iterate out (always overwritten).
// stepSize: |dr| + |ds| of the last step. It is not finite when the iteration
//   stopped because r or s left the double range.
// counter: steps taken + 1, so kMaxIterations + 1 when the cap was reached.
//
// The loop ends once a step is no larger than the tolerance, 1e-15 at first
// and ten times larger at counts 200 and 400.
void bairstowIterate(const double* poly, int m, double* quotient,
                     QuadraticFactor& factor, double& stepSize, int& counter);

// The tolerance after one growth step: tolerance * 10, rounded once. From
// 1e-15 this gives 1.0000000000000002e-14 and then 1.0000000000000002e-13.
double grownTolerance(double tolerance);

}  // namespace polyroots
