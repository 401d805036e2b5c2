// Disks around the members of a group of overlapping disks whose union holds
// exactly as many roots as the group has members, smaller than the
// Braess-Hadeler ones where the group lies well apart from the other points:
// Gerschgorin's disks of the matrix of scaled_radii.h, scaled with one factor
// for the whole group.
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "base/extended.h"

namespace polyroots {

// Radii around the roots for the groups of two or more, groups[i] the index
// of the group of root i: each member's disk holds the union of its group's
// scaled disks at the points, whose corrections are bounded by corrections,
// each widened by the distance its point was moved; +infinity for the other
// roots and where the group's scaled disks are not proven.
std::vector<double> groupedRadii(std::span<const std::complex<double>> roots,
                                 std::span<const std::complex<double>> points,
                                 std::span<const Extended> corrections,
                                 std::span<const int> groups, int threads);

}  // namespace polyroots
