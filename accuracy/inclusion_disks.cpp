#include "accuracy/inclusion_disks.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory_resource>
#include <numbers>
#include <numeric>
#include <tuple>

#include "base/extended.h"
#include "accuracy/polynomial_value.h"
#include "base/shared_work.h"
#include "base/working_memory.h"

namespace polyroots {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Each squared distance between doubles lies within 2^-2148 to 2^2050, so a
// product kept within 2^-8000 to 2^8000 never leaves the range of Extended.
constexpr int kCarriedExponent = 8000;

Extended larger(const Extended& a, const Extended& b) { return a < b ? b : a; }

// Approximations within 2^e times their magnitude of each other are moved
// apart by that much for each of these e, and the tightest of the outcomes
// is kept. A double root suits about 2^-32, the square root of the relative
// error of the polynomial's values; higher multiplicities larger offsets.
constexpr int kOffsetExponents[] = {-40, -32, -26, -21, -16, -10};

// 2^(2e) for each of them: a product by it rounds as ldexp does.
constexpr double kOffsetSquares[] = {0x1p-80, 0x1p-64, 0x1p-52,
                                     0x1p-42, 0x1p-32, 0x1p-20};

// The index of the least of kOffsetExponents e for which two roots lie
// within 2^e times the magnitude of the first of them of each other, or the
// count of exponents where none do, from squares in one pass over the pairs:
// the least e whose bound the nearest later root of each root meets.
std::size_t closestOffset(std::span<const std::complex<double>> roots,
                          int threads) {
  const std::size_t count = std::size(kOffsetExponents);
  // The least index any root has met so far: the same least one at the end
  // whatever order the threads lower it in.
  std::atomic<std::size_t> least = count;
  interleaved(roots.size(), threads, [&](std::size_t i) {
    // Four running minima, so that the squares do not wait on each other.
    double nearest[4] = {kInfinity, kInfinity, kInfinity, kInfinity};
    const double x = roots[i].real();
    const double y = roots[i].imag();
    std::size_t j = i + 1;
    for (; j + 4 <= roots.size(); j += 4) {
      for (std::size_t k = 0; k < 4; ++k) {
        const double re = x - roots[j + k].real();
        const double im = y - roots[j + k].imag();
        nearest[k] = std::min(nearest[k], re * re + im * im);
      }
    }
    for (; j < roots.size(); ++j) {
      const double re = x - roots[j].real();
      const double im = y - roots[j].imag();
      nearest[0] = std::min(nearest[0], re * re + im * im);
    }
    const double apart = std::min(std::min(nearest[0], nearest[1]),
                                  std::min(nearest[2], nearest[3]));
    const double size = std::norm(roots[i]);
    for (std::size_t k = 0; k < count; ++k) {
      if (apart <= size * kOffsetSquares[k]) {
        std::size_t seen = least.load(std::memory_order_relaxed);
        while (k < seen && !least.compare_exchange_weak(
                               seen, k, std::memory_order_relaxed)) {
        }
        break;
      }
    }
  });
  return least.load();
}

// The least double at or above x >= 0; +infinity for a not-a-number.
double roundedUp(const Extended& x) {
  if (!isFiniteExtended(x)) return kInfinity;
  double d = toDouble(x);
  // The next double up from d >= 0, as nextafter gives it.
  if (Extended(d) < x) {
    d = std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) + 1);
  }
  return d;
}

// True where doubles show the disks of radii ra around a and rb around b
// apart, as most disks are: each of the six operations below is off by at
// most 2^-53 of its result while the squares stay normal, far within the
// margin of 2^-40, and where the doubles show it the extended test of
// disksMeet agrees.
bool apartInDouble(std::complex<double> a, double ra, std::complex<double> b,
                   double rb) {
  const double re = a.real() - b.real();
  const double im = a.imag() - b.imag();
  const double apart = re * re + im * im;
  const double reach = (ra + rb) * (ra + rb);
  return apart < 0x1p1000 && reach > 0x1p-1000 && apart > reach * (1 + 0x1p-40);
}

// Each part of a - b is rounded once, by at most u of itself.
Extended distanceBelow(std::complex<double> a, std::complex<double> b) {
  return modulusBelow(Extended(a.real()) - b.real(),
                      Extended(a.imag()) - b.imag()) *
         (1 - 2 * extendedRoundoff());
}

Extended distanceAbove(std::complex<double> a, std::complex<double> b) {
  return modulusAbove(Extended(a.real()) - b.real(),
                      Extended(a.imag()) - b.imag()) *
         (1 + 2 * extendedRoundoff());
}

// The product of the squared distances from point i to the others, as
// product * 2^carried, carried even, in doubles: false where a squared
// distance leaves 2^-400 to 2^400, or is not a number, so that this does not
// serve. Each product then lies within 2^-900 to 2^900, and scaling it back
// within 2^-500 to 2^500 is exact. Two running products, so that the
// multiplications do not wait on each other.
bool productInDoubles(std::span<const std::complex<double>> points,
                      std::size_t i, Extended& product, long long& carried) {
  double running[2] = {1.0, 1.0};
  long long scaled = 0;
  for (std::size_t j = 0; j < points.size(); ++j) {
    if (j == i) continue;
    const double re = points[i].real() - points[j].real();
    const double im = points[i].imag() - points[j].imag();
    const double square = re * re + im * im;
    if (!(square >= 0x1p-400 && square <= 0x1p400)) return false;
    double& r = running[j % 2];
    r *= square;
    if (r > 0x1p500) {
      r *= 0x1p-500;
      scaled += 500;
    } else if (r < 0x1p-500) {
      r *= 0x1p500;
      scaled -= 500;
    }
  }
  product = Extended(running[0]) * running[1];
  carried = scaled;
  return true;
}

// The same product in Extended, for any points, kept within 2^-8000 to
// 2^8000 by exact scalings: false where two points coincide.
bool productInExtended(std::span<const std::complex<double>> points,
                       std::size_t i, Extended& product, long long& carried) {
  static const Extended high =
      scaledByPowerOfTwo(Extended(1), kCarriedExponent);
  static const Extended low =
      scaledByPowerOfTwo(Extended(1), -kCarriedExponent);
  product = 1;
  carried = 0;
  for (std::size_t j = 0; j < points.size(); ++j) {
    if (j == i) continue;
    const Extended re = Extended(points[i].real()) - points[j].real();
    const Extended im = Extended(points[i].imag()) - points[j].imag();
    const Extended square = re * re + im * im;
    if (!(square > 0)) return false;
    product = product * square;
    if (high < product) {
      product = product * low;
      carried += kCarriedExponent;
    } else if (product < low) {
      product = product * high;
      carried -= kCarriedExponent;
    }
  }
  return true;
}

// The Weierstrass corrections W_i = p(w_i) / (a_n prod_{j != i} (w_i - w_j))
// of n distinct points, |W_i| from above for each, from bounds on |p| at the
// points; +infinity where the points coincide or a value is out of range.
//
// The product of the squared distances is taken from below. Each squared
// distance rounds four times (a difference, two squares, their sum), by at
// most u_d = 2^-53 each in doubles, where an underflowing square loses less
// than 2^-600 of the sum, and by at most u in Extended; the product rounds
// at most n - 1 times more. So the true product is at least the computed
// one divided by (1 + u_d)^(6n). The square root, its product by |a_n| and
// the quotient round once each, so |W_i| is at most (1 + u_d)^(3n) (1 + u)^3
// times the computed quotient, which the margin (1 + (4n + 16)u_d) with its
// own rounding covers. The product is carried as product * 2^carried, so no
// order or scale takes it out of range.
std::pmr::vector<Extended> correctionBounds(
    std::span<const double> coefficients,
    std::span<const std::complex<double>> points,
    std::span<const ScaledMagnitude> values, int threads,
    std::pmr::memory_resource* memory) {
  const int n = static_cast<int>(points.size());
  const Extended margin = 1 + (4 * n + 16) * Extended(0x1p-53);
  const Extended lead = magnitude(Extended(coefficients[0]));
  const Extended floor = extendedFloor();
  std::pmr::vector<Extended> bounds(n, Extended(kInfinity), memory);
  shared(n, threads, [&](std::size_t i) {
    if (!isFiniteExtended(values[i].fraction)) return;
    Extended product;
    long long carried;
    if (!squaredDistanceProduct(points, i, product, carried)) return;
    const Extended r = values[i].fraction / (lead * squareRoot(product));
    // Raising a bound that would underflow keeps it an upper bound.
    bounds[i] =
        larger(scaledByPowerOfTwo(r * margin, values[i].exponent - carried / 2),
               floor);
  });
  return bounds;
}

// The Gerschgorin-type inclusion disks of Braess and Hadeler ("Simultaneous
// inclusion of the zeros of a polynomial", Numer. Math. 21, 1973): the disks
// |x - w_i| <= n |W_i| around n distinct points hold every root, and the
// union of any m of them that is disjoint from the other n - m holds
// exactly m roots. From above: the product by n and by the margin are
// rounded once each.
Extended weierstrassRadius(const Extended& w, std::size_t n) {
  return Extended(static_cast<double>(n)) * w * (1 + 4 * extendedRoundoff());
}

// |a - b|^2 from below, given the unit roundoff u: each part of a - b, its
// square and their sum are rounded once, by at most u each. Near underflow
// the result may lose up to a few smallest subnormals, which the caller's
// margin covers.
Extended squaredDistanceBelow(std::complex<double> a, std::complex<double> b,
                              const Extended& u) {
  const Extended re = Extended(a.real()) - b.real();
  const Extended im = Extended(a.imag()) - b.imag();
  return (re * re + im * im) * (1 - 8 * u);
}

// A reach raised to this keeps its square far from underflow, and far above
// the few smallest subnormals the distance can lose there.
const Extended kReachFloor = scaledByPowerOfTwo(Extended(1), -8000);

// Whether the disk of radius own around a and the one of radius w grown
// around b are proven disjoint, from w and own with every rounding before
// them counted, own within 8 roundings and grown within 4 (the margins
// below), and their nearest doubles. Every operation rounds by at most u of
// its result, and each margin (1 + ku) is exact and at least covers the
// roundings before it and its own: three for the reach and two for its
// square.
bool scaledDisksApart(std::complex<double> a, std::complex<double> b,
                      const Extended& own, double ownNear, const Extended& w,
                      double wNear, const Extended& grown, double grownNear) {
  // Most pairs lie far apart, which doubles show at once: while the squares
  // stay normal, the distance and the reach below are within 2^-50 of their
  // extended counterparts, far within the margin of 2^-40, and where the
  // doubles show the room the extended test agrees.
  const double re = a.real() - b.real();
  const double im = a.imag() - b.imag();
  const double apart = re * re + im * im;
  const double reachNear = ownNear + wNear * grownNear;
  const double reachSquare = reachNear * reachNear;
  if (apart < 0x1p1000 && reachSquare > 0x1p-1000 &&
      apart > reachSquare * (1 + 0x1p-40)) {
    return true;
  }
  const Extended u = extendedRoundoff();
  Extended reach = (own + w * grown) * (1 + 8 * u);
  if (reach < kReachFloor) reach = kReachFloor;
  return squaredDistanceBelow(a, b, u) > reach * reach * (1 + 4 * u);
}

// The largest scale tried: the shrunk part of a radius is then at most
// 2^-44 (n - 1) of it, which no printed figure shows, and only points closer
// to each other than about 2^45 times their corrections may lower it, which
// for roots accurate to a few units is about 2^-8 of their magnitude.
constexpr double kLargestScale = 0x1p44;

// Disks around the roots themselves that are smaller than the Braess-Hadeler
// ones wherever a root is well apart from the others.
//
// With W_i the corrections of the n distinct points z_i, e the vector of
// ones and A = diag(z) - e W^T, p(x) / a_n = det(xI - A): by the rank-one
// update of a determinant, det(xI - A) = prod_j (x - z_j) (1 + sum_i W_i /
// (x - z_i)), a monic polynomial of order n that takes the value W_k
// prod_{j != k} (z_k - z_j) = p(z_k) / a_n at each z_k, so it is p / a_n.
// The roots of p are thus the eigenvalues of A, and Gerschgorin's theorem
// applied to the columns of A gives the disks D(z_i - W_i, (n - 1)|W_i|):
// their union holds every root, and a union of m of them disjoint from the
// others holds exactly m roots, counted with multiplicity (Carstensen,
// "Inclusion of the roots of a polynomial based on Gerschgorin's theorem",
// Numer. Math. 59, 1991, derives the same disks from this matrix).
//
// A diagonal similarity S^-1 A S keeps the eigenvalues. With S = diag(s),
// s_i = 1 and s_k = rho > 0 for every k != i (Wilkinson's scaling), the
// column i of S^-1 A S has the entries -W_i / rho off the diagonal, and a
// column k != i has -rho W_k in row i and -W_k in the other n - 2 rows.
// Gerschgorin's disks by columns become
//   D(z_i - W_i, (n - 1)|W_i| / rho) and D(z_k - W_k, (n - 2 + rho)|W_k|),
// which lie within D(z_i, w_i (1 + (n - 1) / rho)) and D(z_k, w_k (n - 1 +
// rho)) for upper bounds w >= |W|. Where the first of these is disjoint from
// each of the others, disk i of the scaled matrix is disjoint from the union
// of the rest and holds exactly one root, and so does the disk around z_i,
// as every other root lies in the others. The radius is |W_i| plus a part
// that shrinks as rho grows; rho is taken as half the least of
// (|z_i - z_k| - w_i - (n - 1) w_k) / w_k, where w_k rho is at most half of
// the room between the disks, and the disjointness is then checked from
// below and above with every rounding counted. The choice of rho itself
// need not be exact. Returns +infinity for a disk that is not proven
// isolated.
std::pmr::vector<double> scaledRadii(
    std::span<const std::complex<double>> points, std::span<const Extended> w,
    int threads, std::pmr::memory_resource* memory) {
  const std::size_t n = points.size();
  const Extended u = extendedRoundoff();
  const Extended others = static_cast<double>(n) - 1;
  const Extended shrunkAtLargest = 1 + others / kLargestScale;
  std::pmr::vector<double> radii(n, kInfinity, memory);
  std::pmr::vector<double> near(n, memory);
  for (std::size_t k = 0; k < n; ++k) {
    if (!isFiniteExtended(w[k])) return radii;
    near[k] = toDouble(w[k]);
  }
  shared(n, threads, [&](std::size_t i) {
    // Every operation below rounds by at most u of its result, and each
    // margin (1 + ku) is exact and at least covers the roundings before it
    // and its own: four for the own radius, two and the margin's for the
    // grown factor.
    struct Scaled {
      Extended own;
      Extended grown;
      double ownNear;
      double grownNear;
      bool apartFrom(const std::complex<double>& a,
                     const std::complex<double>& b, const Extended& wb,
                     double wbNear) const {
        return scaledDisksApart(a, b, own, ownNear, wb, wbNear, grown,
                                grownNear);
      }
    };
    const auto scaledWith = [&](double rho) {
      const Extended shrunk =
          rho == kLargestScale ? shrunkAtLargest : 1 + others / rho;
      const Extended own = w[i] * shrunk * (1 + 8 * u);
      const Extended grown = (others + rho) * (1 + 4 * u);
      return Scaled{own, grown, toDouble(own), toDouble(grown)};
    };
    // A point k lowers rho only where its distance is below near[i] +
    // (n - 1 + 2 rho) near[k], which squares show without a square root.
    // Most points lie so far from the others that none lowers it from
    // kLargestScale; the disks are checked with it in the same pass, and
    // with the lowered rho anew where a point does lower it. A point that
    // does not lower kLargestScale lowers no smaller rho either.
    double rho = kLargestScale;
    double grows = n - 1.0 + 2 * rho;
    Scaled scaled = scaledWith(rho);
    bool isolated = isFiniteExtended(scaled.own);
    std::size_t k = 0;
    for (; k < n; ++k) {
      if (k == i) continue;
      const double re = points[i].real() - points[k].real();
      const double im = points[i].imag() - points[k].imag();
      const double within = near[i] + grows * near[k];
      if (re * re + im * im < within * within) break;
      isolated =
          isolated && scaled.apartFrom(points[i], points[k], w[k], near[k]);
    }
    if (k < n) {
      for (; k < n; ++k) {
        if (k == i) continue;
        const double re = points[i].real() - points[k].real();
        const double im = points[i].imag() - points[k].imag();
        const double apart = re * re + im * im;
        const double within = near[i] + grows * near[k];
        if (!(apart < within * within)) continue;
        const double room = std::sqrt(apart) - near[i] - (n - 1.0) * near[k];
        rho = std::min(rho, room / (2 * near[k]));
        grows = n - 1.0 + 2 * rho;
      }
      if (!(rho >= 1)) return;
      scaled = scaledWith(rho);
      isolated = isFiniteExtended(scaled.own);
      for (k = 0; k < n && isolated; ++k) {
        if (k == i) continue;
        isolated = scaled.apartFrom(points[i], points[k], w[k], near[k]);
      }
    }
    if (isolated) radii[i] = roundedUp(scaled.own);
  });
  return radii;
}

// Up to this many disks, trying every pair for disks apart is sooner done
// than sorting them for the groups.
constexpr std::size_t kMostPairedDisks = 32;

// Whether doubles show every pair of the disks apart, for few disks: each
// disk is then a group of its own.
bool fewDisksAllApart(std::span<const std::complex<double>> roots,
                      std::span<const double> radii) {
  if (roots.size() > kMostPairedDisks) return false;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    for (std::size_t j = i + 1; j < roots.size(); ++j) {
      if (!apartInDouble(roots[i], radii[i], roots[j], radii[j])) return false;
    }
  }
  return true;
}

// The groups of diskGroups, in memory.
std::pmr::vector<int> groupsOf(std::span<const std::complex<double>> roots,
                               std::span<const double> radii, int threads,
                               std::pmr::memory_resource* memory) {
  const std::size_t n = roots.size();
  if (fewDisksAllApart(roots, radii)) {
    std::pmr::vector<int> groups(n, memory);
    std::iota(groups.begin(), groups.end(), 0);
    return groups;
  }
  auto root = [](std::span<std::size_t> parent, std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  // The disks by the real parts of their centres, and the largest radius
  // (+infinity if any is not a number). A disk meets none whose centre lies
  // further to the right than its own radius and the largest one, with
  // room: beyond that, the difference of the real parts, rounded once, and
  // the reach, rounded three times, put the distance of the centres above
  // (1 + 2^-31) times the sum of the two radii, which disksMeet proves
  // apart. So each disk is tried only against the disks after it in this
  // order up to there.
  std::pmr::vector<std::size_t> order(n, memory);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&roots](std::size_t a, std::size_t b) {
    const double x = roots[a].real();
    const double y = roots[b].real();
    return x < y || (x == y && a < b);
  });
  double widest = 0.0;
  for (const double r : radii) {
    widest = std::isnan(r) ? kInfinity : std::max(widest, r);
    if (widest == kInfinity) break;
  }
  // Each thread joins the disks of its own rows, skipping pairs already
  // joined; the groups are the same however the rows are shared, as they
  // depend only on which pairs meet.
  const std::size_t parts =
      std::max<std::size_t>(1, std::min<std::size_t>(n, std::max(threads, 1)));
  // The parents of the union-find forest of each part, side by side.
  std::pmr::vector<std::size_t> parents(parts * n, memory);
  const auto forest = [&parents, n](std::size_t part) {
    return std::span<std::size_t>(parents).subspan(part * n, n);
  };
  onThreads(parts, [&](std::size_t part) {
    const std::span<std::size_t> parent = forest(part);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (std::size_t a = part; a < n; a += parts) {
      const std::size_t i = order[a];
      const double reach = (radii[i] + widest) * (1 + 0x1p-30);
      const std::size_t ri = root(parent, i);
      for (std::size_t b = a + 1; b < n; ++b) {
        const std::size_t j = order[b];
        if (roots[j].real() - roots[i].real() > reach) break;
        if (apartInDouble(roots[i], radii[i], roots[j], radii[j])) continue;
        const std::size_t rj = root(parent, j);
        if (rj != ri && disksMeet(roots[i], radii[i], roots[j], radii[j])) {
          parent[rj] = ri;
        }
      }
    }
  });
  const std::span<std::size_t> parent = forest(0);
  for (std::size_t part = 1; part < parts; ++part) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t a = root(parent, i);
      const std::size_t b = root(parent, root(forest(part), i));
      if (a != b) parent[b] = a;
    }
  }
  // The label of each root's group, n where none is given yet, in the
  // order's place, which is done with.
  std::pmr::vector<std::size_t>& label = order;
  std::fill(label.begin(), label.end(), n);
  std::pmr::vector<int> groups(n, memory);
  int next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = root(parent, i);
    if (label[r] == n) label[r] = next++;
    groups[i] = static_cast<int>(label[r]);
  }
  return groups;
}

// The same scaling with one factor for a whole group: disks around the
// members of a group of m >= 2 points whose union holds exactly m roots,
// smaller than Braess and Hadeler's where the group lies well apart from
// the other points.
//
// With S = diag(s), s_k = 1 for the m members k of the group G and s_j =
// rho for the n - m others, the column k of S^-1 A S, k in G, has -W_k in
// the m - 1 other rows of G and -W_k / rho in the n - m rows outside it; a
// column j outside G has -rho W_j in the m rows of G and -W_j in its n - m
// - 1 other rows. Gerschgorin's disks by columns become
//   D(z_k - W_k, (m - 1 + (n - m) / rho)|W_k|) for k in G and
//   D(z_j - W_j, (n - m - 1 + m rho)|W_j|) for j outside it,
// which lie within D(z_k, w_k (m + (n - m) / rho)) and D(z_j, w_j (n - m +
// m rho)). Where each of the first is disjoint from each of the second, the
// union of the first is disjoint from the union of the second, and holds
// exactly m roots. With m = 1 these are the disks above; with rho = 1,
// Braess and Hadeler's. rho is taken as half the least of (|z_k - z_j| - m
// w_k - (n - m) w_j) / (m w_j) over the pairs, and used where it is at
// least 2, so that each disk of the group lies within its Braess-Hadeler
// disk, margins included; the disjointness is checked from below and above
// as above, with the same margins: four roundings for the own radius (a
// quotient, a sum and two products), three for the grown factor.
//
// Returns, for each member of each group, the radius of its disk around its
// point, +infinity where the group's union is not proven, and for a point
// in no such group.
std::vector<double> groupScaledRadii(
    std::span<const std::complex<double>> points, std::span<const Extended> w,
    const std::vector<std::vector<std::size_t>>& members,
    std::span<const int> groups, int threads) {
  const std::size_t n = points.size();
  const Extended u = extendedRoundoff();
  std::vector<double> radii(n, kInfinity);
  std::vector<double> near(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (!isFiniteExtended(w[k])) return radii;
    near[k] = toDouble(w[k]);
  }
  shared(members.size(), threads, [&](std::size_t g) {
    const std::vector<std::size_t>& group = members[g];
    const std::size_t m = group.size();
    if (m < 2 || m == n) return;
    const double inside = static_cast<double>(m);
    const double outside = static_cast<double>(n - m);
    double rho = kLargestScale;
    for (const std::size_t k : group) {
      for (std::size_t j = 0; j < n; ++j) {
        if (groups[j] == static_cast<int>(g)) continue;
        const double re = points[k].real() - points[j].real();
        const double im = points[k].imag() - points[j].imag();
        const double room =
            std::sqrt(re * re + im * im) - inside * near[k] - outside * near[j];
        rho = std::min(rho, room / (2 * inside * near[j]));
      }
    }
    if (!(rho >= 2)) return;
    const Extended grown =
        (Extended(outside) + Extended(inside) * rho) * (1 + 4 * u);
    const Extended factor = (Extended(inside) + Extended(outside) / rho);
    std::vector<Extended> own(m);
    for (std::size_t a = 0; a < m; ++a) {
      own[a] = w[group[a]] * factor * (1 + 8 * u);
      if (!isFiniteExtended(own[a])) return;
    }
    const double grownNear = toDouble(grown);
    for (std::size_t a = 0; a < m; ++a) {
      const std::size_t k = group[a];
      const double ownNear = toDouble(own[a]);
      for (std::size_t j = 0; j < n; ++j) {
        if (groups[j] != static_cast<int>(g) &&
            !scaledDisksApart(points[k], points[j], own[a], ownNear, w[j],
                              near[j], grown, grownNear)) {
          return;
        }
      }
    }
    for (std::size_t a = 0; a < m; ++a) radii[group[a]] = roundedUp(own[a]);
  });
  return radii;
}

// Radii that make the disk of each member of a group of two or more hold the
// whole group's union, and with it at least one root.
std::vector<double> enclosingRadii(std::span<const std::complex<double>> roots,
                                   std::span<const double> radii,
                                   std::span<const int> groups, int threads) {
  const std::vector<std::vector<std::size_t>> members = groupMembers(groups);
  std::vector<double> enclosing(radii.begin(), radii.end());
  shared(roots.size(), threads, [&](std::size_t i) {
    const std::vector<std::size_t>& group = members[groups[i]];
    if (group.size() == 1) return;
    Extended reach = 0;
    for (const std::size_t j : group) {
      const Extended r = (distanceAbove(roots[i], roots[j]) + radii[j]) *
                         (1 + 2 * extendedRoundoff());
      if (reach < r || !isFiniteExtended(r)) reach = r;
    }
    enclosing[i] = roundedUp(reach);
  });
  return enclosing;
}

// The size of the roots of a chain of m roots at zero: |a_0 / a_j|^(1 / j)
// for the highest j <= m with a coefficient a_j of x^j that is not zero, the
// geometric mean of the j smallest roots where the others are much larger;
// the smallest normal number where there is none or it is out of range.
double sizeAtZero(std::span<const double> coefficients, std::size_t m) {
  const std::size_t n = coefficients.size() - 1;
  for (std::size_t j = std::min(m, n); j >= 1; --j) {
    if (coefficients[n - j] == 0.0) continue;
    const double size =
        std::pow(std::fabs(coefficients[n] / coefficients[n - j]),
                 1.0 / static_cast<double>(j));
    if (std::isnormal(size)) return size;
    break;
  }
  return std::numeric_limits<double>::min();
}

// Points that replace each chain of two or more roots that lie within
// 2^exponent times their magnitude of each other by as many points evenly
// spaced on a circle of that radius around the chain's mean, or, for a
// chain around zero, on a circle of the size of the polynomial's roots
// there.
std::vector<std::complex<double>> movedPoints(
    std::span<const double> coefficients,
    std::span<const std::complex<double>> roots, int exponent, int threads) {
  const std::size_t n = roots.size();
  auto offsetAt = [exponent](std::complex<double> z) {
    return std::ldexp(std::max(std::abs(z), std::numeric_limits<double>::min()),
                      exponent);
  };
  WorkingMemory working;
  std::pmr::memory_resource* const memory = working.resourceFor(n);
  std::pmr::vector<double> near(n, memory);
  for (std::size_t i = 0; i < n; ++i) near[i] = offsetAt(roots[i]);
  const std::pmr::vector<int> chains = groupsOf(roots, near, threads, memory);
  // The size of each chain and the place of each root among the roots of
  // its chain in the order of their indices; the sum of the roots of each
  // chain in that order, then, for a chain of two or more roots, its centre,
  // with the radius of its circle.
  std::pmr::vector<std::size_t> sizes(n, 0, memory);
  std::pmr::vector<std::size_t> places(n, memory);
  std::pmr::vector<std::complex<double>> centres(n, 0.0, memory);
  for (std::size_t i = 0; i < n; ++i) {
    places[i] = sizes[chains[i]]++;
    centres[chains[i]] += roots[i];
  }
  std::pmr::vector<double> offsets(n, memory);
  for (std::size_t chain = 0; chain < n; ++chain) {
    if (sizes[chain] < 2) continue;
    centres[chain] /= static_cast<double>(sizes[chain]);
    offsets[chain] = centres[chain] == 0.0
                         ? sizeAtZero(coefficients, sizes[chain])
                         : offsetAt(centres[chain]);
  }
  std::vector<std::complex<double>> points(roots.begin(), roots.end());
  for (std::size_t i = 0; i < n; ++i) {
    const int chain = chains[i];
    // A chain whose sum is not finite, as of roots at infinity, has no
    // circle to move to: its roots stay where they are.
    if (sizes[chain] < 2 || !std::isfinite(offsets[chain])) continue;
    const double m = static_cast<double>(sizes[chain]);
    const double angle = std::numbers::pi * (2.0 * places[i] + 1.0) / m;
    points[i] = centres[chain] + std::polar(offsets[chain], angle);
  }
  return points;
}

// The radii around the roots from the corrections at the points, which are
// the roots themselves or moved from them, before they are reported: each
// disk is widened by the distance its point was moved. Also the radii of
// the scaled disks around the roots, widened alike, +infinity where none is
// proven isolated.
struct CandidateDisks {
  std::vector<double> radii;
  std::pmr::vector<double> isolated;
  std::pmr::vector<Extended> corrections;
};

CandidateDisks disksFromPoints(std::span<const double> coefficients,
                               std::span<const std::complex<double>> roots,
                               std::span<const std::complex<double>> points,
                               std::span<const ScaledMagnitude> values,
                               int threads, std::pmr::memory_resource* memory) {
  const std::size_t n = roots.size();
  std::pmr::vector<Extended> corrections =
      correctionBounds(coefficients, points, values, threads, memory);
  std::pmr::vector<double> isolated =
      scaledRadii(points, corrections, threads, memory);
  std::vector<double> radii(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Extended bound = weierstrassRadius(corrections[i], n);
    if (points[i] == roots[i]) {
      radii[i] = roundedUp(bound);
      continue;
    }
    const Extended shift = distanceAbove(roots[i], points[i]);
    const Extended u = extendedRoundoff();
    radii[i] = roundedUp((bound + shift) * (1 + 2 * u));
    if (std::isfinite(isolated[i])) {
      isolated[i] = roundedUp((shift + isolated[i]) * (1 + 2 * u));
    }
  }
  return {std::move(radii), std::move(isolated), std::move(corrections)};
}

// Radii around the roots for the groups of two or more: each member's disk
// holds the union of its group's scaled disks at the points, each widened
// by the distance its point was moved; +infinity for the other roots and
// where the group's scaled disks are not proven.
std::vector<double> groupedRadii(std::span<const std::complex<double>> roots,
                                 std::span<const std::complex<double>> points,
                                 std::span<const Extended> corrections,
                                 std::span<const int> groups, int threads) {
  std::vector<double> radii = groupScaledRadii(
      points, corrections, groupMembers(groups), groups, threads);
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (std::isfinite(radii[i]) && points[i] != roots[i]) {
      radii[i] = roundedUp((distanceAbove(roots[i], points[i]) + radii[i]) *
                           (1 + 2 * extendedRoundoff()));
    }
  }
  return enclosingRadii(roots, radii, groups, threads);
}

// How much radii prove, to compare by: the count of infinite ones, then the
// sum of the finite ones.
std::pair<int, double> measure(std::span<const double> radii) {
  int infinite = 0;
  double sum = 0.0;
  for (double r : radii) {
    if (std::isinf(r)) {
      ++infinite;
    } else {
      sum += r;
    }
  }
  return {infinite, sum};
}

// A point by the bits of its real part and of the magnitude of its
// imaginary part, the same for conjugate points, and its index.
struct ConjugateKey {
  std::uint64_t re;
  std::uint64_t im;
  std::size_t index;
  bool operator<(const ConjugateKey& other) const {
    return std::tie(re, im, index) < std::tie(other.re, other.im, other.index);
  }
  bool samePoints(const ConjugateKey& other) const {
    return re == other.re && im == other.im;
  }
};

// Bounds on |p| at the points, from bounds at the roots where they coincide.
//
// The bound at a point is that at its conjugate, bit for bit, and so is
// taken from it: with the imaginary part of z negated, every operation of
// the evaluation of p, and of the compensated one, has its operands negated
// in the imaginary part or not at all, so each result is the same, or the
// same negated, rounding to nearest being symmetric, but for the sign of a
// zero from an exact cancellation, which changes no magnitude after it; and
// the bound takes magnitudes only. The points are evaluated once for each
// real part and magnitude of the imaginary part.
std::pmr::vector<ScaledMagnitude> valuesAt(
    std::span<const double> coefficients,
    std::span<const std::complex<double>> roots,
    std::span<const std::complex<double>> points,
    std::span<const ScaledMagnitude> rootValues, int threads,
    std::pmr::memory_resource* memory) {
  const std::size_t n = points.size();
  std::pmr::vector<ScaledMagnitude> values(n, memory);
  std::pmr::vector<ConjugateKey> keys(memory);
  keys.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (rootValues.empty() || points[i] != roots[i]) {
      keys.push_back({std::bit_cast<std::uint64_t>(points[i].real()),
                      std::bit_cast<std::uint64_t>(std::fabs(points[i].imag())),
                      i});
    } else {
      values[i] = rootValues[i];
    }
  }
  std::sort(keys.begin(), keys.end());
  // The first point of each run of equal keys is evaluated, and the others
  // take its bound.
  shared(keys.size(), threads, [&](std::size_t k) {
    if (k > 0 && keys[k].samePoints(keys[k - 1])) return;
    const std::size_t i = keys[k].index;
    values[i] = scaledMagnitudeAbove(coefficients, points[i]);
  });
  for (std::size_t k = 1; k < keys.size(); ++k) {
    if (keys[k].samePoints(keys[k - 1])) {
      values[keys[k].index] = values[keys[k - 1].index];
    }
  }
  return values;
}

// Whether points moved from the roots may give a moved root a smaller disk
// than the disks so far, best and the isolated ones, do: every radius from
// such points is at least the distance its point was moved. Points that
// move every moved root farther than that are not worth their O(n^2) work,
// although the disks of the others, whose products of distances change
// with the moved points, may come out a little smaller or larger.
bool tightensMovedRoot(std::span<const std::complex<double>> roots,
                       std::span<const std::complex<double>> points,
                       const InclusionDisks& best,
                       std::span<const double> isolated) {
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (points[i] == roots[i]) continue;
    const double radius = best.clusters[i] == 1
                              ? std::min(best.radii[i], isolated[i])
                              : best.radii[i];
    if (std::abs(points[i] - roots[i]) < radius) return true;
  }
  return false;
}

// The disks of reportedDisks, in memory.
InclusionDisks disksReported(std::span<const std::complex<double>> roots,
                             std::vector<double> radii, int threads,
                             std::pmr::memory_resource* memory) {
  std::pmr::vector<int> groups = groupsOf(roots, radii, threads, memory);
  // Disks that all stand alone are reported as they are, as most are.
  if (roots.empty() || groups.back() == static_cast<int>(roots.size()) - 1) {
    return {std::move(radii), std::vector<int>(roots.size(), 1)};
  }
  while (true) {
    std::vector<double> enclosing =
        enclosingRadii(roots, radii, groups, threads);
    if (enclosing == radii) break;
    radii = std::move(enclosing);
    std::pmr::vector<int> merged = groupsOf(roots, radii, threads, memory);
    if (merged == groups) break;
    groups = std::move(merged);
  }
  return {std::move(radii), groupSizes(groups)};
}

}  // namespace

bool tighter(const InclusionDisks& a, const InclusionDisks& b) {
  return measure(a.radii) < measure(b.radii);
}

bool disksMeet(std::complex<double> a, double ra, std::complex<double> b,
               double rb) {
  if (apartInDouble(a, ra, b, rb)) return false;
  return !(distanceBelow(a, b) >
           (Extended(ra) + rb) * (1 + 2 * extendedRoundoff()));
}

double holdingRadius(std::complex<double> centre, std::complex<double> other,
                     double r) {
  return roundedUp((distanceAbove(centre, other) + r) *
                   (1 + 2 * extendedRoundoff()));
}

bool meetsAnother(std::complex<double> z, double r,
                  std::span<const std::complex<double>> centres,
                  std::span<const double> radii, std::size_t except) {
  for (std::size_t j = 0; j < centres.size(); ++j) {
    if (j == except || apartInDouble(z, r, centres[j], radii[j])) continue;
    if (disksMeet(z, r, centres[j], radii[j])) return true;
  }
  return false;
}

std::vector<std::vector<std::size_t>> groupMembers(
    std::span<const int> groups) {
  std::vector<std::vector<std::size_t>> members(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    members[groups[i]].push_back(i);
  }
  return members;
}

std::vector<int> groupSizes(std::span<const int> groups) {
  std::vector<int> count(groups.size(), 0);
  for (int g : groups) ++count[g];
  std::vector<int> sizes(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) sizes[i] = count[groups[i]];
  return sizes;
}

std::vector<int> diskGroups(std::span<const std::complex<double>> roots,
                            std::span<const double> radii, int threads) {
  WorkingMemory memory;
  const std::pmr::vector<int> groups =
      groupsOf(roots, radii, threads, memory.resourceFor(roots.size()));
  return {groups.begin(), groups.end()};
}

// Enlarging a disk keeps both properties for the groups of the enlarged
// disks, since each enlarged group holds the roots of the groups it took
// in; the enlargement is repeated until it merges no more groups.
InclusionDisks reportedDisks(std::span<const std::complex<double>> roots,
                             std::vector<double> radii, int threads) {
  WorkingMemory memory;
  return disksReported(roots, std::move(radii), threads,
                       memory.resourceFor(roots.size()));
}

bool squaredDistanceProduct(std::span<const std::complex<double>> points,
                            std::size_t i, Extended& product,
                            long long& carried) {
  return productInDoubles(points, i, product, carried) ||
         productInExtended(points, i, product, carried);
}

InclusionDisks inclusionDisks(std::span<const double> coefficients,
                              std::span<const std::complex<double>> roots,
                              int threads) {
  WorkingMemory memory;
  return inclusionDisks(coefficients, roots,
                        valuesAt(coefficients, roots, roots, {}, threads,
                                 memory.resourceFor(roots.size())),
                        threads);
}

InclusionDisks inclusionDisks(std::span<const double> coefficients,
                              std::span<const std::complex<double>> roots,
                              std::span<const ScaledMagnitude> values,
                              int threads) {
  WorkingMemory working;
  std::pmr::memory_resource* const memory = working.resourceFor(roots.size());
  CandidateDisks first =
      disksFromPoints(coefficients, roots, roots, values, threads, memory);
  InclusionDisks best =
      disksReported(roots, std::move(first.radii), threads, memory);
  std::pmr::vector<double> isolated = std::move(first.isolated);
  // The points and corrections that gave the best disks: the roots
  // themselves while bestPoints is empty.
  std::vector<std::complex<double>> bestPoints;
  std::pmr::vector<Extended> bestCorrections = std::move(first.corrections);
  // Any distinct points give valid disks. Where roots coincide or nearly
  // do, the rounding errors of p at them swamp the corrections, and points
  // moved apart give tighter disks.
  for (std::size_t k = closestOffset(roots, threads);
       k < std::size(kOffsetExponents); ++k) {
    const std::vector<std::complex<double>> points =
        movedPoints(coefficients, roots, kOffsetExponents[k], threads);
    if (!tightensMovedRoot(roots, points, best, isolated)) continue;
    // |p| is bounded anew at the moved points only.
    CandidateDisks candidate = disksFromPoints(
        coefficients, roots, points,
        valuesAt(coefficients, roots, points, values, threads, memory), threads,
        memory);
    for (std::size_t i = 0; i < roots.size(); ++i) {
      isolated[i] = std::min(isolated[i], candidate.isolated[i]);
    }
    // Reporting only enlarges radii, finite ones and the count of infinite
    // ones alike, so radii that are not tighter before it are not after.
    if (!(measure(candidate.radii) < measure(best.radii))) continue;
    InclusionDisks reported =
        disksReported(roots, std::move(candidate.radii), threads, memory);
    if (tighter(reported, best)) {
      best = std::move(reported);
      bestPoints = points;
      bestCorrections = std::move(candidate.corrections);
    }
  }
  // A group's disks may shrink to those of the group scaling, each holding
  // the union of the scaled disks of its group: the union of the group's
  // disks then lies within the union it had, which holds exactly as many
  // roots as the group has members, and holds the union of the scaled
  // disks, which does too, so it holds exactly that many; each disk holds
  // at least one, and within the disks they had the groups stay as they
  // are. The scaled disks lie within the Braess-Hadeler disks at the same
  // points, which the disks they had hold.
  if (std::any_of(best.clusters.begin(), best.clusters.end(),
                  [](int size) { return size > 1; })) {
    const std::vector<double> grouped = groupedRadii(
        roots,
        bestPoints.empty() ? roots
                           : std::span<const std::complex<double>>(bestPoints),
        bestCorrections, groupsOf(roots, best.radii, threads, memory), threads);
    for (std::size_t i = 0; i < roots.size(); ++i) {
      best.radii[i] = std::min(best.radii[i], grouped[i]);
    }
  }
  // A disk that holds exactly one root may shrink to any smaller one around
  // the same centre that holds exactly one root too: it holds the same root,
  // and the groups stay as they are.
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (best.clusters[i] == 1 && isolated[i] < best.radii[i]) {
      best.radii[i] = isolated[i];
    }
  }
  return best;
}

}  // namespace polyroots
