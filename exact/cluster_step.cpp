// The Taylor polynomial of a cluster's order about the cluster's mean, its
// coefficients from the exact derivatives of f, and its roots by Arb.
#include "exact/cluster_step.h"

#include <acb.h>
#include <acb_poly.h>
#include <flint/fmpz.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "exact/disk_groups.h"

namespace polyroots {

namespace {

// The distances only choose where the step is worth taking: a few bits
// serve.
constexpr slong kDistanceBits = 64;
// The root finder's iterations on the Taylor polynomial, of order at most
// kMaxClusterOrder.
constexpr slong kRootIterations = 200;
// The bits of the Taylor polynomial's constant coefficient that show the
// cluster resolved at this precision.
constexpr slong kResolvedBits = 8;

// |a - b|, about.
double distance(acb_srcptr a, acb_srcptr b) {
  acb_t difference;
  acb_init(difference);
  acb_sub(difference, a, b, kDistanceBits);
  mag_t size;
  mag_init(size);
  acb_get_mag(size, difference);
  const double d = mag_get_d(size);
  mag_clear(size);
  acb_clear(difference);
  return d;
}

// The Taylor polynomial of f of order k about the point m: coefficient i is
// f^(i)(m) / i!, from the exact derivatives.
void taylorPolynomial(acb_poly_t taylor, const GaussianView& f, const acb_t m,
                      slong k, slong prec) {
  acb_poly_zero(taylor);
  GaussianIntegerPolynomial derivative;
  fmpz_poly_set(derivative.real.get(), f.real);
  if (f.imag != nullptr) fmpz_poly_set(derivative.imag.get(), f.imag);
  fmpz_t factorial;
  fmpz_init_set_ui(factorial, 1);
  acb_t value;
  acb_init(value);
  for (slong i = 0; i <= k; ++i) {
    if (i > 0) fmpz_mul_ui(factorial, factorial, static_cast<ulong>(i));
    evaluate(value, view(derivative), m, prec);
    acb_div_fmpz(value, value, factorial, prec);
    acb_poly_set_coeff_acb(taylor, i, value);
    fmpz_poly_derivative(derivative.real.get(), derivative.real.get());
    fmpz_poly_derivative(derivative.imag.get(), derivative.imag.get());
  }
  acb_clear(value);
  fmpz_clear(factorial);
}

// The exponent e of 2^e near |t_0 / t_k|^(1 / k), the size of the roots of
// the Taylor polynomial t about its roots' mean; 0 where t_0 is 0.
slong rootExponent(const acb_poly_t t, slong k) {
  mag_t low;
  mag_t high;
  mag_init(low);
  mag_init(high);
  acb_get_mag(low, t->coeffs);
  acb_get_mag(high, t->coeffs + k);
  slong e = 0;
  if (!mag_is_zero(low) && !mag_is_zero(high)) {
    const double bits =
        mag_get_d_log2_approx(low) - mag_get_d_log2_approx(high);
    e = static_cast<slong>(std::floor(bits / static_cast<double>(k)));
  }
  mag_clear(high);
  mag_clear(low);
  return e;
}

}  // namespace

std::vector<std::vector<std::size_t>> tightClusters(
    const BallVector& centres, const MagnitudeVector& radii,
    const std::vector<bool>& candidates) {
  std::vector<std::size_t> chosen;
  for (std::size_t j = 0; j < candidates.size(); ++j) {
    if (candidates[j]) chosen.push_back(j);
  }
  std::vector<std::vector<std::size_t>> clusters;
  if (2 * chosen.size() > centres.size() && chosen.size() > kMaxClusterOrder) {
    return clusters;
  }
  std::vector<DiskView> disks;
  for (const std::size_t j : chosen) disks.push_back({centres[j], radii[j]});
  const std::vector<int> groups = groupsOfDisks(disks);
  const int count =
      groups.empty() ? 0 : *std::max_element(groups.begin(), groups.end()) + 1;
  std::vector<std::vector<std::size_t>> members(
      static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    members[static_cast<std::size_t>(groups[i])].push_back(chosen[i]);
  }
  acb_t mean;
  acb_init(mean);
  for (std::vector<std::size_t>& group : members) {
    if (group.size() < 2 || group.size() > kMaxClusterOrder) continue;
    acb_zero(mean);
    for (const std::size_t j : group) {
      acb_add(mean, mean, centres[j], kDistanceBits);
    }
    acb_div_si(mean, mean, static_cast<slong>(group.size()), kDistanceBits);
    double width = 0;
    for (const std::size_t j : group) {
      width = std::max(width, distance(centres[j], mean) + mag_get_d(radii[j]));
    }
    double apart = std::numeric_limits<double>::infinity();
    for (std::size_t l = 0; l < centres.size(); ++l) {
      if (std::find(group.begin(), group.end(), l) != group.end()) continue;
      apart = std::min(apart, distance(centres[l], mean));
    }
    if (kClusterSpacing * width < apart) clusters.push_back(std::move(group));
  }
  acb_clear(mean);
  return clusters;
}

ClusterStep clusterStep(const GaussianView& f, BallVector& centres,
                        std::span<const std::size_t> members, slong prec) {
  const slong k = static_cast<slong>(members.size());
  acb_t mean;
  acb_init(mean);
  for (const std::size_t j : members) acb_add(mean, mean, centres[j], prec);
  acb_div_si(mean, mean, k, prec);
  acb_poly_t taylor;
  acb_poly_init(taylor);
  // First to the mean of the Taylor polynomial's roots, -t_{k-1} / (k t_k),
  // then the roots about it: there they lie about it evenly, as far apart
  // as they are from it, which the root finder separates quickly even where
  // the cluster is not yet resolved.
  bool usable = true;
  for (int pass = 0; pass < 2 && usable; ++pass) {
    taylorPolynomial(taylor, f, mean, k, prec);
    usable =
        acb_poly_degree(taylor) == k && !acb_contains_zero(taylor->coeffs + k);
    for (slong i = 0; i <= k; ++i) {
      usable = usable && acb_is_finite(taylor->coeffs + i);
    }
    if (usable && pass == 0) {
      acb_t move;
      acb_init(move);
      acb_div(move, taylor->coeffs + k - 1, taylor->coeffs + k, prec);
      acb_div_si(move, move, k, prec);
      acb_sub(mean, mean, move, prec);
      acb_get_mid(mean, mean);
      acb_clear(move);
    }
  }
  if (usable) {
    // The roots' size 2^e, about |t_0 / t_k|^(1 / k), taken out of the
    // variable, h = 2^e u, as the root finder starts from roots of order 1.
    const slong e = rootExponent(taylor, k);
    acb_poly_t scaled;
    acb_poly_init(scaled);
    acb_poly_set(scaled, taylor);
    for (slong i = 0; i <= k; ++i) {
      acb_mul_2exp_si(scaled->coeffs + i, scaled->coeffs + i, e * i);
    }
    BallVector roots(members.size());
    acb_poly_find_roots(roots[0], scaled, nullptr, kRootIterations, prec);
    acb_poly_clear(scaled);
    for (std::size_t i = 0; i < members.size(); ++i) {
      acb_ptr centre = centres[members[i]];
      acb_get_mid(roots[i], roots[i]);
      acb_mul_2exp_si(roots[i], roots[i], e);
      acb_add(centre, mean, roots[i], prec);
      acb_get_mid(centre, centre);
    }
  }
  ClusterStep step;
  step.moved = usable;
  if (usable) {
    // The constant coefficient known to a few bits at least.
    mag_t size;
    mag_t rounding;
    mag_init(size);
    mag_init(rounding);
    acb_get_mag_lower(size, taylor->coeffs);
    mag_hypot(rounding, arb_radref(acb_realref(taylor->coeffs)),
              arb_radref(acb_imagref(taylor->coeffs)));
    mag_mul_2exp_si(rounding, rounding, kResolvedBits);
    step.resolved = mag_cmp(rounding, size) < 0;
    mag_clear(rounding);
    mag_clear(size);
  }
  acb_poly_clear(taylor);
  acb_clear(mean);
  return step;
}

}  // namespace polyroots
