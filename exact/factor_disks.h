// Proven disks around the roots of a square-free integer factor: those of
// its double answer, and Arb's isolating balls taken as disks.
#pragma once

#include <flint/fmpz_poly.h>

#include <optional>
#include <vector>

#include "exact/integer_polynomial.h"
#include "exact/weierstrass_disks.h"
#include "polyroots/polyroots.h"

namespace polyroots {

// The double answer of f, found on the doubles nearest to its coefficients
// (scaled into range), and, where solved, its disks proven on f itself.
struct FactorAnswer {
  Solution solution;
  std::optional<RootDisks> disks;
};
FactorAnswer doubleAnswerDisks(const IntegerPolynomial& f,
                               const Options& options);

// Arb's arb_fmpz_poly_complex_roots at bits of precision for f, square-free
// of order at least 1: disjoint balls that each hold exactly one root, as
// disks (each centre the ball's midpoint, each radius the sum of the
// half-widths of its parts), and which are real, their imaginary part
// exactly 0 (a real polynomial's root alone in a ball symmetric about the
// axis is real, as the others come in conjugate pairs).
struct IsolatedRoots {
  explicit IsolatedRoots(std::size_t n) : disks(n) {}
  RootDisks disks;
  std::vector<bool> real;
};
IsolatedRoots isolatedRoots(const fmpz_poly_t f, slong bits);

// The precisions at which a factor of order n is isolated: from 64 bits,
// doubling while n times the bits stays within kIsolationBudget (and up to
// maxBits), so that a high order is not refined for ever.
inline constexpr slong kIsolationBudget = slong{1} << 22;
std::vector<slong> isolationPrecisions(slong n, slong maxBits);

}  // namespace polyroots
