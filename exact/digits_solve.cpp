// solveToDigits: the roots at zero split off, the square-free factors
// refined from their double answers, and every root printed.
#include "exact/digits_solve.h"

#include <flint/fmpz_poly.h>

#include <optional>
#include <thread>
#include <utility>

#include "exact/ball_vector.h"
#include "exact/complex_square_free.h"
#include "exact/complex_start.h"
#include "exact/double_start.h"
#include "exact/newton_disk.h"
#include "exact/root_refinement.h"
#include "exact/square_free.h"

namespace polyroots {

namespace {

// Orders from which the refinement shares its work among every core.
constexpr slong kThreadedOrder = 64;
// Bits more that the factors whose disks meet another factor's are asked
// for in each further try, and the tries before giving up.
constexpr slong kFactorRaiseBits = 64;
constexpr int kFactorTries = 64;

// One factor's roots on their way.
struct FactorRoots {
  GaussianView factor;
  int multiplicity;
  BallVector centres;
  MagnitudeVector radii;
  slong relativeBits;
  slong startBits;  // those the centres hold, about
};

DigitsSolution failure(Status status, Reason reason, std::string message) {
  DigitsSolution solution;
  solution.status = status;
  solution.reason = reason;
  solution.message = std::move(message);
  return solution;
}

int refinementThreads(const Options& options, slong n) {
  if (options.threads > 0) return options.threads;
  if (n < kThreadedOrder) return 1;
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// True where a disk of one factor meets a disk of another, for each
// factor: then both are refined further, as their roots differ.
std::vector<bool> factorsMeeting(const std::vector<FactorRoots>& factors) {
  std::size_t total = 0;
  for (const FactorRoots& roots : factors) total += roots.centres.size();
  BallVector centres(total);
  MagnitudeVector radii(total);
  std::vector<std::size_t> owner;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    for (std::size_t j = 0; j < factors[i].centres.size(); ++j) {
      acb_set(centres[owner.size()], factors[i].centres[j]);
      mag_set(radii[owner.size()], factors[i].radii[j]);
      owner.push_back(i);
    }
  }
  const std::vector<bool> meets = meetingDisks(centres, radii);
  std::vector<bool> meeting(factors.size(), false);
  for (std::size_t k = 0; k < total; ++k) {
    if (meets[k]) meeting[owner[k]] = true;
  }
  return meeting;
}

// solveToDigits for real or complex coefficients alike.
template <typename Polynomial>
DigitsSolution digitsOf(const Polynomial& p, int digits, const Options& options,
                        bool distinct) {
  const slong order = p.order();
  const slong zeros = zeroRoots(p);
  // The roots other than zero are those of p without its factor x^zeros.
  const Polynomial rest = shiftedRight(p, zeros);

  DigitsSolution solution;
  solution.status = Status::solved;
  solution.engine =
      options.engine == Engine::automatic ? Engine::aberth : options.engine;
  decltype(squareFreeFactors(rest)) squareFree;
  std::vector<FactorRoots> factors;
  const long bits = relativeBitsFor(digits);
  if (order > zeros) squareFree = squareFreeFactors(rest);
  // The lowest multiplicity first: for a polynomial without multiple roots
  // the one factor.
  for (auto found = squareFree.rbegin(); found != squareFree.rend(); ++found) {
    DoubleAnswer answer = startOf(found->factor, options, bits);
    if (!answer.start) {
      return failure(answer.rejected.status, answer.rejected.reason,
                     std::move(answer.rejected.message));
    }
    if (factors.empty()) solution.engine = answer.start->engine;
    const std::size_t n = answer.start->centres.size();
    factors.push_back({.factor = view(found->factor),
                       .multiplicity = static_cast<int>(found->multiplicity),
                       .centres = std::move(answer.start->centres),
                       .radii = MagnitudeVector(n),
                       .relativeBits = bits,
                       .startBits = answer.start->bits});
  }
  std::vector<bool> refine(factors.size(), true);
  for (int attempt = 0;; ++attempt) {
    for (std::size_t i = 0; i < factors.size(); ++i) {
      if (!refine[i]) continue;
      FactorRoots& roots = factors[i];
      const RefinementGoal goal{
          .relativeBits = roots.relativeBits,
          .startBits = roots.startBits,
          .threads = refinementThreads(options, orderOf(roots.factor))};
      if (!refineRoots(roots.factor, roots.centres, roots.radii, goal)) {
        return failure(Status::noFactorFound, Reason::none,
                       "The roots could not be told apart to " +
                           std::to_string(digits) + " digits.");
      }
      roots.startBits = roots.relativeBits;
    }
    refine = factorsMeeting(factors);
    if (std::find(refine.begin(), refine.end(), true) == refine.end()) break;
    if (attempt == kFactorTries) {
      return failure(Status::noFactorFound, Reason::none,
                     "The roots could not be told apart to " +
                         std::to_string(digits) + " digits.");
    }
    for (std::size_t i = 0; i < factors.size(); ++i) {
      if (refine[i]) factors[i].relativeBits += kFactorRaiseBits;
    }
  }

  for (const FactorRoots& roots : factors) {
    for (std::size_t j = 0; j < roots.centres.size(); ++j) {
      const PrintedRoot printed =
          printedRoot(roots.centres[j], roots.radii[j], digits, roots.factor);
      const int copies = distinct ? 1 : roots.multiplicity;
      for (int k = 0; k < copies; ++k) {
        solution.roots.push_back(printed);
        solution.clusters.push_back(roots.multiplicity);
        if (distinct) solution.multiplicities.push_back(roots.multiplicity);
      }
    }
  }
  const int zeroCopies = distinct && zeros > 0 ? 1 : static_cast<int>(zeros);
  for (int k = 0; k < zeroCopies; ++k) {
    solution.roots.push_back(printedZero(digits));
    solution.clusters.push_back(static_cast<int>(zeros));
    if (distinct) solution.multiplicities.push_back(static_cast<int>(zeros));
  }
  return solution;
}

}  // namespace

DigitsSolution solveToDigits(const ExactPolynomial& p, int digits,
                             const Options& options, bool distinct) {
  return digitsOf(p, digits, options, distinct);
}

DigitsSolution solveToDigits(const GaussianRationalPolynomial& p, int digits,
                             const Options& options, bool distinct) {
  return digitsOf(p, digits, options, distinct);
}

}  // namespace polyroots
