// The sides of the roots, group by group of proven disks.
#include "exact/root_sides.h"

#include <acb.h>

#include <vector>

#include "exact/disk_groups.h"
#include "exact/factor_disks.h"

namespace polyroots {

namespace {

// Isolating balls are refined up to this; roots nearer the boundary than
// about 2^-kMaxBits relative to their size are beyond it.
constexpr slong kMaxBits = 1 << 16;

// -1 or 1 where the closed disk lies strictly below or above the boundary,
// 0 where that is not proven.
int sideOf(acb_srcptr centre, mag_srcptr radius, Boundary boundary,
           slong bits) {
  arb_t value;
  arb_init(value);
  switch (boundary) {
    case Boundary::imaginaryAxis:
      arb_set(value, acb_realref(centre));
      break;
    case Boundary::realAxis:
      arb_set(value, acb_imagref(centre));
      break;
    case Boundary::unitCircle:
      acb_abs(value, centre, bits);
      arb_sub_ui(value, value, 1, bits);
      break;
  }
  arb_add_error_mag(value, radius);
  const int side = arb_is_negative(value) ? -1 : arb_is_positive(value) ? 1 : 0;
  arb_clear(value);
  return side;
}

std::optional<Sides> placed(const RootDisks& disks, Boundary boundary,
                            long onBoundary, slong bits) {
  const std::size_t n = disks.centres.size();
  std::vector<DiskView> views;
  for (std::size_t j = 0; j < n; ++j) {
    views.push_back({disks.centres[j], disks.radii[j]});
  }
  const std::vector<int> groups = groupsOfDisks(views);
  // Per group: its size, and its side while every member agrees.
  std::vector<long> size(n, 0);
  std::vector<int> side(n, 2);  // 2: no member seen yet
  for (std::size_t j = 0; j < n; ++j) {
    const std::size_t g = static_cast<std::size_t>(groups[j]);
    ++size[g];
    const int s = sideOf(disks.centres[j], disks.radii[j], boundary, bits);
    side[g] = side[g] == 2 || side[g] == s ? s : 0;
  }
  Sides sides;
  for (std::size_t g = 0; g < n; ++g) {
    if (side[g] == -1) sides.below += size[g];
    if (side[g] == 1) sides.above += size[g];
  }
  if (sides.below + sides.above != static_cast<long>(n) - onBoundary) {
    return std::nullopt;
  }
  return sides;
}

}  // namespace

std::optional<Sides> rootSides(const fmpz_poly_t f, Boundary boundary,
                               long onBoundary) {
  IntegerPolynomial copy;
  fmpz_poly_set(copy.get(), f);
  const FactorAnswer answer = doubleAnswerDisks(copy, Options{});
  if (answer.disks) {
    if (auto sides = placed(*answer.disks, boundary, onBoundary, 128)) {
      return sides;
    }
  }
  for (const slong bits : isolationPrecisions(fmpz_poly_degree(f), kMaxBits)) {
    const IsolatedRoots isolated = isolatedRoots(f, bits);
    if (auto sides = placed(isolated.disks, boundary, onBoundary, 2 * bits)) {
      return sides;
    }
  }
  return std::nullopt;
}

}  // namespace polyroots
