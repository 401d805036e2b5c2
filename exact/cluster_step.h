// One step for a tight cluster of approximations: the roots of the
// polynomial's Taylor polynomial about their mean, of the cluster's order,
// in place of Aberth-Ehrlich steps that approach such a cluster slowly.
#pragma once

#include <flint/fmpz_poly.h>

#include <span>
#include <vector>

#include "exact/ball_vector.h"
#include "exact/gaussian_polynomial.h"

namespace polyroots {

// The clusters among the candidate disks: each group of k disks, 2 <= k <=
// kMaxClusterOrder, that meet one another and no other candidate, and that
// lie within a width w of their mean where every other centre lies beyond
// kClusterSpacing w of it. Empty where more than half the disks, and more
// than kMaxClusterOrder, are candidates: the roots are then not yet told
// apart at all. (Fewer may all be one cluster, as a pair of close roots of a
// quadratic, which Aberth-Ehrlich steps from about its middle part only a
// few bits a step.)
constexpr std::size_t kMaxClusterOrder = 16;
constexpr double kClusterSpacing = 4;
std::vector<std::vector<std::size_t>> tightClusters(
    const BallVector& centres, const MagnitudeVector& radii,
    const std::vector<bool>& candidates);

// What a cluster step did: moved the centres, and whether the precision
// told the cluster's roots apart (the Taylor polynomial's constant
// coefficient known to a few bits); where not, more bits are needed.
struct ClusterStep {
  bool moved = false;
  bool resolved = false;
};

// The centres of the k >= 2 members, a cluster of approximations of k roots
// of f lying far closer to one another than to the other roots, moved to
// m + h_i, m their mean and h_i the roots of the Taylor polynomial of f of
// order k about m, with working precision prec: where the cluster's width
// is w and its distance from the other roots D, those stand for its roots
// to about w^2 / D, so that one step parts a cluster that Aberth-Ehrlich
// steps would approach by a few bits a step. The centres leave as exact
// points; not moved, the centres untouched, where the step has no value at
// this precision (the Taylor polynomial's order below k). Only the starts
// of further steps change: every disk is still proven from f afterwards.
ClusterStep clusterStep(const GaussianView& f, BallVector& centres,
                        std::span<const std::size_t> members, slong prec);

}  // namespace polyroots
