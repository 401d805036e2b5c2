// The Weierstrass corrections from above, with the products of the squared
// distances carried with a separate exponent so that no order or scale takes
// them out of range.
#include "accuracy/weierstrass_corrections.h"

#include <complex>
#include <limits>
#include <memory_resource>
#include <span>

#include "base/extended_complex.h"
#include "base/shared_work.h"

namespace polyroots {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Each squared distance between doubles lies within 2^-2148 to 2^2050, so a
// product kept within 2^-8000 to 2^8000 never leaves the range of Extended.
constexpr int kCarriedExponent = 8000;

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

}  // namespace

bool squaredDistanceProduct(std::span<const std::complex<double>> points,
                            std::size_t i, Extended& product,
                            long long& carried) {
  return productInDoubles(points, i, product, carried) ||
         productInExtended(points, i, product, carried);
}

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
    const Extended& lead, std::span<const std::complex<double>> points,
    std::span<const ScaledMagnitude> values, int threads,
    std::pmr::memory_resource* memory) {
  const int n = static_cast<int>(points.size());
  const Extended margin = 1 + (4 * n + 16) * Extended(0x1p-53);
  const Extended floor = extendedFloor();
  std::pmr::vector<Extended> bounds(n, Extended(kInfinity), memory);
  shared(n, threads, [&](std::size_t i) {
    if (!isFiniteExtended(values[i].fraction)) return;
    Extended product;
    long long carried;
    if (!squaredDistanceProduct(points, i, product, carried)) return;
    const Extended r = values[i].fraction / (lead * squareRoot(product));
    // Raising a bound that would underflow keeps it an upper bound.
    bounds[i] = largerExtended(
        scaledByPowerOfTwo(r * margin, values[i].exponent - carried / 2),
        floor);
  });
  return bounds;
}

}  // namespace polyroots
