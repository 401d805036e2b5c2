// The double answer that the refinement starts from for a polynomial with
// Gaussian integer coefficients: the roots that the Aberth-Ehrlich engine
// for complex coefficients finds for the nearest complex doubles, brought
// into range by an exact power-of-two change of variable where needed.
#pragma once

#include "exact/double_start.h"
#include "exact/gaussian_polynomial.h"
#include "exact/integer_polynomial.h"
#include "polyroots/polyroots.h"

namespace polyroots {

// The roots of f, of order n >= 1 with a constant coefficient that is not
// 0, as the complex solve finds them for the complex doubles nearest to the
// coefficients of 2^t f(2^s y), times 2^s, s and t as doubleStart chooses
// them from the larger part of each coefficient. Where the solve finds no
// roots, or some beyond the range of a double, the starts on the circles of
// f's Newton polygon; where Bairstow's engine refuses the complex
// coefficients, the solution it gave, in place of starts.
DoubleAnswer complexStart(const GaussianView& f, const Options& options);

// The starts of a factor: doubleStart's for an integer factor and for a
// Gaussian one with real coefficients, with relativeBits as it takes them,
// complexStart's for any other.
DoubleAnswer startOf(const IntegerPolynomial& f, const Options& options,
                     slong relativeBits);
DoubleAnswer startOf(const GaussianIntegerPolynomial& f, const Options& options,
                     slong relativeBits);

}  // namespace polyroots
