// The inclusion disks of Braess and Hadeler in ball arithmetic, with the
// radius of each isolated disk tightened.
//
// With p = a_n (x - r_1) ... (x - r_n) and n distinct points z_i, the
// Weierstrass corrections are W_i = p(z_i) / (a_n prod_{j != i} (z_i -
// z_j)). The closed disks |x - z_i| <= n |W_i| hold every root, and the
// union of any k of them that is disjoint from the other n - k holds exactly
// k roots (Braess and Hadeler, "Simultaneous inclusion of the zeros of a
// polynomial", Numer. Math. 21, 1973).
//
// A disk i apart from the others holds exactly one root r, and
// |z_i - r| = |W_i| prod_{j != i} |z_i - z_j| / prod_{r_m != r} |z_i - r_m|.
// Each group G of the other disks holds exactly |G| roots, each within
// d_G = min_{j in G} (|z_i - z_j| - n |W_j|) of z_i at least, while
// |z_i - z_j| <= D_G = max_{j in G} |z_i - z_j| for j in G; so
// |z_i - r| <= |W_i| prod_G (D_G / d_G)^|G|, about |W_i| for a root well
// apart, n times less than the disk of Braess and Hadeler.
#include "exact/weierstrass_disks.h"

#include <acb.h>
#include <arf.h>
#include <mag.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "exact/disk_groups.h"

namespace polyroots {

namespace {

// The first precision of the values of p; raised for each value whose ball
// is too wide to tell its size, up to the precision at which the value of a
// polynomial at a double is nearly exact.
constexpr slong kFirstBits = 128;
constexpr slong kLeastAccurateBits = 8;
// Enough bits for the differences of the points to be nearly exact; each
// ball holds the exact difference at any precision.
constexpr slong kProductBits = 128;

// Approximations that coincide are moved apart by 2^e times their magnitude
// for each of these e, and the tightest of the outcomes is kept: a double
// root suits about 2^-26, the square root of the double's precision, higher
// multiplicities larger offsets.
constexpr long kOffsetExponents[] = {-40, -32, -26, -21, -16, -10};

// Owners of one ball and one magnitude, for the temporaries below.
struct Ball {
  Ball() { acb_init(value); }
  Ball(const Ball&) = delete;
  Ball& operator=(const Ball&) = delete;
  ~Ball() { acb_clear(value); }
  acb_t value;
};
struct Magnitude {
  Magnitude() { mag_init(value); }
  Magnitude(const Magnitude&) = delete;
  Magnitude& operator=(const Magnitude&) = delete;
  ~Magnitude() { mag_clear(value); }
  mag_t value;
};

// |W_i| from above at each of the centres: |p(z_i)| from above over |a_n|
// and the distances |z_i - z_j| from below, the product of the distances
// taken in magnitude bounds, each rounded down by at most 2^-30 of itself.
// (A product of complex balls would widen by up to a factor 2 at each step,
// which hundreds of factors would make useless.)
// |a_n| from below.
void leadBelow(mag_t lead, const GaussianView& f) {
  if (f.imag == nullptr) {
    mag_set_fmpz_lower(lead, fmpz_poly_lead(f.real));
    return;
  }
  const slong n = orderOf(f);
  Ball a;
  fmpz_t part;
  fmpz_init(part);
  fmpz_poly_get_coeff_fmpz(part, f.real, n);
  arb_set_fmpz(acb_realref(a.value), part);
  fmpz_poly_get_coeff_fmpz(part, f.imag, n);
  arb_set_fmpz(acb_imagref(a.value), part);
  fmpz_clear(part);
  acb_get_mag_lower(lead, a.value);
}

MagnitudeVector correctionBounds(const GaussianView& f,
                                 const BallVector& centres) {
  const std::size_t n = centres.size();
  slong coefficientBits = std::abs(fmpz_poly_max_bits(f.real));
  if (f.imag != nullptr) {
    coefficientBits =
        std::max(coefficientBits, std::abs(fmpz_poly_max_bits(f.imag)));
  }
  const slong mostBits =
      coefficientBits + static_cast<slong>(54 * (n + 1)) + kFirstBits;
  MagnitudeVector bounds(n);
  Ball difference;
  Ball value;
  Magnitude product;
  Magnitude distance;
  for (std::size_t i = 0; i < n; ++i) {
    leadBelow(product.value, f);
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      acb_sub(difference.value, centres[i], centres[j], kProductBits);
      acb_get_mag_lower(distance.value, difference.value);
      mag_mul_lower(product.value, product.value, distance.value);
    }
    for (slong bits = kFirstBits;; bits *= 2) {
      evaluate(value.value, f, centres[i], bits);
      if (acb_rel_accuracy_bits(value.value) >= kLeastAccurateBits ||
          bits >= mostBits) {
        break;
      }
    }
    // Points that coincide, or that the bounds cannot tell apart, prove
    // nothing.
    acb_get_mag(bounds[i], value.value);
    if (mag_is_zero(product.value)) {
      mag_inf(bounds[i]);
    } else {
      mag_div(bounds[i], bounds[i], product.value);
    }
  }
  return bounds;
}

// The tighter radius of an isolated disk i, or infinity where the room to
// the other disks does not show.
void isolatedRadius(mag_t radius, std::size_t i, const BallVector& centres,
                    const MagnitudeVector& corrections,
                    const MagnitudeVector& radii, std::span<const int> groups) {
  const std::size_t n = centres.size();
  // Per group: the least room d_G from below, the largest distance D_G from
  // above.
  MagnitudeVector room(n);
  MagnitudeVector reach(n);
  std::vector<ulong> count(n, 0);
  Ball difference;
  Magnitude below;
  Magnitude above;
  for (std::size_t j = 0; j < n; ++j) {
    if (j == i) continue;
    acb_sub(difference.value, centres[i], centres[j], kProductBits);
    acb_get_mag_lower(below.value, difference.value);
    acb_get_mag(above.value, difference.value);
    mag_sub_lower(below.value, below.value, radii[j]);
    const auto g = static_cast<std::size_t>(groups[j]);
    if (count[g]++ == 0) {
      mag_set(room[g], below.value);
      mag_set(reach[g], above.value);
    } else {
      mag_min(room[g], room[g], below.value);
      mag_max(reach[g], reach[g], above.value);
    }
  }
  mag_set(radius, corrections[i]);
  Magnitude factor;
  for (std::size_t g = 0; g < n; ++g) {
    if (count[g] == 0) continue;
    if (mag_is_zero(room[g])) {
      mag_inf(radius);
      return;
    }
    mag_div(factor.value, reach[g], room[g]);
    mag_pow_ui(factor.value, factor.value, count[g]);
    mag_mul(radius, radius, factor.value);
  }
}

// The disks around the given centres, which are distinct unless the
// radii come out infinite.
void disksAround(RootDisks& disks, const GaussianView& f) {
  const std::size_t n = disks.centres.size();
  const MagnitudeVector corrections = correctionBounds(f, disks.centres);
  for (std::size_t i = 0; i < n; ++i) {
    mag_mul_ui(disks.radii[i], corrections[i], static_cast<ulong>(n));
  }
  std::vector<DiskView> views(n);
  for (std::size_t i = 0; i < n; ++i) {
    views[i] = {disks.centres[i], disks.radii[i]};
  }
  const std::vector<int> groups = groupsOfDisks(views);
  const std::vector<int> sizes = sizesOfGroups(groups);
  Magnitude tighter;
  MagnitudeVector tightened(n);
  for (std::size_t i = 0; i < n; ++i) {
    mag_set(tightened[i], disks.radii[i]);
    if (sizes[i] != 1 || n == 1) continue;
    isolatedRadius(tighter.value, i, disks.centres, corrections, disks.radii,
                   groups);
    mag_min(tightened[i], tightened[i], tighter.value);
  }
  for (std::size_t i = 0; i < n; ++i) mag_set(disks.radii[i], tightened[i]);
}

// Moves the points that coincide with others apart: the m points at c to
// c + 2^e |c| exp(i (2 pi k / m + 1/2)), k = 0 .. m - 1, exactly.
void moveApart(BallVector& centres, const BallVector& points, long e,
               long exponent) {
  const std::size_t n = points.size();
  std::vector<bool> done(n, false);
  Ball offset;
  for (std::size_t i = 0; i < n; ++i) acb_set(centres[i], points[i]);
  for (std::size_t i = 0; i < n; ++i) {
    if (done[i]) continue;
    std::vector<std::size_t> same;
    for (std::size_t j = i; j < n; ++j) {
      if (!done[j] && acb_equal(points[i], points[j])) same.push_back(j);
    }
    if (same.size() < 2) continue;
    // The scale of c, or of the approximations where c is 0.
    long scale = exponent - 1000;
    if (!acb_is_zero(points[i])) {
      Magnitude size;
      acb_get_mag(size.value, points[i]);
      scale = static_cast<long>(std::floor(mag_get_d_log2_approx(size.value)));
    }
    const double m = static_cast<double>(same.size());
    for (std::size_t k = 0; k < same.size(); ++k) {
      const double angle =
          2 * std::numbers::pi * static_cast<double>(k) / m + 0.5;
      acb_set_d_d(offset.value, std::cos(angle), std::sin(angle));
      acb_mul_2exp_si(offset.value, offset.value, scale + e);
      acb_add(centres[same[k]], points[same[k]], offset.value, ARF_PREC_EXACT);
      done[same[k]] = true;
    }
  }
}

bool anyCoincide(const BallVector& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      if (acb_equal(points[i], points[j])) return true;
    }
  }
  return false;
}

// How much a set of disks proves, to choose among them: fewer infinite
// radii, then a smaller sum of the others, each with the distance its
// centre was moved, which the disk around the point itself adds.
struct Tightness {
  std::size_t infinite = 0;
  double sum = 0;
  bool operator<(const Tightness& other) const {
    return infinite != other.infinite ? infinite < other.infinite
                                      : sum < other.sum;
  }
};

Tightness tightness(const RootDisks& disks) {
  Tightness t;
  Ball moved;
  Magnitude distance;
  for (std::size_t i = 0; i < disks.radii.size(); ++i) {
    if (mag_is_inf(disks.radii[i])) {
      ++t.infinite;
      continue;
    }
    acb_sub(moved.value, disks.points[i], disks.centres[i], kProductBits);
    acb_get_mag(distance.value, moved.value);
    mag_add(distance.value, distance.value, disks.radii[i]);
    t.sum += mag_get_d(distance.value);
  }
  return t;
}

void copyDisks(RootDisks& to, const RootDisks& from) {
  for (std::size_t i = 0; i < from.points.size(); ++i) {
    acb_set(to.centres[i], from.centres[i]);
    mag_set(to.radii[i], from.radii[i]);
  }
}

}  // namespace

RootDisks weierstrassDisks(const GaussianView& f,
                           std::span<const std::complex<double>> roots,
                           long exponent) {
  const std::size_t n = roots.size();
  RootDisks disks(n);
  bool finite = true;
  for (std::size_t i = 0; i < n; ++i) {
    finite = finite && std::isfinite(roots[i].real()) &&
             std::isfinite(roots[i].imag());
    acb_set_d_d(disks.points[i], roots[i].real(), roots[i].imag());
    acb_mul_2exp_si(disks.points[i], disks.points[i], exponent);
  }
  if (!finite) {
    for (std::size_t i = 0; i < n; ++i) {
      acb_set(disks.centres[i], disks.points[i]);
      mag_inf(disks.radii[i]);
    }
    return disks;
  }
  if (!anyCoincide(disks.points)) {
    for (std::size_t i = 0; i < n; ++i) {
      acb_set(disks.centres[i], disks.points[i]);
    }
    disksAround(disks, f);
    return disks;
  }
  bool first = true;
  Tightness best;
  RootDisks trial(n);
  for (const long e : kOffsetExponents) {
    for (std::size_t i = 0; i < n; ++i)
      acb_set(trial.points[i], disks.points[i]);
    moveApart(trial.centres, trial.points, e, exponent);
    disksAround(trial, f);
    const Tightness t = tightness(trial);
    if (first || t < best) {
      copyDisks(disks, trial);
      best = t;
      first = false;
    }
  }
  return disks;
}

}  // namespace polyroots
