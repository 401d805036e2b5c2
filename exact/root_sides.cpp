// The sides of the roots from arb_fmpz_poly_complex_roots, whose balls are
// disjoint and each hold exactly one root.
#include "exact/root_sides.h"

#include <acb.h>
#include <arb_fmpz_poly.h>

namespace polyroots {

namespace {

// The working precision starts at what a double holds and doubles up to
// this; roots off the line by less than 2^-kMaxBits relative to their size
// are beyond it.
constexpr slong kFirstBits = 64;
constexpr slong kMaxBits = 1 << 16;

}  // namespace

std::optional<Sides> rootSides(const fmpz_poly_t f, Line line, long onLine) {
  const slong n = fmpz_poly_degree(f);
  if (onLine == n) return Sides{};
  acb_ptr roots = _acb_vec_init(n);
  std::optional<Sides> result;
  for (slong bits = kFirstBits; bits <= kMaxBits && !result; bits *= 2) {
    arb_fmpz_poly_complex_roots(roots, f, 0, bits);
    Sides sides;
    for (slong j = 0; j < n; ++j) {
      const arb_struct* part = line == Line::imaginaryAxis
                                   ? acb_realref(roots + j)
                                   : acb_imagref(roots + j);
      if (arb_is_negative(part)) ++sides.below;
      if (arb_is_positive(part)) ++sides.above;
    }
    if (sides.below + sides.above == n - onLine) result = sides;
  }
  _acb_vec_clear(roots, n);
  return result;
}

}  // namespace polyroots
