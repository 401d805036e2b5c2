// The groups of overlapping disks and their sizes: disks that overlap or
// touch, directly or through others, form a group, and a group of k disks
// whose union is disjoint from the other disks holds exactly k roots counted
// with multiplicity (the inclusion theorems of inclusion_disks.h). Also the
// reported disks, each member of a group widened to hold the group's union.
#pragma once

#include <complex>
#include <cstddef>
#include <memory_resource>
#include <span>
#include <vector>

#include "accuracy/inclusion_disks.h"

namespace polyroots {

// The groups that the disks of these radii around these roots form: the
// index of the group of each disk, groups numbered from 0 in the order of
// their first disk. Two disks are taken to meet unless their distance
// provably exceeds the sum of their radii. On up to threads threads, with
// the same groups for every count.
std::vector<int> diskGroups(std::span<const std::complex<double>> roots,
                            std::span<const double> radii, int threads = 1);

// The groups of diskGroups, in memory.
std::pmr::vector<int> groupsOf(std::span<const std::complex<double>> roots,
                               std::span<const double> radii, int threads,
                               std::pmr::memory_resource* memory);

// From the index of the group of each disk, as diskGroups gives it: the
// members of each group, in the order of their indices.
std::vector<std::vector<std::size_t>> groupMembers(std::span<const int> groups);

// From the same indices: the size of the group of each disk.
std::vector<int> groupSizes(std::span<const int> groups);

// Radii that make the disk of each member of a group of two or more hold the
// whole group's union, and with it at least one root.
std::vector<double> enclosingRadii(std::span<const std::complex<double>> roots,
                                   std::span<const double> radii,
                                   std::span<const int> groups, int threads);

// From radii whose disks hold every root, with each union of disks disjoint
// from the rest holding as many roots as it has disks, to the reported ones:
// the disk of each member of a group of two or more widened to hold the
// whole group's union, and with it at least one root.
InclusionDisks reportedDisks(std::span<const std::complex<double>> roots,
                             std::vector<double> radii, int threads = 1);

// The disks of reportedDisks, in memory.
InclusionDisks disksReported(std::span<const std::complex<double>> roots,
                             std::vector<double> radii, int threads,
                             std::pmr::memory_resource* memory);

}  // namespace polyroots
