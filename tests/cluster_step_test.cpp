// The cluster step: a tight cluster's approximations moved next to its roots
// in one step, and which groups of disks count as tight clusters.
#include "exact/cluster_step.h"

#include <acb.h>
#include <flint/fmpz_poly.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace polyroots {
namespace {

constexpr slong kWidthBits = 200;  // the cluster's roots 2^-200 apart

// The product of (2^200 x - 2^200 - o) over the offsets o, times (x + 3)
// (x - 5): k roots 1 + o 2^-200 and two far from them.
void clusterPolynomial(fmpz_poly_t f, const std::vector<long>& offsets) {
  fmpz_poly_t factor;
  fmpz_poly_init(factor);
  fmpz_poly_set_coeff_si(f, 0, -15);  // (x + 3)(x - 5)
  fmpz_poly_set_coeff_si(f, 1, -2);
  fmpz_poly_set_coeff_si(f, 2, 1);
  fmpz_t c;
  fmpz_init(c);
  for (const long o : offsets) {
    fmpz_one(c);
    fmpz_mul_2exp(c, c, kWidthBits);
    fmpz_poly_set_coeff_fmpz(factor, 1, c);
    fmpz_add_si(c, c, o);
    fmpz_neg(c, c);
    fmpz_poly_set_coeff_fmpz(factor, 0, c);
    fmpz_poly_mul(f, f, factor);
  }
  fmpz_clear(c);
  fmpz_poly_clear(factor);
}

TEST(ClusterStep, MovesEachApproximationNextToItsOwnRoot) {
  const struct Case {
    const char* name;
    std::vector<long> offsets;
  } cases[] = {{"a pair", {0, 1}}, {"three in a row", {-1, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fmpz_poly_t f;
    fmpz_poly_init(f);
    clusterPolynomial(f, c.offsets);
    const std::size_t k = c.offsets.size();
    // The cluster's approximations 2^-100 off 1, on a circle, as Aberth-
    // Ehrlich steps leave them long before they tell its roots apart.
    BallVector centres(k + 2);
    for (std::size_t i = 0; i < k; ++i) {
      acb_set_si(centres[i], static_cast<slong>(i));
      acb_mul_2exp_si(centres[i], centres[i], 1);
      arb_const_pi(acb_realref(centres[i]), 64);
      arb_mul_si(acb_realref(centres[i]), acb_realref(centres[i]),
                 2 * static_cast<slong>(i) + 1, 64);
      arb_div_ui(acb_realref(centres[i]), acb_realref(centres[i]), k, 64);
      acb_exp_pi_i(centres[i], centres[i], 64);
      acb_mul_2exp_si(centres[i], centres[i], -100);
      acb_add_ui(centres[i], centres[i], 1, 64);
      acb_get_mid(centres[i], centres[i]);
    }
    acb_set_si(centres[k], -3);
    acb_set_si(centres[k + 1], 5);
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < k; ++i) members.push_back(i);

    const ClusterStep step = clusterStep(f, centres, members, 1200);
    EXPECT_TRUE(step.moved);
    EXPECT_TRUE(step.resolved);
    // Each root 1 + o 2^-200 within 2^-380 of a centre of its own: the step
    // leaves an error of about the cluster's width squared.
    std::vector<bool> taken(k, false);
    acb_t root;
    acb_t gap;
    acb_init(root);
    acb_init(gap);
    for (const long o : c.offsets) {
      acb_set_si(root, o);
      acb_mul_2exp_si(root, root, -kWidthBits);
      acb_add_ui(root, root, 1, 1200);
      int near = 0;
      for (std::size_t i = 0; i < k; ++i) {
        acb_sub(gap, centres[i], root, 1200);
        mag_t size;
        mag_init(size);
        acb_get_mag(size, gap);
        if (mag_cmp_2exp_si(size, -380) < 0 && !taken[i]) {
          taken[i] = true;
          ++near;
        }
        mag_clear(size);
      }
      EXPECT_EQ(near, 1) << "offset " << o;
    }
    acb_clear(gap);
    acb_clear(root);
    // The centres of the other roots are left as they were.
    EXPECT_TRUE(acb_equal_si(centres[k], -3));
    EXPECT_TRUE(acb_equal_si(centres[k + 1], 5));
    fmpz_poly_clear(f);
  }
}

TEST(ClusterStep, TightClustersAreTheCloseGroupsAmongFewCandidates) {
  // Centres 0, 2^-60, 1, 1 + 2^-3, 10, 20, 30, each disk of radius 2^-59.
  const double places[] = {0, 0x1p-60, 1, 1.125, 10, 20, 30};
  const std::size_t n = std::size(places);
  BallVector centres(n);
  MagnitudeVector radii(n);
  for (std::size_t j = 0; j < n; ++j) {
    acb_set_d(centres[j], places[j]);
    mag_set_ui_2exp_si(radii[j], 1, -59);
  }
  // 0 and 2^-60 meet: tight, as every other centre lies beyond 4 times
  // their width of their mean.
  const std::vector<std::vector<std::size_t>> found = tightClusters(
      centres, radii, {true, true, false, false, false, false, false});
  EXPECT_EQ(found, (std::vector<std::vector<std::size_t>>{{0, 1}}));

  // 1 and 1 + 2^-3 made to meet by large radii: not tight, as 0 lies
  // within 4 times their width.
  mag_set_ui_2exp_si(radii[2], 1, -2);
  mag_set_ui_2exp_si(radii[3], 1, -2);
  EXPECT_TRUE(tightClusters(centres, radii,
                            {false, false, true, true, false, false, false})
                  .empty());
  // More than half the disks among the candidates, but few of them: the
  // close pair is still a cluster.
  EXPECT_EQ(tightClusters(centres, radii,
                          {true, true, true, true, false, false, false}),
            (std::vector<std::vector<std::size_t>>{{0, 1}}));

  // More than half the disks among the candidates, and more than a cluster
  // may hold: no clusters yet. Pairs of centres 2^-60 apart at 0, 1, 2, ...
  const std::size_t pairs = kMaxClusterOrder / 2 + 1;
  BallVector many(2 * pairs + 1);
  MagnitudeVector manyRadii(2 * pairs + 1);
  for (std::size_t j = 0; j < 2 * pairs + 1; ++j) {
    acb_set_d(many[j],
              static_cast<double>(j / 2) + (j % 2 == 1 ? 0x1p-60 : 0.0));
    mag_set_ui_2exp_si(manyRadii[j], 1, -59);
  }
  std::vector<bool> most(2 * pairs + 1, true);
  most.back() = false;
  EXPECT_TRUE(tightClusters(many, manyRadii, most).empty());
}

}  // namespace
}  // namespace polyroots
