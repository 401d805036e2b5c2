// The groups that closed disks form, with centres and radii as Arb's balls
// and magnitude bounds: disks that are not proven apart belong together.
#pragma once

#include <acb.h>
#include <mag.h>

#include <span>
#include <vector>

namespace polyroots {

// A closed disk: an exact centre and an upper bound on its radius.
struct DiskView {
  acb_srcptr centre;
  mag_srcptr radius;
};

// True where the distance of the centres, from below, exceeds the sum of
// the radii, from above: then the two closed disks share no point. A
// centre that is not finite is apart from nothing.
bool disksApart(const DiskView& a, const DiskView& b);

// The index of the group of each disk, groups numbered from 0 in the order
// of their first disk: two disks not proven apart, directly or through
// others, are in one group. An infinite radius joins every disk.
std::vector<int> groupsOfDisks(std::span<const DiskView> disks);

// From those indices: the size of the group of each disk.
std::vector<int> sizesOfGroups(std::span<const int> groups);

}  // namespace polyroots
