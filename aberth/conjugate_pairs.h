// The symmetry of the roots of a polynomial with real coefficients, restored
// on approximations that each moved on their own.
#pragma once

#include <complex>
#include <vector>

namespace polyroots {

// An approximation whose mirror image in the real axis lies nearer to it
// than to any other approximation is taken as real: its imaginary part
// becomes exactly 0. Two approximations in opposite half-planes that are
// each the other's nearest to its mirror image become an exact conjugate
// pair around their mean. Repeated on what is left, so that of an odd
// cluster around a real multiple root one becomes real; the rest stay as
// they are.
void pairConjugates(std::vector<std::complex<double>>& approximations);

}  // namespace polyroots
