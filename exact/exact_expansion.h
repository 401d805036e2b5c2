// The tree of an expression multiplied out exactly, in rational arithmetic,
// or in Gaussian rationals where it has the imaginary unit: every number
// taken as written, as the exact coefficient words are.
#pragma once

#include <span>

#include "api/expression_parser.h"
#include "exact/exact_polynomial.h"
#include "exact/gaussian_polynomial.h"

namespace polyroots {

// The coefficients of the expansion, each kept exactly, may take at most so
// many bits, some 32 MB, both parts of complex ones together, counted
// before each product and power from the sizes of its operands:
// (x + 1)^100000, whose coefficients take some 10^10 bits, is refused before
// FLINT allocates them.
inline constexpr double kMaxExpansionBits = 268435456.0;

// The polynomial that the nodes of a parsed real expression write, its
// root the last node; or, where a number does not read exactly (a zero
// denominator, an exponent beyond kMaxDecimalExponent), the expansion
// grows beyond kMaxExpansionBits, or a node is imaginary, the reason and a
// one-line message naming the position.
ExactReading expandExactly(std::span<const ExpressionNode> nodes);

// The same over Q(i), each coefficient A + iB, for the nodes of any parsed
// expression: an imaginary node is its number times i.
GaussianReading expandExactlyOverGaussians(
    std::span<const ExpressionNode> nodes);

}  // namespace polyroots
