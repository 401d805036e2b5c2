// Roots in range beside roots beyond the range of a double, where no one
// scaling serves them all: solved apart on either side of a ring free of
// roots, and proven as the roots of the factors that hold them, each group
// counted without the roots beyond.
#pragma once

#include <span>

#include "polyroots/polyroots.h"

namespace polyroots {

// Disks for roots that no scaling of p keeps, proven on p itself around
// points in range, and on its reversal around the reciprocals: the rest of
// p has its roots at zero split off and the solution's roots are those of
// the rest followed by the roots at zero. Every disk that is not infinite
// holds a root, and, with an infinite one among them, all form one group.
void disksOnGiven(std::span<const double> coefficients,
                  std::span<const double> rest, Solution& solution,
                  int threads);

// For a solution of p with roots beyond the range, the roots in range
// anew, where a ring that Pellet's theorem proves free of roots, and wide
// enough (inner_factor.h), splits the roots of the rest of p into inner and
// outer ones with every root beyond the range outside: the inner roots come
// from the low part of the coefficients, and their disks are those of the
// factor of p that holds them; the outer roots in range are the reciprocals
// of those of the reversed high part, their disks those of the factor of
// the reversal of p, taken back to p. The roots beyond stay as found,
// first, with infinite radii, all of them one group; the outer roots in
// range come next, then the inner ones and the roots at zero. Where no
// such ring is proven, or a part is not solved, the solution stays as it
// is; where the factors' disks are not proven, the disks are those of
// disksOnGiven.
void solveBesideBeyond(std::span<const double> coefficients,
                       std::span<const double> rest, const Options& options,
                       int threads, Solution& solution);

}  // namespace polyroots
