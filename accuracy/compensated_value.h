// The compensated Horner scheme (Graillat, Langlois and Louvet, "Algorithms
// for accurate, validated and fast polynomial evaluation", Japan J. Indust.
// Appl. Math. 26, 2009) at a complex double point: p(z) to nearly twice the
// precision of Extended, with a rigorous bound on its error, where the plain
// evaluation's bound is mostly rounding error.
#pragma once

#include <complex>
#include <span>

#include "base/scaled_horner.h"

namespace polyroots {

// Whether the compensated evaluation may stand for the plain one v: where
// the plain error bound is more than a sixteenth of the value and the order
// at most kMostCompensatedOrder, the plain bound on |p| is mostly its error
// term, which the compensated one shrinks by about u, at about ten times
// the cost.
bool worthSharpening(std::span<const double> coefficients,
                     const ScaledValue& v);

// The plain evaluation, or the compensated one, computed into sharper,
// where it is worth it and exact.
const ScaledValue& sharpened(std::span<const double> coefficients,
                             std::complex<double> z,
                             const ScaledEvaluation& plain,
                             ScaledValue& sharper);

}  // namespace polyroots
