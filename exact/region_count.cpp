// Counting the roots of an exact polynomial in a region: for each square-free
// factor, those on the region's boundary exactly and the others by their
// proven sides, each counted with the factor's multiplicity; the real roots
// as the factor's proven classification tells them.
#include <fmpz_poly.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "exact/boundary_roots.h"
#include "exact/exact_polynomial.h"
#include "exact/exact_polynomial_solve.h"
#include "exact/gaussian_polynomial.h"
#include "exact/input_rejection.h"
#include "exact/integer_polynomial.h"
#include "exact/real_classification.h"
#include "exact/root_sides.h"
#include "exact/square_free.h"
#include "polyroots/exact.h"

namespace polyroots {

namespace {

// The roots of f, square-free, in the region and on its boundary; nothing
// when a root could not be placed.
struct FactorCount {
  long count = 0;
  long boundary = 0;
};

std::optional<FactorCount> halfPlane(const fmpz_poly_t f, bool left) {
  const long onAxis = imaginaryAxisRoots(f);
  const std::optional<Sides> sides =
      rootSides(f, Boundary::imaginaryAxis, onAxis);
  if (!sides) return std::nullopt;
  return FactorCount{left ? sides->below : sides->above, onAxis};
}

std::optional<FactorCount> unitDisk(const fmpz_poly_t f, bool inside) {
  // The roots on the circle: those of q on the imaginary axis, and -1, the
  // one root of f without an image among the roots of q.
  IntegerPolynomial q;
  circleToAxis(q.get(), f);
  const long onCircle = fmpz_poly_degree(f) - q.order() +
                        (q.order() >= 1 ? imaginaryAxisRoots(q.get()) : 0);
  const std::optional<Sides> sides =
      rootSides(f, Boundary::unitCircle, onCircle);
  if (!sides) return std::nullopt;
  return FactorCount{inside ? sides->below : sides->above, onCircle};
}

// The real roots of f: those that its classification tells real (quick at
// high orders, where the proven disks of the double answer tell), else
// FLINT's exact count.
long realRoots(const fmpz_poly_t f) {
  IntegerPolynomial copy;
  fmpz_poly_set(copy.get(), f);
  const ClassifiedFactor classified = classifyRoots(copy, Options{});
  if (classified.status != Status::solved) return fmpz_poly_num_real_roots(f);
  return std::count(classified.real.begin(), classified.real.end(), true);
}

std::optional<FactorCount> factorCount(const fmpz_poly_t f, Region region) {
  switch (region) {
    case Region::left:
    case Region::right:
      return halfPlane(f, region == Region::left);
    case Region::inside:
    case Region::outside:
      return unitDisk(f, region == Region::inside);
    case Region::real:
      return FactorCount{realRoots(f), 0};
    case Region::upper:
      break;
  }
  // Real coefficients: the roots off the real axis come in conjugate pairs.
  const long real = realRoots(f);
  return FactorCount{(fmpz_poly_degree(f) - real) / 2, real};
}

RootCount countPolynomial(const ExactPolynomial& p, Region region) {
  RootCount total;
  for (const SquareFreeFactor& factor : squareFreeFactors(p)) {
    const std::optional<FactorCount> count =
        factorCount(factor.factor.get(), region);
    if (!count) {
      return rejected<RootCount>(
          Status::noFactorFound, Reason::none,
          "Not decided: a root lies too close to the boundary "
          "of the region to be placed.");
    }
    total.count += factor.multiplicity * count->count;
    total.boundary += factor.multiplicity * count->boundary;
  }
  total.status = Status::solved;
  return total;
}

std::optional<RootCount> rejection(std::size_t count, bool highestIsZero) {
  std::optional<Rejection> why = orderRejection(count, highestIsZero);
  if (!why) return std::nullopt;
  return rejected<RootCount>(*std::move(why));
}

}  // namespace

RootCount countRoots(std::span<const std::string> coefficientWords,
                     Region region) {
  if (coefficientWords.size() < 2) {
    return *rejection(coefficientWords.size(), false);
  }
  ExactReading reading = readExactPolynomial(coefficientWords);
  if (reading.reason != Reason::none) {
    return rejected<RootCount>(Status::invalidInput, reading.reason,
                               std::move(reading.message));
  }
  const bool highestIsZero = reading.polynomial.order() !=
                             static_cast<long>(coefficientWords.size()) - 1;
  if (auto rejected = rejection(coefficientWords.size(), highestIsZero)) {
    return *std::move(rejected);
  }
  return countPolynomial(reading.polynomial, region);
}

RootCount countExactPolynomialRoots(const ExactPolynomial& p, Region region) {
  const std::size_t count =
      static_cast<std::size_t>(std::max(p.order(), 0L)) + 1;
  if (auto rejected = rejection(count, false)) return *std::move(rejected);
  return countPolynomial(p, region);
}

RootCount countExactPolynomialRoots(const GaussianRationalPolynomial& p,
                                    Region region) {
  if (p.isReal()) return countExactPolynomialRoots(p.real, region);
  const std::size_t count =
      static_cast<std::size_t>(std::max(p.order(), 0L)) + 1;
  if (auto rejected = rejection(count, false)) return *std::move(rejected);
  return rejected<RootCount>(
      Status::invalidInput, Reason::notReal,
      "Complex coefficients have no roots counted in a region: "
      "the count takes the conjugate pairs of real ones.");
}

RootCount countRoots(std::span<const double> coefficients, Region region) {
  if (std::optional<Rejection> why = valueRejection(coefficients)) {
    return rejected<RootCount>(*std::move(why));
  }
  const bool highestIsZero = !coefficients.empty() && coefficients[0] == 0.0;
  if (auto rejected = rejection(coefficients.size(), highestIsZero)) {
    return *std::move(rejected);
  }
  return countPolynomial(exactFromDoubles(coefficients), region);
}

}  // namespace polyroots
