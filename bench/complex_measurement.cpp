// Complex coefficients against true roots from Arb's certified root
// finder: for seeded families of orders 1 to 1,000, whether every true root
// lies in a disk of polyroots (its whole Arb ball inside, rigorously) and
// every group of overlapping disks holds as many true roots as it has
// disks, with the default polish and without.
//
// The true roots are those of the polynomial with exactly the double
// coefficients solved: acb_poly_find_roots at rising precision until it
// isolates every root, from polyroots' roots as starting points (its balls
// are proven whatever it starts from).
#include <acb.h>
#include <acb_poly.h>
#include <arb.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "polyroots/polyroots.h"

namespace {

using Complex = std::complex<double>;

// Arb's balls around the roots, with the precision that isolated them; none
// where even kMostBits does not.
constexpr slong kMostBits = 16384;

struct TrueRoots {
  acb_ptr balls = nullptr;
  slong count = 0;
  TrueRoots() = default;
  TrueRoots(const TrueRoots&) = delete;
  TrueRoots& operator=(const TrueRoots&) = delete;
  ~TrueRoots() {
    if (balls != nullptr) _acb_vec_clear(balls, count);
  }
};

bool trueRoots(const std::vector<Complex>& coefficients,
               const std::vector<Complex>& near, TrueRoots& roots) {
  const slong n = static_cast<slong>(coefficients.size()) - 1;
  acb_poly_t p;
  acb_poly_init(p);
  acb_t c;
  acb_init(c);
  for (slong k = 0; k <= n; ++k) {
    // Arb's coefficients are lowest order first; a double is exact in it.
    const Complex a = coefficients[n - k];
    acb_set_d_d(c, a.real(), a.imag());
    acb_poly_set_coeff_acb(p, k, c);
  }
  roots.balls = _acb_vec_init(n);
  roots.count = n;
  acb_ptr starts = _acb_vec_init(n);
  for (slong k = 0; k < n; ++k) {
    acb_set_d_d(starts + k, near[k].real(), near[k].imag());
  }
  // Isolated balls may be as wide as the disks they are checked against:
  // each round starts from the midpoints of the last, at twice the bits,
  // until every ball is within 2^-100 of its size.
  bool isolated = false;
  for (slong bits = 128; bits <= kMostBits; bits *= 2) {
    isolated = acb_poly_find_roots(roots.balls, p, starts, 0, bits) == n;
    bool narrow = isolated;
    for (slong k = 0; k < n; ++k) {
      acb_get_mid(starts + k, roots.balls + k);
      narrow = narrow && acb_rel_accuracy_bits(roots.balls + k) >= 100;
    }
    if (narrow) break;
  }
  _acb_vec_clear(starts, n);
  acb_clear(c);
  acb_poly_clear(p);
  return isolated;
}

// Whether the whole ball lies in the closed disk of radius r around z.
bool ballInDisk(const acb_t ball, Complex z, double r) {
  if (!std::isfinite(r)) return true;
  acb_t centre;
  acb_init(centre);
  acb_set_d_d(centre, z.real(), z.imag());
  acb_sub(centre, ball, centre, 256);
  arb_t distance;
  arb_init(distance);
  acb_abs(distance, centre, 256);
  arf_t above, radius;
  arf_init(above);
  arf_init(radius);
  arb_get_ubound_arf(above, distance, 256);
  arf_set_d(radius, r);
  const bool inside = arf_cmp(above, radius) <= 0;
  arf_clear(radius);
  arf_clear(above);
  arb_clear(distance);
  acb_clear(centre);
  return inside;
}

struct Tally {
  int polynomials = 0;
  int unisolated = 0;  // no reference: left out
  int unsolved = 0;
  long roots = 0;
  long outside = 0;     // true roots in no disk
  long miscounted = 0;  // groups not holding their size
  long infinite = 0;
  double widest = 0;  // largest finite radius relative to |root| + 1
};

void measure(const std::vector<Complex>& coefficients, bool polish,
             Tally& tally) {
  ++tally.polynomials;
  polyroots::Options options;
  options.bounds = true;
  options.polish = polish;
  const polyroots::Solution s = polyroots::solve(coefficients, options);
  if (s.status != polyroots::Status::solved) {
    ++tally.unsolved;
    return;
  }
  TrueRoots truth;
  if (!trueRoots(coefficients, s.roots, truth)) {
    ++tally.unisolated;
    return;
  }
  const std::size_t n = s.roots.size();
  // The group of each disk, by the union of overlapping disks: the cluster
  // sizes name sizes only, so groups are found anew from the disks.
  std::vector<int> group(n);
  for (std::size_t i = 0; i < n; ++i) group[i] = static_cast<int>(i);
  const auto find = [&](int i) {
    while (group[i] != i) i = group[i] = group[group[i]];
    return i;
  };
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (std::abs(s.roots[i] - s.roots[j]) <= s.radii[i] + s.radii[j]) {
        group[find(static_cast<int>(i))] = find(static_cast<int>(j));
      }
    }
  }
  std::map<int, int> held;
  std::map<int, int> size;
  for (std::size_t i = 0; i < n; ++i) ++size[find(static_cast<int>(i))];
  for (slong k = 0; k < truth.count; ++k) {
    ++tally.roots;
    int in = -1;
    for (std::size_t j = 0; j < n && in < 0; ++j) {
      if (ballInDisk(truth.balls + k, s.roots[j], s.radii[j])) {
        in = find(static_cast<int>(j));
      }
    }
    if (in < 0) {
      ++tally.outside;
    } else {
      ++held[in];
    }
  }
  for (const auto& [g, count] : size) {
    if (held[g] != count) ++tally.miscounted;
  }
  for (std::size_t j = 0; j < n; ++j) {
    if (std::isinf(s.radii[j])) {
      ++tally.infinite;
    } else {
      tally.widest =
          std::max(tally.widest, s.radii[j] / (std::abs(s.roots[j]) + 1));
    }
  }
}

// Coefficients with standard normal parts.
std::vector<Complex> randomCoefficients(int n, std::mt19937_64& engine) {
  std::normal_distribution<double> normal;
  std::vector<Complex> p(n + 1);
  for (Complex& a : p) {
    const double re = normal(engine);
    a = {re, normal(engine)};
  }
  return p;
}

// The product of x - r over roots drawn uniformly from the square
// [-1, 1]^2, some of them twice or three times, multiplied out in double.
std::vector<Complex> fromRoots(int n, std::mt19937_64& engine) {
  std::uniform_real_distribution<double> part(-1, 1);
  std::vector<Complex> roots;
  while (static_cast<int>(roots.size()) < n) {
    const Complex r{part(engine), part(engine)};
    const int times =
        engine() % 4 == 0 ? 1 + static_cast<int>(engine() % 3) : 1;
    for (int t = 0; t < times && static_cast<int>(roots.size()) < n; ++t) {
      roots.push_back(r);
    }
  }
  std::vector<Complex> p{1.0};
  for (const Complex r : roots) {
    p.push_back(0.0);
    for (std::size_t k = p.size() - 1; k >= 1; --k) p[k] -= p[k - 1] * r;
  }
  return p;
}

}  // namespace

int main() {
  std::vector<int> orders;
  for (int n = 1; n <= 20; ++n) orders.push_back(n);
  for (int n : {30, 50, 100, 200, 500, 1000}) orders.push_back(n);
  std::printf("%-8s %-7s %5s %5s %7s %7s %7s %5s %5s %9s\n", "family", "polish",
              "polys", "noref", "roots", "outside", "miscnt", "inf", "fail",
              "widest");
  for (const char* family : {"random", "roots"}) {
    for (const bool polish : {true, false}) {
      Tally tally;
      std::mt19937_64 engine(20270104);
      for (const int n : orders) {
        const int count = n <= 20 ? 20 : n <= 200 ? 5 : 2;
        for (int i = 0; i < count; ++i) {
          const std::vector<Complex> p = std::string(family) == "random"
                                             ? randomCoefficients(n, engine)
                                             : fromRoots(n, engine);
          measure(p, polish, tally);
        }
        std::fprintf(stderr, "%s, polish %s: order %d done\n", family,
                     polish ? "on" : "off", n);
      }
      std::printf("%-8s %-7s %5d %5d %7ld %7ld %7ld %5ld %5d %9.2e\n", family,
                  polish ? "on" : "off", tally.polynomials, tally.unisolated,
                  tally.roots, tally.outside, tally.miscounted, tally.infinite,
                  tally.unsolved, tally.widest);
      std::fflush(stdout);
    }
  }
  return 0;
}
