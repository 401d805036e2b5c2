// Reported roots and radii from the proven disks of the parts.
#include "exact/reported_disks.h"

#include <acb.h>
#include <arf.h>
#include <mag.h>

#include <cmath>
#include <limits>

#include "exact/disk_groups.h"

namespace polyroots {

namespace {

// Rounding at this precision widens the ball of the difference, which acb_get_mag takes in, so
// fewer bits would give larger radii but not wrong ones.
constexpr slong kDistanceBits = 128;

// The least double at or above the bound.
double doubleAbove(const mag_t bound) {
  if (mag_is_inf(bound)) return std::numeric_limits<double>::infinity();
  arf_t value;
  arf_init(value);
  arf_set_mag(value, bound);
  // ARF_RND_UP rounds away from zero, which is upwards for a bound that is never negative;
  // rounding to nearest could shrink the disk below what was proven.
  const double above = arf_get_d(value, ARF_RND_UP);
  arf_clear(value);
  return above;
}

}  // namespace

ReportedRoots reportedRoots(std::span<const RootDisks* const> parts) {
  std::vector<DiskView> views;
  std::vector<acb_srcptr> points;
  for (const RootDisks* part : parts) {
    for (std::size_t i = 0; i < part->points.size(); ++i) {
      views.push_back({part->centres[i], part->radii[i]});
      points.push_back(part->points[i]);
    }
  }
  const std::size_t n = views.size();
  const std::vector<int> groups = groupsOfDisks(views);
  ReportedRoots reported;
  // One entry per disk, not per group: where only the first and third of three disks meet, the
  // sizes are 2, 1, 2.
  reported.clusters = sizesOfGroups(groups);
  std::vector<std::vector<std::size_t>> members(n);
  for (std::size_t i = 0; i < n; ++i) {
    members[static_cast<std::size_t>(groups[i])].push_back(i);
  }
  acb_t centre;
  acb_t difference;
  mag_t reach;
  mag_t radius;
  acb_init(centre);
  acb_init(difference);
  mag_init(reach);
  mag_init(radius);
  for (std::size_t i = 0; i < n; ++i) {
    const double re =
        arf_get_d(arb_midref(acb_realref(points[i])), ARF_RND_NEAR);
    const double im =
        arf_get_d(arb_midref(acb_imagref(points[i])), ARF_RND_NEAR);
    reported.roots.emplace_back(re, im);
    const bool beyond = !std::isfinite(re) || !std::isfinite(im);
    reported.beyondRange.push_back(beyond);
    // No finite disk can be drawn around an infinite centre. The other members of the group are
    // unaffected, as they measure to this root's proven centre, not to its double.
    if (beyond) {
      reported.radii.push_back(std::numeric_limits<double>::infinity());
      continue;
    }
    // The disk around the reported centre that holds the disk of each
    // member of the group, or its own where it is alone.
    acb_set_d_d(centre, re, im);
    mag_zero(radius);
    for (const std::size_t k : members[static_cast<std::size_t>(groups[i])]) {
      // By the triangle inequality, distance plus radius covers disk k. From a reported centre of
      // 1, disks at 1 and 1.15 of radius 0.1 need 0.1 and 0.25, so the radius is 0.25. For a root
      // alone, this adds the shift made by rounding its point to doubles.
      acb_sub(difference, centre, views[k].centre, kDistanceBits);
      acb_get_mag(reach, difference);
      mag_add(reach, reach, views[k].radius);
      mag_max(radius, radius, reach);
    }
    reported.radii.push_back(doubleAbove(radius));
  }
  mag_clear(radius);
  mag_clear(reach);
  acb_clear(difference);
  acb_clear(centre);
  return reported;
}

}  // namespace polyroots
