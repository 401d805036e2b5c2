// Groups of overlapping disks by union-find over the disks sorted by the real
// parts of their centres, and the widening of each group's disks to hold the
// group's union.
#include "accuracy/disk_groups.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <memory_resource>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "accuracy/disk_geometry.h"
#include "base/extended_complex.h"
#include "base/shared_work.h"
#include "base/working_memory.h"

namespace polyroots {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Up to this many disks, trying every pair for disks apart is sooner done
// than sorting them for the groups.
constexpr std::size_t kMostPairedDisks = 32;

// Whether doubles show every pair of the disks apart, for few disks: each
// disk is then a group of its own.
bool fewDisksAllApart(std::span<const std::complex<double>> roots,
                      std::span<const double> radii) {
  if (roots.size() > kMostPairedDisks) return false;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    for (std::size_t j = i + 1; j < roots.size(); ++j) {
      if (!apartInDouble(roots[i], radii[i], roots[j], radii[j])) return false;
    }
  }
  return true;
}

}  // namespace

std::pmr::vector<int> groupsOf(std::span<const std::complex<double>> roots,
                               std::span<const double> radii, int threads,
                               std::pmr::memory_resource* memory) {
  const std::size_t n = roots.size();
  if (fewDisksAllApart(roots, radii)) {
    std::pmr::vector<int> groups(n, memory);
    std::iota(groups.begin(), groups.end(), 0);
    return groups;
  }
  auto root = [](std::span<std::size_t> parent, std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  // The disks by the real parts of their centres, and the largest radius
  // (+infinity if any is not a number). A disk meets none whose centre lies
  // further to the right than its own radius and the largest one, with
  // room: beyond that, the difference of the real parts, rounded once, and
  // the reach, rounded three times, put the distance of the centres above
  // (1 + 2^-31) times the sum of the two radii, which disksMeet proves
  // apart. So each disk is tried only against the disks after it in this
  // order up to there.
  std::pmr::vector<std::size_t> order(n, memory);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&roots](std::size_t a, std::size_t b) {
    const double x = roots[a].real();
    const double y = roots[b].real();
    return x < y || (x == y && a < b);
  });
  double widest = 0.0;
  for (const double r : radii) {
    widest = std::isnan(r) ? kInfinity : std::max(widest, r);
    if (widest == kInfinity) break;
  }
  // Each thread joins the disks of its own rows, skipping pairs already
  // joined; the groups are the same however the rows are shared, as they
  // depend only on which pairs meet.
  const std::size_t parts =
      std::max<std::size_t>(1, std::min<std::size_t>(n, std::max(threads, 1)));
  // The parents of the union-find forest of each part, side by side.
  std::pmr::vector<std::size_t> parents(parts * n, memory);
  const auto forest = [&parents, n](std::size_t part) {
    return std::span<std::size_t>(parents).subspan(part * n, n);
  };
  onThreads(parts, [&](std::size_t part) {
    const std::span<std::size_t> parent = forest(part);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (std::size_t a = part; a < n; a += parts) {
      const std::size_t i = order[a];
      const double reach = (radii[i] + widest) * (1 + 0x1p-30);
      const std::size_t ri = root(parent, i);
      for (std::size_t b = a + 1; b < n; ++b) {
        const std::size_t j = order[b];
        if (roots[j].real() - roots[i].real() > reach) break;
        if (apartInDouble(roots[i], radii[i], roots[j], radii[j])) continue;
        const std::size_t rj = root(parent, j);
        if (rj != ri && disksMeet(roots[i], radii[i], roots[j], radii[j])) {
          parent[rj] = ri;
        }
      }
    }
  });
  const std::span<std::size_t> parent = forest(0);
  for (std::size_t part = 1; part < parts; ++part) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t a = root(parent, i);
      const std::size_t b = root(parent, root(forest(part), i));
      if (a != b) parent[b] = a;
    }
  }
  // The label of each root's group, n where none is given yet, in the
  // order's place, which is done with.
  std::pmr::vector<std::size_t>& label = order;
  std::fill(label.begin(), label.end(), n);
  std::pmr::vector<int> groups(n, memory);
  int next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = root(parent, i);
    if (label[r] == n) label[r] = next++;
    groups[i] = static_cast<int>(label[r]);
  }
  return groups;
}

std::vector<double> enclosingRadii(std::span<const std::complex<double>> roots,
                                   std::span<const double> radii,
                                   std::span<const int> groups, int threads) {
  const std::vector<std::vector<std::size_t>> members = groupMembers(groups);
  std::vector<double> enclosing(radii.begin(), radii.end());
  shared(roots.size(), threads, [&](std::size_t i) {
    const std::vector<std::size_t>& group = members[groups[i]];
    if (group.size() == 1) return;
    Extended reach = 0;
    for (const std::size_t j : group) {
      const Extended r = (distanceAbove(roots[i], roots[j]) + radii[j]) *
                         (1 + 2 * extendedRoundoff());
      if (reach < r || !isFiniteExtended(r)) reach = r;
    }
    enclosing[i] = roundedUp(reach);
  });
  return enclosing;
}

InclusionDisks disksReported(std::span<const std::complex<double>> roots,
                             std::vector<double> radii, int threads,
                             std::pmr::memory_resource* memory) {
  std::pmr::vector<int> groups = groupsOf(roots, radii, threads, memory);
  // Disks that all stand alone are reported as they are, as most are.
  if (roots.empty() || groups.back() == static_cast<int>(roots.size()) - 1) {
    return {std::move(radii), std::vector<int>(roots.size(), 1)};
  }
  while (true) {
    std::vector<double> enclosing =
        enclosingRadii(roots, radii, groups, threads);
    if (enclosing == radii) break;
    radii = std::move(enclosing);
    std::pmr::vector<int> merged = groupsOf(roots, radii, threads, memory);
    if (merged == groups) break;
    groups = std::move(merged);
  }
  return {std::move(radii), groupSizes(groups)};
}

std::vector<std::vector<std::size_t>> groupMembers(
    std::span<const int> groups) {
  std::vector<std::vector<std::size_t>> members(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    members[groups[i]].push_back(i);
  }
  return members;
}

std::vector<int> groupSizes(std::span<const int> groups) {
  std::vector<int> count(groups.size(), 0);
  for (int g : groups) ++count[g];
  std::vector<int> sizes(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) sizes[i] = count[groups[i]];
  return sizes;
}

std::vector<int> diskGroups(std::span<const std::complex<double>> roots,
                            std::span<const double> radii, int threads) {
  WorkingMemory memory;
  const std::pmr::vector<int> groups =
      groupsOf(roots, radii, threads, memory.resourceFor(roots.size()));
  return {groups.begin(), groups.end()};
}

// Enlarging a disk keeps both properties for the groups of the enlarged
// disks, since each enlarged group holds the roots of the groups it took
// in; the enlargement is repeated until it merges no more groups.
InclusionDisks reportedDisks(std::span<const std::complex<double>> roots,
                             std::vector<double> radii, int threads) {
  WorkingMemory memory;
  return disksReported(roots, std::move(radii), threads,
                       memory.resourceFor(roots.size()));
}

}  // namespace polyroots
