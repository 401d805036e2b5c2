// Which roots of a square-free integer polynomial with real coefficients are
// real, each in a proven disk: the double answer's disks where each is
// matched to exactly one kind of isolated root, the isolation's own disks
// where not.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exact/integer_polynomial.h"
#include "exact/weierstrass_disks.h"
#include "polyroots/polyroots.h"

namespace polyroots {

struct ClassifiedFactor {
  Status status = Status::invalidInput;
  Reason reason = Reason::none;
  std::string message;  // not classified: why, in one line
  Engine engine = Engine::automatic;
  // Classified: one disk per root, each holding exactly one, and whether
  // that root is real.
  std::optional<RootDisks> disks;
  std::vector<bool> real;
};

// For f square-free of order at least 1. Arb's arb_fmpz_poly_complex_roots
// gives disjoint balls, each holding exactly one root, the real ones with an
// imaginary part of exactly 0 (a root of a real polynomial alone in a ball
// symmetric about the axis is real, as the others come in conjugate pairs).
// A disk of the double answer that is apart from the others holds exactly
// one root, which lies in a ball that the disk meets: where every ball it
// meets is real, that root is real; where none is, it is not. The balls are
// refined until every disk is so decided, which they never are where the
// double answer's disks overlap; then the disks are the balls' own, those
// of the real roots centred on the axis, the others' apart from it.
ClassifiedFactor classifyRoots(const IntegerPolynomial& f,
                               const Options& options);

}  // namespace polyroots
