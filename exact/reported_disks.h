// The roots and disks an exact solve reports: the nearest doubles of the
// approximations, each with a radius proven from the disks of every part of
// the polynomial (its roots at zero and the rest, or its square-free
// factors).
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "exact/weierstrass_disks.h"

namespace polyroots {

struct ReportedRoots {
  std::vector<std::complex<double>> roots;
  std::vector<double> radii;
  std::vector<int> clusters;
  std::vector<bool> beyondRange;
};

// The roots of the parts, in the order of the parts and of their points:
// each point as the nearest doubles to its parts, and the radius of a
// closed disk around that which holds a root of its part, rounded up to a
// double. Disks of all parts that are not proven apart form a group, whose
// size is each member's cluster; a group of k disks holds exactly k roots
// of the parts, each counted in its own part (with multiplicity there), as
// the union of a part's disks holds all its roots. The disk of a member of
// a group of two or more holds the whole group's union. A root with a part
// beyond the range of a double has that part infinite and an infinite
// radius.
ReportedRoots reportedRoots(std::span<const RootDisks* const> parts);

}  // namespace polyroots
