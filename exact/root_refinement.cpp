// Newton and Aberth-Ehrlich steps in multiprecision, with the working
// precision raised round by round, until the proven disks isolate the roots.
#include "exact/root_refinement.h"

#include <acb.h>
#include <arf.h>
#include <flint/flint.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "base/shared_work.h"
#include "exact/cluster_step.h"
#include "exact/newton_disk.h"

namespace polyroots {

namespace {

// The first round's precision: twice a double's 53 bits and a little, as a
// Newton step from a double's approximation doubles its correct bits.
constexpr slong kStartBits = 128;
// Bits beyond those that the goal and the rounding of the values need.
constexpr slong kGuardBits = 24;
// The least rise of the precision where the steps have reached its
// rounding: a cluster resolves only at the precision that tells its roots
// apart.
constexpr slong kRaiseBits = 64;
// The bits of f(z) below which a step from it gains nothing.
constexpr slong kResolvedBits = 8;
// The precision of the sum in an Aberth-Ehrlich correction. The step is
// N / (1 - N S): an error e in S moves it by about N^2 e, far below the
// error N^2 S that the step leaves, so S needs few bits however many the
// centres hold. (Each difference of two exact centres is rounded only
// once, to these bits of itself.)
constexpr slong kSumBits = 128;
// The sum is taken in doubles where each part of every centre lies within
// kDoubleRange and each difference of two centres has a part of at least
// kLeastDifference, so that no square leaves the doubles' range; otherwise
// in balls of kSumBits. A difference of doubles below kCancellation times
// the centres' sizes is taken from the exact centres instead, as the
// doubles' rounding would be more than 2^-33 of it.
constexpr double kDoubleRange = 0x1p400;
constexpr double kLeastDifference = 0x1p-450;
constexpr double kCancellation = 0x1p-20;
// The work of a round, in limbs of the evaluations' precisions times the
// order, from which its evaluations are shared among the threads: less
// costs less than starting the threads.
constexpr std::size_t kThreadedWork = 200000;
// Rounds before giving up; from the starts of a double's answer a root
// takes some four, a cluster a few more.
constexpr int kMaxRounds = 400;

// log2 of an upper bound, or -huge for 0.
double log2Of(mag_srcptr m) {
  if (mag_is_zero(m)) return -1e300;
  return mag_get_d_log2_approx(m);
}

// The bits of the working precision that the rounding of f(z) costs: the
// radius of f(z) against 2^-prec |f'(z)| |z|, the size a step of relative
// size 2^-prec would have. All of them where f'(z) may be 0.
slong lostBits(const NewtonValues& values, const acb_t z, slong prec) {
  mag_t rounding;
  mag_t slope;
  mag_t size;
  mag_init(rounding);
  mag_init(slope);
  mag_init(size);
  mag_hypot(rounding, arb_radref(acb_realref(values.value)),
            arb_radref(acb_imagref(values.value)));
  acb_get_mag_lower(slope, values.slope);
  acb_get_mag(size, z);
  slong lost = prec;
  if (!mag_is_zero(slope) && !mag_is_zero(size)) {
    const double bits = log2Of(rounding) - log2Of(slope) - log2Of(size) +
                        static_cast<double>(prec);
    lost = static_cast<slong>(
        std::clamp(std::ceil(bits), 0.0, static_cast<double>(prec)));
  }
  mag_clear(size);
  mag_clear(slope);
  mag_clear(rounding);
  return lost;
}

// The bits in which a centre z and the root its step s points to agree,
// about log2 |z / s|: that many bits of z are right.
slong agreement(const acb_t step, const acb_t z) {
  mag_t move;
  mag_t size;
  mag_init(move);
  mag_init(size);
  acb_get_mag(move, step);
  acb_get_mag(size, z);
  // A step of 0 has reached the root: as many bits as any goal asks.
  double bits = 1e9;
  if (!mag_is_zero(move)) {
    bits = mag_is_zero(size) || !mag_is_finite(move)
               ? 0.0
               : log2Of(size) - log2Of(move);
  }
  mag_clear(size);
  mag_clear(move);
  return static_cast<slong>(std::clamp(bits, 0.0, 1e9));
}

// True where f(z) is barely known at this precision: its ball's midpoint
// is within 2^kResolvedBits of its radius, so that a step from it is
// mostly rounding.
bool unresolved(const NewtonValues& values) {
  mag_t size;
  mag_t rounding;
  mag_init(size);
  mag_init(rounding);
  acb_get_mag(size, values.value);
  mag_hypot(rounding, arb_radref(acb_realref(values.value)),
            arb_radref(acb_imagref(values.value)));
  mag_mul_2exp_si(rounding, rounding, kResolvedBits);
  const bool barely = mag_cmp(size, rounding) <= 0;
  mag_clear(rounding);
  mag_clear(size);
  return barely;
}

// True where radius <= 2^-(bits + 1) |z|, from above and below: then the
// radius is at most 2^-bits times the least magnitude in the disk.
bool smallEnough(mag_srcptr radius, const acb_t z, slong bits) {
  if (mag_is_inf(radius)) return false;
  mag_t scaled;
  mag_t size;
  mag_init(scaled);
  mag_init(size);
  mag_mul_2exp_si(scaled, radius, bits + 1);
  acb_get_mag_lower(size, z);
  const bool small = mag_cmp(scaled, size) <= 0;
  mag_clear(size);
  mag_clear(scaled);
  return small;
}

// The centres as the nearest doubles, for the sums of the Aberth-Ehrlich
// corrections.
struct NearDoubles {
  explicit NearDoubles(std::size_t n) : re(n), im(n), usable(n, false) {}
  std::vector<double> re;
  std::vector<double> im;
  std::vector<bool> usable;
};

void setNearDouble(NearDoubles& near, const acb_t z, std::size_t j) {
  near.re[j] = arf_get_d(arb_midref(acb_realref(z)), ARF_RND_NEAR);
  near.im[j] = arf_get_d(arb_midref(acb_imagref(z)), ARF_RND_NEAR);
  near.usable[j] = std::abs(near.re[j]) <= kDoubleRange &&
                   std::abs(near.im[j]) <= kDoubleRange;
}

// The exact difference a - b, rounded once to a double.
double differenceOf(const arf_t a, const arf_t b) {
  arf_t difference;
  arf_init(difference);
  arf_sub(difference, a, b, 53, ARF_RND_NEAR);
  const double d = arf_get_d(difference, ARF_RND_NEAR);
  arf_clear(difference);
  return d;
}

// The sum over k != j of 1 / (z_j - z_k) in doubles, each difference
// correct to 2^-33 of itself, which is as good for the step as the balls;
// false where a centre or a difference lies beyond the doubles' range.
bool doubleSum(acb_t sum, const BallVector& centres, const NearDoubles& near,
               std::size_t j) {
  if (!near.usable[j]) return false;
  double re = 0;
  double im = 0;
  for (std::size_t k = 0; k < centres.size(); ++k) {
    if (k == j) continue;
    if (!near.usable[k]) return false;
    double a = near.re[j] - near.re[k];
    double b = near.im[j] - near.im[k];
    const double size = std::abs(near.re[j]) + std::abs(near.im[j]) +
                        std::abs(near.re[k]) + std::abs(near.im[k]);
    if (std::abs(a) + std::abs(b) < kCancellation * size) {
      a = differenceOf(arb_midref(acb_realref(centres[j])),
                       arb_midref(acb_realref(centres[k])));
      b = differenceOf(arb_midref(acb_imagref(centres[j])),
                       arb_midref(acb_imagref(centres[k])));
    }
    if (std::max(std::abs(a), std::abs(b)) < kLeastDifference) return false;
    const double square = a * a + b * b;
    re += a / square;
    im -= b / square;
  }
  acb_set_d_d(sum, re, im);
  return true;
}

// The Aberth-Ehrlich correction of centre j from its Newton step N:
// N / (1 - N sum over k != j of 1 / (z_j - z_k)), in place of the step.
// Where two centres coincide the sum has no value: centre j then moves by a
// small amount of its own, in a direction of its own, to part them.
void aberthCorrection(acb_t step, const BallVector& centres,
                      const NearDoubles& near, std::size_t j, slong prec) {
  acb_t sum;
  acb_t term;
  acb_init(sum);
  acb_init(term);
  if (!doubleSum(sum, centres, near, j)) {
    acb_zero(sum);
    for (std::size_t k = 0; k < centres.size(); ++k) {
      if (k == j) continue;
      acb_sub(term, centres[j], centres[k], kSumBits);
      acb_inv(term, term, kSumBits);
      acb_add(sum, sum, term, kSumBits);
    }
  }
  if (acb_is_finite(step)) {
    acb_mul(term, step, sum, prec);
    acb_sub_ui(term, term, 1, prec);
    acb_neg(term, term);
    acb_div(step, step, term, prec);
  } else {
    // Where f' vanishes at the centre the Newton step has no value: the
    // correction's limit as that step grows, -1 / sum, which takes the
    // centre away from such a point between the roots.
    acb_inv(step, sum, prec);
    acb_neg(step, step);
  }
  if (!acb_is_finite(step)) {
    // A turn of j + 1 radians, off the real axis for every j, and a length
    // of 2^-(prec / 2) of the centre.
    acb_zero(term);
    arb_set_si(acb_imagref(term), static_cast<slong>(j) + 1);
    acb_exp(step, term, prec);
    acb_get_mag(arb_radref(acb_realref(sum)), centres[j]);
    arf_set_mag(arb_midref(acb_realref(sum)), arb_radref(acb_realref(sum)));
    arb_mul_2exp_si(acb_realref(sum), acb_realref(sum), -prec / 2);
    acb_mul_arb(step, step, acb_realref(sum), prec);
  }
  acb_clear(term);
  acb_clear(sum);
}

// Which of the disks marked small meet another small one.
std::vector<bool> smallDisksMeeting(const BallVector& centres,
                                    const MagnitudeVector& radii,
                                    const std::vector<bool>& small) {
  std::vector<std::size_t> chosen;
  for (std::size_t j = 0; j < small.size(); ++j) {
    if (small[j]) chosen.push_back(j);
  }
  BallVector smallCentres(chosen.size());
  MagnitudeVector smallRadii(chosen.size());
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    acb_set(smallCentres[k], centres[chosen[k]]);
    mag_set(smallRadii[k], radii[chosen[k]]);
  }
  const std::vector<bool> meets = meetingDisks(smallCentres, smallRadii);
  std::vector<bool> crowded(small.size(), false);
  for (std::size_t k = 0; k < chosen.size(); ++k) crowded[chosen[k]] = meets[k];
  return crowded;
}

// z - step, rounded to prec bits, as an exact point.
void moveCentre(acb_t z, const acb_t step, slong prec) {
  acb_sub(z, z, step, prec);
  mag_zero(arb_radref(acb_realref(z)));
  mag_zero(arb_radref(acb_imagref(z)));
}

// Where the n disks meet none other, each holds exactly one root of f. A
// disk j that reaches the real axis, off it, |Im z_j| <= r_j, lies in the
// disk D' about the real part of its centre of radius r_j + |Im z_j|. Where
// D' meets no other disk (nor the D' of another such disk), the root in it
// is real: it is the one root in D', which holds its conjugate too, as f is
// real. The centre then moves to its real part, no farther from that root,
// which makes its further values real ones: a centre still on its way
// takes the real part of its step too, which leads it to the real part of
// where the step pointed, and a proven one takes the radius of D' where
// that is still as small as asked. (A root off the axis has a disk that
// reaches it only while the disk is still large.)
void moveToRealAxis(BallVector& centres, MagnitudeVector& radii,
                    BallVector& steps, const std::vector<bool>& proven,
                    slong bits) {
  const std::size_t n = centres.size();
  std::vector<bool> reaching(n, false);
  mag_t offset;
  mag_init(offset);
  for (std::size_t j = 0; j < n; ++j) {
    arf_get_mag(offset, arb_midref(acb_imagref(centres[j])));
    reaching[j] = !mag_is_zero(offset) && mag_cmp(offset, radii[j]) <= 0;
  }
  if (std::find(reaching.begin(), reaching.end(), true) == reaching.end()) {
    mag_clear(offset);
    return;
  }
  BallVector axis(n);
  MagnitudeVector reach(n);
  for (std::size_t j = 0; j < n; ++j) {
    if (reaching[j]) {
      arb_set(acb_realref(axis[j]), acb_realref(centres[j]));
      arf_get_mag(offset, arb_midref(acb_imagref(centres[j])));
      mag_add(reach[j], radii[j], offset);
    } else {
      acb_set(axis[j], centres[j]);
      mag_set(reach[j], radii[j]);
    }
  }
  mag_clear(offset);
  const std::vector<bool> meets = meetingDisks(axis, reach);
  for (std::size_t j = 0; j < n; ++j) {
    if (!reaching[j] || meets[j]) continue;
    if (proven[j]) {
      if (!smallEnough(reach[j], axis[j], bits)) continue;
      mag_set(radii[j], reach[j]);
    }
    arb_zero(acb_imagref(centres[j]));
    arb_zero(acb_imagref(steps[j]));
  }
}

// FLINT and Arb keep scratch memory (powers, constants) per thread. A worker
// thread of the refinement frees its own when it ends: each of them takes
// this on its first step.
void releaseScratchAtThreadEnd() {
  struct Release {
    ~Release() { flint_cleanup(); }
  };
  thread_local const Release release;
  static_cast<void>(release);
}

}  // namespace

bool refineRoots(const GaussianView& f, BallVector& centres,
                 MagnitudeVector& radii, const RefinementGoal& goal) {
  const std::size_t n = centres.size();
  const GaussianIntegerPolynomial derivative = derivativeOf(f);
  const slong orderBits = static_cast<slong>(std::bit_width(n));
  BallVector steps(n);
  std::vector<slong> lost(n, 0);
  std::vector<bool> atRounding(n, false);
  std::vector<bool> proven(n, false);
  std::vector<bool> waiting(n, false);
  std::vector<bool> clustered(n, false);
  // Each centre's own working precision: one that has converged needs the
  // bits of the proof, one still on its way only those its steps reach.
  std::vector<slong> precs(n, kStartBits);
  for (int round = 0; round < kMaxRounds; ++round) {
    std::vector<std::size_t> evaluated;
    for (std::size_t j = 0; j < n; ++j) {
      if (!proven[j] && !waiting[j]) evaluated.push_back(j);
    }
    std::size_t work = 0;
    for (const std::size_t j : evaluated) {
      work += n * static_cast<std::size_t>(precs[j] / FLINT_BITS + 1);
    }
    const int threads = work >= kThreadedWork ? goal.threads : 1;
    interleaved(evaluated.size(), threads, [&](std::size_t k) {
      releaseScratchAtThreadEnd();
      const std::size_t j = evaluated[k];
      NewtonValues values;
      evaluateNewton(values, f, view(derivative), centres[j], precs[j]);
      lost[j] = lostBits(values, centres[j], precs[j]);
      atRounding[j] = unresolved(values);
      if (round == 0 && goal.startBits > 0 && atRounding[j]) {
        // The first precision shows only how many bits the rounding costs:
        // the values are taken again with as many as a step from starts of
        // that many bits needs.
        precs[j] = std::max(
            precs[j],
            std::min(2 * goal.startBits, goal.relativeBits + 2 * orderBits) +
                lost[j] + kGuardBits);
        evaluateNewton(values, f, view(derivative), centres[j], precs[j]);
        lost[j] = lostBits(values, centres[j], precs[j]);
        atRounding[j] = unresolved(values);
      }
      newtonRadius(radii[j], values, static_cast<slong>(n));
      acb_div(steps[j], values.value, values.slope, precs[j]);
    });
    const std::vector<bool> meets = meetingDisks(centres, radii);
    bool done = true;
    std::vector<bool> small(n, false);
    for (std::size_t j = 0; j < n; ++j) {
      small[j] = smallEnough(radii[j], centres[j], goal.relativeBits);
      proven[j] = !meets[j] && small[j];
      done = done && proven[j];
    }
    // Only a real f holds the conjugate of each root.
    if (f.imag == nullptr &&
        std::find(meets.begin(), meets.end(), true) == meets.end()) {
      moveToRealAxis(centres, radii, steps, proven, goal.relativeBits);
    }
    if (done) return true;

    // A disk as small as asked that meets only larger ones waits, its
    // centre and proven radius kept, until the others have shrunk: it is
    // neither evaluated nor moved meanwhile.
    const std::vector<bool> crowded = smallDisksMeeting(centres, radii, small);
    for (std::size_t j = 0; j < n; ++j) {
      waiting[j] = !proven[j] && small[j] && !crowded[j];
    }

    // A tight cluster of centres whose disks meet only one another moves to
    // the roots of its Taylor polynomial, at the highest precision among
    // them; a cluster just moved so takes the usual steps next, as its
    // centres may stand for other roots than those it holds.
    std::vector<bool> candidates(n, false);
    for (std::size_t j = 0; j < n; ++j) {
      candidates[j] = meets[j] && !proven[j];
    }
    std::vector<bool> justClustered(n, false);
    for (const std::vector<std::size_t>& members :
         tightClusters(centres, radii, candidates)) {
      bool fresh = true;
      slong clusterPrec = 0;
      for (const std::size_t j : members) {
        fresh = fresh && !clustered[j] && !waiting[j];
        clusterPrec = std::max(clusterPrec, precs[j]);
      }
      if (!fresh) continue;
      const ClusterStep step = clusterStep(f, centres, members, clusterPrec);
      if (!step.moved) continue;
      // Where the cluster is lost in the rounding, the next step needs half
      // as many bits again.
      const slong next =
          step.resolved ? clusterPrec
                        : clusterPrec + std::max(kRaiseBits, clusterPrec / 2);
      for (const std::size_t j : members) {
        justClustered[j] = true;
        precs[j] = next;
      }
    }
    clustered = justClustered;

    // Each other centre just evaluated moves: those whose disks meet another
    // by Aberth-Ehrlich steps one after the other, each from the centres as
    // they then are, which also parts a conjugate pair of starts that
    // stands for two real roots (steps taken all at once keep such a pair
    // conjugate for ever); the others by Newton steps.
    std::vector<std::size_t> moving;
    std::vector<std::size_t> newton;
    NearDoubles near(n);
    for (std::size_t j = 0; j < n; ++j) setNearDouble(near, centres[j], j);
    for (const std::size_t j : evaluated) {
      if (proven[j] || waiting[j]) continue;
      moving.push_back(j);
      if (clustered[j]) continue;
      if (meets[j] || !acb_is_finite(steps[j])) {
        aberthCorrection(steps[j], centres, near, j, precs[j]);
        moveCentre(centres[j], steps[j], precs[j]);
        setNearDouble(near, centres[j], j);
      } else {
        newton.push_back(j);
      }
    }
    for (const std::size_t j : newton) {
      moveCentre(centres[j], steps[j], precs[j]);
    }

    // The next precision of each centre moved holds what its next step is
    // to reach: twice the bits the moved centre holds (twice those in which
    // it agreed with its step's root, as far as the rounding of f(z) let the
    // step be right), up to what the proof needs, with the bits that the
    // rounding of f(z) costs. Where f(z) is lost in its rounding, a step gains
    // nothing more at this precision: where its disk is still too large, or as
    // small as asked but meeting another such, as in a cluster not yet
    // resolved, the precision rises by half. The centres whose disks are
    // isolated share the highest of their precisions, which proves most of
    // them a round sooner; those whose disks still meet keep their own, as
    // one that has converged would otherwise hold every other at the bits
    // of the proof.
    std::vector<bool> isolated(n, false);
    for (const std::size_t j : newton) isolated[j] = true;
    slong shared = 0;
    for (const std::size_t j : moving) {
      const slong agreed = agreement(steps[j], centres[j]);
      const slong held = std::min(2 * agreed, precs[j] - lost[j]);
      const slong want =
          atRounding[j] && (!small[j] || crowded[j])
              ? precs[j] + std::max(kRaiseBits, precs[j] / 2)
              : std::min(2 * held, goal.relativeBits + 2 * orderBits) +
                    lost[j] + kGuardBits;
      precs[j] = std::max(precs[j], want);
      if (isolated[j]) shared = std::max(shared, precs[j]);
    }
    for (const std::size_t j : newton) precs[j] = shared;
  }
  return false;
}

}  // namespace polyroots
