// On which side of a line through 0 the roots of a square-free integer
// polynomial lie, from disjoint balls that each hold one root, refined until
// every root off the line is placed.
#pragma once

#include <fmpz_poly.h>

#include <optional>

namespace polyroots {

enum class Line { imaginaryAxis, realAxis };

// Roots below the line (real part < 0, or imaginary part < 0) and above it.
struct Sides {
  long below = 0;
  long above = 0;
};

// For f square-free of order at least 1 with exactly onLine roots on the
// line: the roots on either side. Arb's isolating balls are refined until
// every ball but onLine of them lies strictly on one side: the onLine roots
// on the line lie in no such ball, so the rest hold them. Nothing when the
// precision ran out first.
std::optional<Sides> rootSides(const fmpz_poly_t f, Line line, long onLine);

}  // namespace polyroots
