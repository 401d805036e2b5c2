// Approximations of the roots of a square-free polynomial with integer or
// Gaussian integer coefficients refined in multiprecision until each lies in
// a proven disk of its own, as small against the root as asked.
#pragma once

#include <flint/fmpz_poly.h>

#include "exact/ball_vector.h"
#include "exact/gaussian_polynomial.h"

namespace polyroots {

// What a refinement is asked for.
struct RefinementGoal {
  // Each radius at most 2^-relativeBits times the least magnitude in its
  // disk.
  slong relativeBits = 64;
  // The bits, about, in which the starts agree with their roots; 0 where
  // they are a double answer's. Where these are many, the first round takes
  // the values again at the precision a step from them needs, wherever its
  // first precision proves too low to show them.
  slong startBits = 0;
  // The threads that share the evaluations; 1 computes on the caller's
  // alone.
  int threads = 1;
};

// Refines the n approximations in centres, one per root of f, a square-free
// polynomial of order n >= 1 whose constant coefficient is not 0: Newton
// steps for each approximation whose disk is apart from every other,
// Aberth-Ehrlich steps for those whose disks meet, with the working
// precision doubled up to what the proof needs and raised further while
// disks still meet. Each centre leaves as an exact point (radius 0), with
// radii[j] the radius of the closed disk around it proven, by newtonRadius,
// to hold a root of f; as the n disks meet none other, each holds exactly
// one root. False when the disks still met after many rounds (f with a
// multiple root never stops meeting); the centres and radii are then the
// last ones reached, each disk still holding a root.
bool refineRoots(const GaussianView& f, BallVector& centres,
                 MagnitudeVector& radii, const RefinementGoal& goal);

}  // namespace polyroots
