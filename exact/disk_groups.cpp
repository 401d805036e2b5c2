// Groups of disks by a sweep along the real axis: only disks whose spans of
// real parts overlap are compared.
#include "exact/disk_groups.h"

#include <arb.h>
#include <arf.h>

#include <algorithm>
#include <limits>
#include <numeric>

namespace polyroots {

namespace {

// Enough bits for the differences of centres given as doubles times powers
// of two to be exact or nearly so; the test stays rigorous at any
// precision, as each ball holds the exact difference.
constexpr slong kDistanceBits = 128;

// The span of real parts of a disk, its ends rounded outwards to doubles.
struct RealSpan {
  double low;
  double high;
};

RealSpan realSpan(const DiskView& disk) {
  if (mag_is_inf(disk.radius) || !acb_is_finite(disk.centre)) {
    return {-std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::infinity()};
  }
  arb_t part;
  arb_init(part);
  arb_set(part, acb_realref(disk.centre));
  arb_add_error_mag(part, disk.radius);
  arf_t end;
  arf_init(end);
  arb_get_lbound_arf(end, part, kDistanceBits);
  const double low = arf_get_d(end, ARF_RND_FLOOR);
  arb_get_ubound_arf(end, part, kDistanceBits);
  const double high = arf_get_d(end, ARF_RND_CEIL);
  arf_clear(end);
  arb_clear(part);
  return {low, high};
}

// The representative of i's group, halving the paths on the way.
std::size_t root(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

}  // namespace

bool disksApart(const DiskView& a, const DiskView& b) {
  if (!acb_is_finite(a.centre) || !acb_is_finite(b.centre)) return false;
  acb_t difference;
  acb_init(difference);
  mag_t distance;
  mag_t reach;
  mag_init(distance);
  mag_init(reach);
  acb_sub(difference, a.centre, b.centre, kDistanceBits);
  acb_get_mag_lower(distance, difference);
  mag_add(reach, a.radius, b.radius);
  const bool apart = mag_cmp(distance, reach) > 0;
  mag_clear(reach);
  mag_clear(distance);
  acb_clear(difference);
  return apart;
}

std::vector<int> groupsOfDisks(std::span<const DiskView> disks) {
  const std::size_t n = disks.size();
  std::vector<RealSpan> spans(n);
  for (std::size_t i = 0; i < n; ++i) spans[i] = realSpan(disks[i]);
  std::vector<std::size_t> byLow(n);
  std::iota(byLow.begin(), byLow.end(), 0);
  std::sort(byLow.begin(), byLow.end(), [&](std::size_t a, std::size_t b) {
    return spans[a].low < spans[b].low;
  });
  std::vector<std::size_t> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  // The disks whose spans reach the current one's low end, by low end.
  std::vector<std::size_t> open;
  for (const std::size_t i : byLow) {
    std::erase_if(open,
                  [&](std::size_t j) { return spans[j].high < spans[i].low; });
    for (const std::size_t j : open) {
      if (root(parent, i) != root(parent, j) &&
          !disksApart(disks[i], disks[j])) {
        parent[root(parent, i)] = root(parent, j);
      }
    }
    open.push_back(i);
  }
  std::vector<int> groups(n);
  std::vector<int> number(n, -1);
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = root(parent, i);
    if (number[r] < 0) number[r] = count++;
    groups[i] = number[r];
  }
  return groups;
}

std::vector<int> sizesOfGroups(std::span<const int> groups) {
  std::vector<int> counts(groups.size(), 0);
  for (const int g : groups) ++counts[static_cast<std::size_t>(g)];
  std::vector<int> sizes(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    sizes[i] = counts[static_cast<std::size_t>(groups[i])];
  }
  return sizes;
}

}  // namespace polyroots
