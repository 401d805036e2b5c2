// Classifying the roots of a square-free factor as real or not from the
// double answer's proven disks, and where they do not tell, by matching them
// to Arb's isolating balls.
#include "exact/real_classification.h"

#include <acb.h>

#include "exact/disk_groups.h"
#include "exact/factor_disks.h"

namespace polyroots {

namespace {

// The balls are refined up to this. From kOwnDisksBits on, where the double
// answer's disks are still not decided, the balls' own disks serve where
// those of the roots that are not real are apart from the axis.
constexpr slong kOwnDisksBits = 128;
constexpr slong kMaxBits = 4096;

std::vector<DiskView> viewsOf(const RootDisks& disks) {
  std::vector<DiskView> views;
  for (std::size_t j = 0; j < disks.centres.size(); ++j) {
    views.push_back({disks.centres[j], disks.radii[j]});
  }
  return views;
}

// Whether the closed disk holds no real point.
bool missesTheAxis(const DiskView& disk) {
  mag_t distance;
  mag_init(distance);
  arb_get_mag_lower(distance, acb_imagref(disk.centre));
  const bool misses = mag_cmp(distance, disk.radius) > 0;
  mag_clear(distance);
  return misses;
}

// The kinds told by the disks alone, for f with real coefficients. Disk j,
// apart from the others, holds exactly one root w, and every root lies in
// some disk. Where it misses the axis, w is not real. Otherwise the disk D
// around Re c of radius |Im c| + r holds disk j; where D meets no other disk
// it holds no other root, yet it holds the conjugate of w, as it is
// symmetric about the axis: so w is real.
std::optional<std::vector<bool>> toldByDisks(const RootDisks& found) {
  const std::vector<DiskView> disks = viewsOf(found);
  const std::vector<int> sizes = sizesOfGroups(groupsOfDisks(disks));
  std::vector<bool> real;
  for (std::size_t j = 0; j < disks.size(); ++j) {
    if (sizes[j] != 1) return std::nullopt;
    if (missesTheAxis(disks[j])) {
      real.push_back(false);
      continue;
    }
    acb_t centre;
    acb_init(centre);
    arb_set(acb_realref(centre), acb_realref(disks[j].centre));
    mag_t radius;
    mag_init(radius);
    arb_get_mag(radius, acb_imagref(disks[j].centre));
    mag_add(radius, radius, disks[j].radius);
    const DiskView symmetric{centre, radius};
    bool apart = true;
    for (std::size_t k = 0; k < disks.size() && apart; ++k) {
      apart = k == j || disksApart(symmetric, disks[k]);
    }
    mag_clear(radius);
    acb_clear(centre);
    if (!apart) return std::nullopt;
    real.push_back(true);
  }
  return real;
}

// The kinds told by matching: the root of disk j lies in one of the balls
// the disk meets; where those are all real it is real, where none is it is
// not.
std::optional<std::vector<bool>> matched(const RootDisks& found,
                                         const IsolatedRoots& isolated) {
  const std::vector<DiskView> disks = viewsOf(found);
  const std::vector<int> sizes = sizesOfGroups(groupsOfDisks(disks));
  const std::vector<DiskView> balls = viewsOf(isolated.disks);
  std::vector<bool> real;
  for (std::size_t j = 0; j < disks.size(); ++j) {
    if (sizes[j] != 1) return std::nullopt;
    bool meetsReal = false;
    bool meetsOther = false;
    for (std::size_t k = 0; k < balls.size(); ++k) {
      if (disksApart(disks[j], balls[k])) continue;
      (isolated.real[k] ? meetsReal : meetsOther) = true;
    }
    if (meetsReal == meetsOther) return std::nullopt;
    real.push_back(meetsReal);
  }
  return real;
}

// Whether every ball that is not real misses the axis.
bool offTheAxis(const IsolatedRoots& isolated) {
  const std::vector<DiskView> balls = viewsOf(isolated.disks);
  for (std::size_t k = 0; k < balls.size(); ++k) {
    if (!isolated.real[k] && !missesTheAxis(balls[k])) return false;
  }
  return true;
}

}  // namespace

ClassifiedFactor classifyRoots(const IntegerPolynomial& f,
                               const Options& options) {
  ClassifiedFactor result;
  FactorAnswer answer = doubleAnswerDisks(f, options);
  const Solution& found = answer.solution;
  result.status = found.status;
  result.reason = found.reason;
  result.message = found.message;
  result.engine = found.engine;
  if (found.status != Status::solved) return result;
  if (auto real = toldByDisks(*answer.disks)) {
    result.disks.emplace(std::move(*answer.disks));
    result.real = *std::move(real);
    return result;
  }
  for (const slong bits : isolationPrecisions(f.order(), kMaxBits)) {
    IsolatedRoots isolated = isolatedRoots(f.get(), bits);
    if (auto real = matched(*answer.disks, isolated)) {
      result.disks.emplace(std::move(*answer.disks));
      result.real = *std::move(real);
      return result;
    }
    if (bits >= kOwnDisksBits && offTheAxis(isolated)) {
      result.disks.emplace(std::move(isolated.disks));
      result.real = std::move(isolated.real);
      return result;
    }
  }
  result.status = Status::noFactorFound;
  result.message = "Not classified: a root could not be told real or not.";
  return result;
}

}  // namespace polyroots
