// The proven Newton disk n |f / f'| and the test of which disks meet.
#include "exact/newton_disk.h"

#include <arf.h>

#include <algorithm>
#include <numeric>

namespace polyroots {

void evaluateNewton(NewtonValues& values, const GaussianView& f,
                    const GaussianView& fp, const acb_t z, slong prec) {
  evaluate(values.value, f, z, prec);
  evaluate(values.slope, fp, z, prec);
}

void newtonRadius(mag_t radius, const NewtonValues& values, slong n) {
  mag_t below;
  mag_init(below);
  acb_get_mag_lower(below, values.slope);
  if (mag_is_zero(below)) {
    mag_inf(radius);
  } else {
    acb_get_mag(radius, values.value);
    mag_div(radius, radius, below);
    mag_mul_ui(radius, radius, static_cast<ulong>(n));
  }
  mag_clear(below);
}

namespace {

// The spans only choose which pairs to compare, rounded outwards; a few
// bits serve.
constexpr slong kSpanBits = 64;

// The interval of real parts that disk j covers, its ends rounded outwards.
struct RealSpan {
  RealSpan() {
    arf_init(low);
    arf_init(high);
  }
  RealSpan(const RealSpan&) = delete;
  RealSpan& operator=(const RealSpan&) = delete;
  ~RealSpan() {
    arf_clear(low);
    arf_clear(high);
  }
  arf_t low;
  arf_t high;
};

// True unless the two closed disks are proven apart: the distance of their
// centres, from below, exceeds the sum of their radii, from above.
bool disksMeet(acb_srcptr a, mag_srcptr ra, acb_srcptr b, mag_srcptr rb) {
  acb_t difference;
  acb_init(difference);
  mag_t distance;
  mag_t reach;
  mag_init(distance);
  mag_init(reach);
  acb_sub(difference, a, b, MAG_BITS * 2 + 64);
  acb_get_mag_lower(distance, difference);
  mag_add(reach, ra, rb);
  const bool meet = mag_cmp(distance, reach) <= 0;
  mag_clear(reach);
  mag_clear(distance);
  acb_clear(difference);
  return meet;
}

}  // namespace

std::vector<bool> meetingDisks(const BallVector& centres,
                               const MagnitudeVector& radii) {
  const std::size_t n = centres.size();
  std::vector<bool> meets(n, false);
  for (std::size_t j = 0; j < n; ++j) {
    if (mag_is_inf(radii[j])) {
      if (n > 1) meets.assign(n, true);
      return meets;
    }
  }
  // Only disks whose real spans overlap can meet: walked in the order of
  // the spans' low ends, disk j is compared with those that start within
  // its span.
  std::vector<RealSpan> spans(n);
  arf_t reach;
  arf_init(reach);
  for (std::size_t j = 0; j < n; ++j) {
    arf_set_mag(reach, radii[j]);
    arf_sub(spans[j].low, arb_midref(acb_realref(centres[j])), reach, kSpanBits,
            ARF_RND_FLOOR);
    arf_add(spans[j].high, arb_midref(acb_realref(centres[j])), reach,
            kSpanBits, ARF_RND_CEIL);
  }
  arf_clear(reach);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return arf_cmp(spans[a].low, spans[b].low) < 0;
  });
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t a = order[k];
    for (std::size_t l = k + 1;
         l < n && arf_cmp(spans[order[l]].low, spans[a].high) <= 0; ++l) {
      const std::size_t b = order[l];
      if (meets[a] && meets[b]) continue;
      if (disksMeet(centres[a], radii[a], centres[b], radii[b])) {
        meets[a] = meets[b] = true;
      }
    }
  }
  return meets;
}

}  // namespace polyroots
