// On which side of a boundary (the imaginary axis, the real axis, the unit
// circle) the roots of a square-free integer polynomial lie, from proven
// disks: the double answer's groups first, isolating balls where they do
// not tell.
#pragma once

#include <flint/fmpz_poly.h>

#include <optional>

namespace polyroots {

enum class Boundary { imaginaryAxis, realAxis, unitCircle };

// Roots below the boundary (real part < 0, imaginary part < 0, or inside
// the circle) and above it.
struct Sides {
  long below = 0;
  long above = 0;
};

// For f square-free of order at least 1 with exactly onBoundary roots on
// the boundary: the roots on either side. A group of k disks that all lie
// strictly on one side holds k roots there; once the groups so placed hold
// all but onBoundary roots, the rest, in groups that meet the boundary, are
// the roots on it. The double answer's disks are tried first, then Arb's
// isolating balls, refined. Nothing when the precision ran out first.
std::optional<Sides> rootSides(const fmpz_poly_t f, Boundary boundary,
                               long onBoundary);

}  // namespace polyroots
