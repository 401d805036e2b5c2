// The roots of a square-free integer polynomial that lie exactly on the
// imaginary axis, counted by exact gcds, and the change of variable that
// takes the unit circle to that axis.
#pragma once

#include <fmpz_poly.h>

namespace polyroots {

// For f square-free of order at least 1: how many roots iy, y real, f has.
// With f(iy) = A(y) + i B(y), A and B real, those y are the real roots of
// gcd(A, B), which is square-free as f(iy) is; FLINT counts them exactly.
long imaginaryAxisRoots(const fmpz_poly_t f);

// q(z) = (1 - z)^n f((1 + z) / (1 - z)) for f of order n. The map
// x = (1 + z) / (1 - z) takes the open left half-plane onto the inside of
// the unit circle, the imaginary axis onto the circle without -1, and the
// right half-plane onto the outside; each root x != -1 of f is the image of
// a root z = (x - 1) / (x + 1) of q of the same multiplicity, and q has
// order n less the multiplicity of -1 in f.
void circleToAxis(fmpz_poly_t q, const fmpz_poly_t f);

}  // namespace polyroots
