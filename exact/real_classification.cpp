// Classifying the roots of a square-free factor as real or not, by matching
// the double answer's proven disks to Arb's isolating balls.
#include "exact/real_classification.h"

#include <acb.h>
#include <arb_fmpz_poly.h>

#include <optional>

#include "exact/ball_vector.h"
#include "exact/disk_groups.h"
#include "exact/exact_polynomial.h"

namespace polyroots {

namespace {

// The precisions of the isolating balls: from what a double holds, doubled
// up to this. From kOwnDisksBits on, where the double answer's disks are
// still not decided, the balls' own disks serve where they are apart from
// the axis.
constexpr slong kFirstBits = 64;
constexpr slong kOwnDisksBits = 128;
constexpr slong kMaxBits = 4096;

// Arb's isolating balls for the roots of f, as disks: each centre the ball's
// midpoint, each radius the sum of the half-widths of its parts.
struct IsolatedRoots {
  explicit IsolatedRoots(std::size_t n) : disks(n) {}
  RootDisks disks;
  std::vector<bool> real;
};

IsolatedRoots isolatedRoots(const fmpz_poly_t f, slong bits) {
  const std::size_t n = static_cast<std::size_t>(fmpz_poly_degree(f));
  BallVector balls(n);
  arb_fmpz_poly_complex_roots(balls.data(), f, 0, bits);
  IsolatedRoots isolated(n);
  for (std::size_t k = 0; k < n; ++k) {
    acb_get_mid(isolated.disks.points[k], balls[k]);
    acb_set(isolated.disks.centres[k], isolated.disks.points[k]);
    mag_add(isolated.disks.radii[k], arb_radref(acb_realref(balls[k])),
            arb_radref(acb_imagref(balls[k])));
    isolated.real.push_back(acb_is_real(balls[k]) != 0);
  }
  return isolated;
}

std::vector<DiskView> viewsOf(const RootDisks& disks) {
  std::vector<DiskView> views;
  for (std::size_t j = 0; j < disks.centres.size(); ++j) {
    views.push_back({disks.centres[j], disks.radii[j]});
  }
  return views;
}

// Whether each disk of the double answer holds a real root, where every
// disk is decided.
std::optional<std::vector<bool>> matched(const RootDisks& found,
                                         const IsolatedRoots& isolated) {
  const std::vector<DiskView> disks = viewsOf(found);
  const std::vector<int> sizes = sizesOfGroups(groupsOfDisks(disks));
  const std::vector<DiskView> balls = viewsOf(isolated.disks);
  std::vector<bool> real;
  for (std::size_t j = 0; j < disks.size(); ++j) {
    if (sizes[j] != 1) return std::nullopt;
    bool meetsReal = false;
    bool meetsOther = false;
    for (std::size_t k = 0; k < balls.size(); ++k) {
      if (disksApart(disks[j], balls[k])) continue;
      (isolated.real[k] ? meetsReal : meetsOther) = true;
    }
    if (meetsReal == meetsOther) return std::nullopt;
    real.push_back(meetsReal);
  }
  return real;
}

// Whether no ball that is not real meets the real axis, so that its centre
// is off the axis and its disk holds no real point.
bool offTheAxis(const IsolatedRoots& isolated) {
  for (std::size_t k = 0; k < isolated.real.size(); ++k) {
    if (isolated.real[k]) continue;
    const arb_struct* im = acb_imagref(isolated.disks.centres[k]);
    mag_t distance;
    mag_init(distance);
    arb_get_mag_lower(distance, im);
    const bool apart = mag_cmp(distance, isolated.disks.radii[k]) > 0;
    mag_clear(distance);
    if (!apart) return false;
  }
  return true;
}

}  // namespace

ClassifiedFactor classifyRoots(const IntegerPolynomial& f,
                               const Options& options) {
  ClassifiedFactor result;
  const NearestDoubles nearest = nearestDoubles(rationalCopy(f));
  Options doubleOptions = options;
  doubleOptions.bounds = false;
  doubleOptions.consoleRules = false;
  const Solution found = solve(nearest.coefficients, doubleOptions);
  result.status = found.status;
  result.reason = found.reason;
  result.message = found.message;
  result.engine = found.engine;
  if (found.status != Status::solved) return result;
  RootDisks disks =
      weierstrassDisks(f.get(), found.roots, nearest.rootExponent);
  for (slong bits = kFirstBits; bits <= kMaxBits; bits *= 2) {
    IsolatedRoots isolated = isolatedRoots(f.get(), bits);
    if (const auto real = matched(disks, isolated)) {
      result.disks.emplace(std::move(disks));
      result.real = *real;
      return result;
    }
    if (bits >= kOwnDisksBits && offTheAxis(isolated)) {
      result.disks.emplace(std::move(isolated.disks));
      result.real = std::move(isolated.real);
      return result;
    }
  }
  result.status = Status::noFactorFound;
  result.message = "Not classified: a root could not be told real or not.";
  return result;
}

}  // namespace polyroots
