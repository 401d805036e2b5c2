// The double answer that multiprecision refinement starts from: the roots
// that the engines find for the doubles nearest to an integer polynomial's
// coefficients, brought into range by an exact power-of-two change of
// variable where they lie beyond it, and about 0 by an exact integer shift
// where they all lie off it.
#pragma once

#include <flint/fmpz_poly.h>

#include <optional>

#include "exact/ball_vector.h"
#include "polyroots/polyroots.h"

namespace polyroots {

// The starts, one per root, as exact points, the engine that found them,
// and the bits, about, in which they agree with the roots: 0 for a double
// answer.
struct DoubleStart {
  BallVector centres;
  Engine engine = Engine::aberth;
  slong bits = 0;
};

// The roots of f, of order n >= 1 with a constant coefficient that is not
// 0, as the engine of the options finds them for the doubles nearest to the
// coefficients of 2^t f(2^s y), times 2^s. s and t are 0 where every
// coefficient is within the range of a double; otherwise 2^s is near the
// geometric mean of the roots' magnitudes and t centres the coefficients'
// magnitudes in the range. The options' bounds are not computed. Where the
// engine finds no roots, the Aberth-Ehrlich iteration gives them. Where the
// engine rejects the order (Bairstow's above kMaxOrder), the solution it
// gave, in place of starts. Where the roots lie off 0 together, farther from
// it than from their mean m, the answer is that of f(y + s), s the integer
// nearest m, plus s (f itself where the engine finds none there). Where
// f(x) = g(x^d), d >= 2, other than for Bairstow's engine, the starts are
// the d-th roots of g's roots refined until they hold relativeBits and
// those of f's order and a few more, so that the disks of f around them
// need only be proven (f's own where that refinement fails).
struct DoubleAnswer {
  std::optional<DoubleStart> start;
  Solution rejected;
};
DoubleAnswer doubleStart(const fmpz_poly_t f, const Options& options,
                         slong relativeBits);

}  // namespace polyroots
