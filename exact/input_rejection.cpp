// The rejections of coefficients that the exact solve and count share.
#include "exact/input_rejection.h"

#include <cmath>

namespace polyroots {

// Checks coefficients before a solve or count: one function judges their number and the highest
// one, the others the values, real or complex. Each returns a rejection, or an empty optional to
// go on. The value checks pass fewer than two coefficients unexamined, leaving that case to the
// order check.
std::optional<Rejection> orderRejection(std::size_t count, bool highestIsZero) {
  if (count < 2) {
    // The count is made signed before the subtraction, so empty input reports n = -1 and not a
    // wrapped unsigned number.
    return Rejection{Reason::wrongOrder,
                     "Invalid order: n = " +
                         std::to_string(static_cast<long long>(count) - 1)};
  }
  if (highestIsZero) {
    return Rejection{Reason::zeroHighestCoefficient,
                     "Highest coefficient cannot be 0."};
  }
  return std::nullopt;
}

std::optional<Rejection> valueRejection(std::span<const double> coefficients) {
  if (coefficients.size() < 2) return std::nullopt;
  for (const double c : coefficients) {
    if (std::isnan(c)) {
      return Rejection{Reason::notANumber, "Invalid input: not a number."};
    }
    if (std::isinf(c)) {
      return Rejection{Reason::infinite, "Number out of range."};
    }
  }
  return std::nullopt;
}

std::optional<Rejection> valueRejection(
    std::span<const std::complex<double>> coefficients) {
  if (coefficients.size() < 2) return std::nullopt;
  for (const std::complex<double> c : coefficients) {
    // The first bad coefficient decides, and within it NaN goes before infinity.
    if (std::isnan(c.real()) || std::isnan(c.imag())) {
      return Rejection{Reason::notANumber, "Invalid input: not a number."};
    }
    if (std::isinf(c.real()) || std::isinf(c.imag())) {
      return Rejection{Reason::infinite, "Number out of range."};
    }
  }
  return std::nullopt;
}

}  // namespace polyroots
